#pragma once

#include <stdexcept>
#include <string>

namespace pirrowick::engine {

/// A JSON text that does not parse, or whose content does not fit the record it is read into.
/// The message names the place (a member path such as "User.gameData.RechargeTimestamp") and the
/// reason; it never quotes more than a short piece of the input.
class JsonError final : public std::runtime_error {
public:
    explicit JsonError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace pirrowick::engine
