/*
 * Builds a failed answer in memory; its notification token is present but empty, while the other
 * optional records stay unset.
 */
#include "backend/ErrorResponse.hpp"

#include <string>

namespace pirrowick {

AuthenticationResponse ErrorResponse(std::string_view error) {
    AuthenticationResponse response;
    response.Succeeded = false;
    response.ErrorMessage = std::string(error);
    response.User.reset();
    response.NotificationToken = std::string();
    return response;
}

} // namespace pirrowick
