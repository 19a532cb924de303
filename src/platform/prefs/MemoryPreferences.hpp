#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>

#include "platform/Preferences.hpp"

namespace pirrowick::engine {

/// Preferences kept in memory only, for tests and tools. `save` does nothing: there is no disk.
class MemoryPreferences final : public Preferences {
public:
    bool hasKey(std::string_view key) const override;
    int getInt(std::string_view key, int defaultValue = 0) const override;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const override;

    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;

    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    void save() override {}

    /// Number of keys held (for tests).
    std::size_t size() const { return m_values.size(); }

private:
    std::map<std::string, std::variant<int, float, std::string>, std::less<>> m_values;
};

} // namespace pirrowick::engine
