#pragma once

#include <string>
#include <string_view>

namespace pirrowick::server {

/// SHA-256 of a byte string, as 64 lower-case hexadecimal digits.
class Sha256 final {
public:
    Sha256() = delete;
    static std::string hex(std::string_view bytes);
};

} // namespace pirrowick::server
