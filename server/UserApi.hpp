#pragma once

#include "server/ApiRequest.hpp"
#include "server/ApiResponse.hpp"

namespace pirrowick::server {

class ApiRouter;
struct BackendServices;

/// The user service ("api/user/..."): every call needs a live session ("USER_NOT_SIGNED_IN", HTTP
/// 401, otherwise). Answers are `UserResponse`s, but for the connected-games refresh
/// (`UserRefreshGamesResponse`).
///
/// - Username and referral bodies are the name itself, as plain text. A username must pass the
///   game's own rule (6 to 12 of letters, digits, "_", "." and "-") and be free regardless of letter
///   case; it is set once. A referral names another account's username, once, never one's own.
/// - Points registrations and batches: see `PointsLedger`.
/// - Deletion names the session's account by email ("INCORRECT_ACCOUNT" otherwise) and removes it
///   with everything kept for it; the session cookie is cleared.
class UserApi final {
public:
    explicit UserApi(BackendServices& services) : m_services(services) {}

    void addRoutes(ApiRouter& router);

    ApiResponse setUsername(const ApiRequest& request);
    ApiResponse setReferral(const ApiRequest& request);
    ApiResponse refreshConnectedGames(const ApiRequest& request);
    ApiResponse registerPoints(const ApiRequest& request, bool isSync);
    ApiResponse deleteAccount(const ApiRequest& request);

private:
    BackendServices& m_services;
};

} // namespace pirrowick::server
