#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pirrowick::engine {

/// A 128-bit identifier, written as 36 lower-case characters: hexadecimal digits in groups of
/// 8-4-4-4-12 separated by hyphens. A default-constructed GUID is all zeros (the empty GUID).
class Guid final {
public:
    constexpr Guid() = default;
    explicit constexpr Guid(const std::array<std::uint8_t, 16>& bytes) : m_bytes(bytes) {}

    /// A fresh random (version 4) GUID from the operating system's entropy source.
    /// Throws `std::runtime_error` if the system gives no entropy.
    static Guid newGuid();
    /// Reads "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" in either letter case, optionally in braces or
    /// parentheses, or the 32 digits without hyphens. Anything else gives nothing.
    static std::optional<Guid> tryParse(std::string_view text);
    /// Like `tryParse`; throws `std::invalid_argument` for a text that is not a GUID.
    static Guid parse(std::string_view text);

    /// The 36-character lower-case hyphenated form.
    std::string toString() const;
    const std::array<std::uint8_t, 16>& bytes() const { return m_bytes; }
    bool isEmpty() const;

    friend auto operator<=>(const Guid&, const Guid&) = default;
    friend bool operator==(const Guid&, const Guid&) = default;

private:
    std::array<std::uint8_t, 16> m_bytes{};
};

} // namespace pirrowick::engine
