#pragma once

#include <memory>
#include <string>
#include <utility>

namespace pirrowick::engine {

/// A sound by name (the front end synthesises each clip from its name) with its length.
class AudioClip final {
public:
    explicit AudioClip(std::string name, float lengthSec = 0.0f)
        : m_name(std::move(name)), m_length(lengthSec) {}

    const std::string& name() const { return m_name; }
    /// Seconds; 0 when unknown (a source then counts as playing until stopped).
    float lengthSec() const { return m_length; }

    static std::shared_ptr<const AudioClip> create(std::string name, float lengthSec = 0.0f) {
        return std::make_shared<const AudioClip>(std::move(name), lengthSec);
    }

private:
    std::string m_name;
    float m_length;
};

} // namespace pirrowick::engine
