#pragma once

#include <string>
#include <string_view>

namespace pirrowick::engine {

/// The engine's key-value preferences: text keys to int, float or text values.
///
/// A key holds one value of one type; setting it with another type replaces it. Reading a key that
/// is absent, or that holds a value of another type, gives the default. `save` makes every write so
/// far durable (it survives a crash); writes are visible to reads at once, saved or not.
/// Used from the main thread only.
class Preferences {
public:
    virtual ~Preferences() = default;

    virtual bool hasKey(std::string_view key) const = 0;
    virtual int getInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float getFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string getString(std::string_view key, std::string_view defaultValue = {}) const = 0;

    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;

    virtual void deleteKey(std::string_view key) = 0;
    virtual void deleteAll() = 0;
    virtual void save() = 0;
};

} // namespace pirrowick::engine
