#pragma once

#include "backend/AuthenticationResponse.hpp"
#include "server/ApiRequest.hpp"
#include "server/ApiResponse.hpp"

#include <optional>
#include <string>

namespace pirrowick::server {

class ApiRouter;
struct Account;
struct BackendServices;

/// The authentication and configuration endpoints ("api/auth/...", "api/ServerStatus/status").
/// Every answer is an `AuthenticationResponse`.
///
/// - A sign-in (provider or email) or sign-up opens a new session (the session cookie; a session the
///   request already had is ended), connects the game named by "gameId" to the account (a further
///   game beyond the first earns the connection bonus, up to the bonus game count, and the answer
///   says so in `User.HasConnectedNewGame`), keeps the push token when one is sent, and carries the
///   account, its data for that game and, like the status call, the game's settings when the sent
///   "gameSettingsVersion" is older than the current one and its notifications when the sent
///   "notificationsVersion" is older.
/// - Email passwords arrive as Base64 of their UTF-8 bytes; a sign-up needs 10 or more characters.
/// - Provider tokens are checked in their development form (`DevelopmentProviderToken`) in
///   development mode; outside it provider sign-in and linking answer
///   "PROVIDER_VERIFICATION_NOT_CONFIGURED". A token that does not verify answers
///   "INVALID_PROVIDER_TOKEN" (sign-in) or "LINK_PROVIDER_FAILED" (link).
/// - Reset links and verification codes are written to the log in development mode (never to the
///   client), at most one per account and purpose every `codeRequestWait`.
/// - Sign-out ends the session; without one it still succeeds (the client is signed out either way).
class AuthApi final {
public:
    explicit AuthApi(BackendServices& services) : m_services(services) {}

    void addRoutes(ApiRouter& router);

    ApiResponse serverStatus(const ApiRequest& request);
    ApiResponse signInWithProvider(const ApiRequest& request);
    ApiResponse signInWithEmail(const ApiRequest& request, bool isSignUp);
    ApiResponse linkProvider(const ApiRequest& request);
    ApiResponse requestPasswordReset(const ApiRequest& request);
    ApiResponse requestEmailVerification(const ApiRequest& request);
    ApiResponse verifyAccount(const ApiRequest& request);
    ApiResponse signOut(const ApiRequest& request);

private:
    struct ConfigVersions {
        std::int32_t settings = -1;
        std::int32_t notifications = 0;
    };

    /// The versions a GET names; a missing or malformed one counts as "none stored".
    static ConfigVersions versionsOf(const ApiRequest& request);
    void attachConfig(AuthenticationResponse& response, const std::string& gameId, ConfigVersions versions);
    /// Inside the caller's transaction: the session, the game connection and the answer.
    ApiResponse completeSignIn(const ApiRequest& request, std::int64_t accountId, const std::string& gameId,
                               const std::optional<std::string>& pushToken, ConfigVersions versions);
    /// Logs a code or link for the developer (development mode), or that it could not be sent.
    void deliver(const std::string& what, const std::string& email, const std::string& value);

    BackendServices& m_services;
};

} // namespace pirrowick::server
