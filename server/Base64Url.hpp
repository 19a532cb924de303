#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pirrowick::server {

/// Base64 with the URL alphabet ("-" and "_") and no padding, for tokens that travel in queries
/// and cookies.
class Base64Url final {
public:
    Base64Url() = delete;

    static std::string encode(std::span<const std::uint8_t> bytes);
    static std::string encode(std::string_view bytes);
    /// Strict: only the URL alphabet, no padding, no stray bits. Nothing for anything else.
    static std::optional<std::vector<std::uint8_t>> decode(std::string_view text);
};

} // namespace pirrowick::server
