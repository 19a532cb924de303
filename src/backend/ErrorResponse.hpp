#pragma once

#include <string_view>

#include "backend/AuthenticationResponse.hpp"

namespace pirrowick {

/// A failed `AuthenticationResponse` carrying the game's own error code ("NETWORK_ERROR",
/// "UNKNOWN_ERROR", "INVALID_EMAIL", ...): `Succeeded` false, no account, an empty notification token.
AuthenticationResponse ErrorResponse(std::string_view error);

} // namespace pirrowick
