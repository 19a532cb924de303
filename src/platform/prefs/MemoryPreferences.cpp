/*
 * Holds preferences in one ordered map whose entries carry their type as well as their value.
 * Setters replace the entry for a key whatever type it had, and getters answer only when the
 * stored type matches the one asked for. Nothing outlives the object.
 */
#include "platform/prefs/MemoryPreferences.hpp"

namespace pirrowick::engine {

bool MemoryPreferences::hasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

int MemoryPreferences::getInt(std::string_view key, int defaultValue) const {
    const auto it = m_values.find(key);
    // Types are not converted: after setFloat("x", 1.0f), getInt("x", 7) gives 7, although
    // hasKey("x") is true.
    return it != m_values.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : defaultValue;
}

float MemoryPreferences::getFloat(std::string_view key, float defaultValue) const {
    const auto it = m_values.find(key);
    return it != m_values.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second)
                                                                              : defaultValue;
}

std::string MemoryPreferences::getString(std::string_view key, std::string_view defaultValue) const {
    const auto it = m_values.find(key);
    return it != m_values.end() && std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second)
                                                                                    : std::string(defaultValue);
}

void MemoryPreferences::setInt(std::string_view key, int value) { m_values.insert_or_assign(std::string(key), value); }

void MemoryPreferences::setFloat(std::string_view key, float value) {
    m_values.insert_or_assign(std::string(key), value);
}

void MemoryPreferences::setString(std::string_view key, std::string_view value) {
    m_values.insert_or_assign(std::string(key), std::string(value));
}

void MemoryPreferences::deleteKey(std::string_view key) {
    // Erasing goes through find because map::erase takes a string_view key only from C++23 on; an
    // absent key is left alone.
    const auto it = m_values.find(key);
    if (it != m_values.end()) {
        m_values.erase(it);
    }
}

void MemoryPreferences::deleteAll() { m_values.clear(); }

} // namespace pirrowick::engine
