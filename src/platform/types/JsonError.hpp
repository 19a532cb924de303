#pragma once

#include <stdexcept>
#include <string>

namespace pirrowick::engine {

/// A JSON text that does not parse, or whose content does not fit the record it is read into.
/// The message names the place (a member path such as "User.gameData.RechargeTimestamp") and the
/// reason. It never quotes the input, except a short piece of a number, GUID, date or enumeration
/// value that does not fit (never a text member).
class JsonError final : public std::runtime_error {
public:
    explicit JsonError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace pirrowick::engine
