#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "backend/AuthenticationResponse.hpp"
#include "backend/BaseHTTPService.hpp"
#include "platform/types/Json.hpp"

namespace pirrowick {

/// The back-end service for everything about signing in: the start-up configuration fetch, sign-in
/// with a provider token or with email and password, sign-up, provider linking, password reset and
/// email verification requests, verification with a code, and sign-out.
///
/// Every body and answer travels in the enciphered envelope. Each operation calls its handler
/// exactly once, on the main thread, with the back-end's `AuthenticationResponse` or with an
/// `ErrorResponse` ("NETWORK_ERROR" when the back-end cannot be reached, "UNKNOWN_ERROR" for an
/// empty or unreadable answer); a response with `Succeeded` false is handed over unchanged.
///
/// The configuration fetch and the two sign-ins also apply the answer's side results before the
/// handler runs: the game settings (`GameSettings::Initialize`, with the stored copy or the defaults
/// when the answer brings none) and the notifications (`GameNotificationManager`). The link and
/// sign-out calls rely on the sign-in cookies of this run. Holds no state but its endpoint paths.
class AuthenticationHTTPService : public BaseHTTPService {
public:
    using ResultHandler = std::function<void(const AuthenticationResponse&)>;
    using CompletionCallback = std::function<void()>;

    /// `client` is the run's web client (see `BaseHTTPService`).
    using BaseHTTPService::BaseHTTPService;

    /// Body of the email sign-in and sign-up.
    struct EmailLoginData {
        std::optional<std::string> email;
        /// Base64 of the password's UTF-8 bytes.
        std::optional<std::string> password;
        /// The stored push token; null when none is stored.
        std::optional<std::string> notificationToken;
        std::optional<std::string> gameId;
        std::int32_t gameSettingsVersion = 0;
        std::int32_t notificationsVersion = 0;

        static constexpr auto jsonMembers() {
            using engine::JsonMember;
            return std::tuple{JsonMember{"email", &EmailLoginData::email},
                              JsonMember{"password", &EmailLoginData::password},
                              JsonMember{"notificationToken", &EmailLoginData::notificationToken},
                              JsonMember{"gameId", &EmailLoginData::gameId},
                              JsonMember{"gameSettingsVersion", &EmailLoginData::gameSettingsVersion},
                              JsonMember{"notificationsVersion", &EmailLoginData::notificationsVersion}};
        }
    };

    /// Body of the password reset and verification requests.
    struct EmailData {
        std::optional<std::string> email;

        static constexpr auto jsonMembers() {
            return std::tuple{engine::JsonMember{"email", &EmailData::email}};
        }
    };

    /// Body of the verification with a code.
    struct VerifyEmailAccountData {
        std::optional<std::string> email;
        /// The six-digit code as typed.
        std::optional<std::string> code;

        static constexpr auto jsonMembers() {
            using engine::JsonMember;
            return std::tuple{JsonMember{"email", &VerifyEmailAccountData::email},
                              JsonMember{"code", &VerifyEmailAccountData::code}};
        }
    };

    const std::string loginWithProviderEndpoint = "api/auth/login";
    const std::string loginWithEmailEndpoint = "api/auth/loginEmail";
    const std::string signUpWithEmailEndpoint = "api/auth/createAccountWithEmail";
    const std::string linkProviderEndpointEndpoint = "api/auth/linkProvider";
    const std::string requestPasswordResetEndpoint = "api/auth/requestPasswordReset";
    const std::string requestEmailVerificationEndpoint = "api/auth/requestEmailVerification";
    const std::string verifyEmailAccountEndpoint = "api/auth/verifyAccount";
    const std::string serverStatusEndpoint = "api/ServerStatus/status";
    const std::string signOutEndpoint = "api/auth/signout";

    /// The guest's start-up fetch of settings and notifications; `completionCallback` runs after they
    /// are applied, also when the fetch failed.
    void FetchServerConfig(CompletionCallback completionCallback);
    /// Sign-in with a provider ("google" or "facebook") token.
    void SignInWithProvider(std::string_view provider, std::string_view token, ResultHandler resultHandler);
    /// Sign-in, or sign-up when `isSignUp`, with an email and the Base64 of the password.
    void SignInWithEmail(std::string_view email, std::string_view passwordBase64, bool isSignUp,
                         ResultHandler resultHandler);
    /// Links a further provider account to the account signed in during this run.
    void LinkProvider(std::string_view provider, std::string_view token, ResultHandler resultHandler);
    void RequestPasswordReset(std::string_view email, ResultHandler resultHandler);
    void RequestEmailVerification(std::string_view email, ResultHandler resultHandler);
    void VerifyEmailAccount(std::string_view email, std::string_view verificationCode, ResultHandler resultHandler);
    void SignOut(ResultHandler resultHandler);

    /// "&notificationToken=" and the stored push token (escaped), or "" when none is stored.
    static std::string GetPushTokenParam();
    /// The stored push token, or nothing when none is stored.
    static std::optional<std::string> storedPushToken();

    /// The key under which the push token is stored.
    static constexpr const char* kPushTokenKey = "fcm_token";

private:
    enum class SettingsSource { WhateverTheAnswer, OnlyOnSuccess };

    /// The answer as a response, or the error response for an empty, network-failed or unreadable one.
    static AuthenticationResponse readAnswer(const std::optional<std::string>& text, bool& failed);
    /// Settings, then notifications; a handler of their events that raises is logged, not passed on.
    static void applySideResults(const AuthenticationResponse& response, bool failed, SettingsSource source);
    static void applySettings(const AuthenticationResponse& response, bool failed, SettingsSource source);
    static void HandleNotificationsResponse(const AuthenticationResponse& response, bool failed);
    static std::string configQuery();
    void postForResponse(const std::string& endpoint, const std::string& json, ResultHandler resultHandler);
    void getForResponse(const std::string& endpoint, ResultHandler resultHandler);
};

} // namespace pirrowick
