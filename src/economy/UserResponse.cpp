/*
 * Builds a failed response from the default members, moving the error text in without copying it.
 */
#include "economy/UserResponse.hpp"

#include <utility>

namespace pirrowick {

UserResponse UserResponse::ErrorResponse(std::string error) {
    UserResponse response;
    response.Succeeded = false;
    response.ErrorMessage = std::move(error);
    return response;
}

} // namespace pirrowick
