/*
 * Builds the sign-in, account and configuration requests, sends them through the base class's Get
 * and Post, and turns each answer text into an AuthenticationResponse. Every answer goes through
 * readAnswer, which also reports whether a usable response was obtained at all. The configuration
 * fetch and both sign-ins then apply game settings and notifications before the caller is told;
 * the other requests go through postForResponse or getForResponse and only deliver. The answer
 * lambdas hold the caller's handler and call static helpers, so they keep no pointer to the
 * service. Storing the signed-in account is left to the handler.
 */
#include "backend/AuthenticationHTTPService.hpp"

#include <exception>
#include <utility>

#include "backend/EncryptedSave.hpp"
#include "backend/ErrorResponse.hpp"
#include "backend/ZentaGamesConstants.hpp"
#include "economy/GameSettings.hpp"
#include "notifications/GameNotificationManager.hpp"
#include "platform/Log.hpp"
#include "platform/net/Url.hpp"

namespace pirrowick {

namespace {

// Serves twice: as the text readAnswer recognises in place of a body, and as the error passed on
// to the handler.
constexpr std::string_view kNetworkError = "NETWORK_ERROR";
constexpr std::string_view kUnknownError = "UNKNOWN_ERROR";

// Without escaping, a value such as "a&b=c" would split into a second query parameter.
std::string escaped(std::string_view value) { return engine::Url::escapeQueryValue(value); }

void deliver(const AuthenticationHTTPService::ResultHandler& handler, const AuthenticationResponse& response) {
    // Callers may pass an empty handler; calling an empty std::function would throw
    // std::bad_function_call.
    if (handler) {
        handler(response);
    }
}

} // namespace

// --- Requests --------------------------------------------------------------------------------------

std::string AuthenticationHTTPService::configQuery() {
    // Starts with "&" so that it can follow other parameters, giving a tail shaped like
    // "&gameId=X&gameSettingsVersion=3&notificationsVersion=5". The versions are read at each
    // call, so a request made after an update reports the new ones.
    return "&gameId=" + escaped(ZentaGamesConstants::GAME_ID) +
           "&gameSettingsVersion=" + std::to_string(GameSettings::getSavedVersion()) +
           "&notificationsVersion=" + std::to_string(GameNotificationManager::GetNotificationsVersion());
}

std::optional<std::string> AuthenticationHTTPService::storedPushToken() {
    if (!EncryptedSave::hasKey(kPushTokenKey)) {
        return std::nullopt;
    }
    std::optional<std::string> token = EncryptedSave::secureFetch<std::optional<std::string>>(kPushTokenKey);
    // A stored but empty token counts as none, so neither the query nor the email body carries an
    // empty notificationToken.
    if (!token || token->empty()) {
        return std::nullopt;
    }
    return token;
}

std::string AuthenticationHTTPService::GetPushTokenParam() {
    const std::optional<std::string> token = storedPushToken();
    // The result begins with "&", so it has to come after a first parameter introduced by "?".
    return token ? "&notificationToken=" + escaped(*token) : std::string();
}

void AuthenticationHTTPService::FetchServerConfig(CompletionCallback completionCallback) {
    // The query starts with "?gameId=": drop the "&" of the shared tail.
    const std::string endpoint = serverStatusEndpoint + "?" + configQuery().substr(1);
    Get(endpoint,
        [callback = std::move(completionCallback)](std::optional<std::string> text) {
            bool failed = false;
            const AuthenticationResponse response = readAnswer(text, failed);
            // Settings from an answer whose Succeeded is false are ignored here, unlike in the
            // sign-ins. The callback receives no result, so the caller cannot tell from it whether
            // the fetch worked.
            applySideResults(response, failed, SettingsSource::OnlyOnSuccess);
            if (callback) {
                callback();
            }
        },
        true);
}

void AuthenticationHTTPService::SignInWithProvider(std::string_view provider, std::string_view token,
                                                   ResultHandler resultHandler) {
    // Provider and token come first because both tails appended after them begin with "&".
    const std::string endpoint = loginWithProviderEndpoint + "?provider=" + escaped(provider) +
                                 "&token=" + escaped(token) + GetPushTokenParam() + configQuery();
    Get(endpoint,
        [handler = std::move(resultHandler)](std::optional<std::string> text) {
            bool failed = false;
            const AuthenticationResponse response = readAnswer(text, failed);
            // A refused sign-in can still bring settings, and they are applied; its notifications
            // are not, since those need Succeeded in any case. This runs before delivery so that
            // the handler already sees the new settings.
            applySideResults(response, failed, SettingsSource::WhateverTheAnswer);
            deliver(handler, response);
        },
        true);
}

// Sign-in and sign-up send the same body and differ in the endpoint alone. The credentials travel
// in the JSON body rather than in the query string.
void AuthenticationHTTPService::SignInWithEmail(std::string_view email, std::string_view passwordBase64,
                                                bool isSignUp, ResultHandler resultHandler) {
    EmailLoginData body;
    body.email = std::string(email);
    body.password = std::string(passwordBase64);
    // Stays null when there is no token, whereas the provider sign-in leaves the parameter out of
    // its query.
    body.notificationToken = storedPushToken();
    body.gameId = std::string(ZentaGamesConstants::GAME_ID);
    body.gameSettingsVersion = GameSettings::getSavedVersion();
    body.notificationsVersion = GameNotificationManager::GetNotificationsVersion();

    Post(isSignUp ? signUpWithEmailEndpoint : loginWithEmailEndpoint, engine::Json::serialize(body),
         [handler = std::move(resultHandler)](std::optional<std::string> text) {
             bool failed = false;
             const AuthenticationResponse response = readAnswer(text, failed);
             applySideResults(response, failed, SettingsSource::WhateverTheAnswer);
             deliver(handler, response);
         },
         true, true);
}

// Applies no side results, so the settings and notifications in force stay untouched whatever the
// answer brings.
void AuthenticationHTTPService::LinkProvider(std::string_view provider, std::string_view token,
                                             ResultHandler resultHandler) {
    getForResponse(linkProviderEndpointEndpoint + "?provider=" + escaped(provider) + "&token=" + escaped(token),
                   std::move(resultHandler));
}

void AuthenticationHTTPService::RequestPasswordReset(std::string_view email, ResultHandler resultHandler) {
    // The view is copied and serialised before this method returns, so the caller's buffer need
    // not outlive the call. The same holds for the two email requests below.
    postForResponse(requestPasswordResetEndpoint, engine::Json::serialize(EmailData{std::string(email)}),
                    std::move(resultHandler));
}

void AuthenticationHTTPService::RequestEmailVerification(std::string_view email, ResultHandler resultHandler) {
    postForResponse(requestEmailVerificationEndpoint, engine::Json::serialize(EmailData{std::string(email)}),
                    std::move(resultHandler));
}

void AuthenticationHTTPService::VerifyEmailAccount(std::string_view email, std::string_view verificationCode,
                                                   ResultHandler resultHandler) {
    postForResponse(verifyEmailAccountEndpoint,
                    engine::Json::serialize(VerifyEmailAccountData{std::string(email), std::string(verificationCode)}),
                    std::move(resultHandler));
}

void AuthenticationHTTPService::SignOut(ResultHandler resultHandler) {
    getForResponse(signOutEndpoint, std::move(resultHandler));
}

void AuthenticationHTTPService::postForResponse(const std::string& endpoint, const std::string& json,
                                                ResultHandler resultHandler) {
    Post(endpoint, json,
         [handler = std::move(resultHandler)](std::optional<std::string> text) {
             bool failed = false;
             // The failed flag is dropped because no side results depend on it; the handler learns
             // of a failure from the error response itself.
             deliver(handler, readAnswer(text, failed));
         },
         true, true);
}

void AuthenticationHTTPService::getForResponse(const std::string& endpoint, ResultHandler resultHandler) {
    Get(endpoint,
        [handler = std::move(resultHandler)](std::optional<std::string> text) {
            bool failed = false;
            deliver(handler, readAnswer(text, failed));
        },
        true);
}

// --- Answers ---------------------------------------------------------------------------------------

AuthenticationResponse AuthenticationHTTPService::readAnswer(const std::optional<std::string>& text, bool& failed) {
    // Starts as true so that each early return and each exception counts as a failure. It tells
    // something other than Succeeded: a well-formed refusal from the back-end leaves failed false
    // with Succeeded false, while an empty text sets failed and yields UNKNOWN_ERROR.
    failed = true;
    if (!text || text->empty()) {
        return ErrorResponse(kUnknownError);
    }
    // Has to come before parsing: the bare text is not valid JSON, so it would be logged as
    // unreadable and turned into UNKNOWN_ERROR.
    if (*text == kNetworkError) {
        return ErrorResponse(kNetworkError);
    }
    try {
        const engine::JsonValue value = engine::JsonValue::parse(*text);
        // Valid JSON of another kind, such as "[1]", is thrown into the catch below so that it
        // shares the log entry and the UNKNOWN_ERROR result with malformed text.
        if (!value.isObject()) {
            throw engine::JsonError("the answer is " + std::string(engine::JsonValue::kindName(value.kind())) +
                                    ", not an object");
        }
        AuthenticationResponse response = engine::Json::fromValue<AuthenticationResponse>(value);
        // Cleared only after the conversion, which can itself throw when a member does not fit the
        // record.
        failed = false;
        return response;
    } catch (const engine::JsonError& e) {
        engine::Log::error(std::string("AuthenticationHTTPService: the answer is not an authentication response: ") +
                           e.what());
        return ErrorResponse(kUnknownError);
    }
}

void AuthenticationHTTPService::applySideResults(const AuthenticationResponse& response, bool failed,
                                                 SettingsSource source) {
    // The settings and notifications events run other parts' handlers. Should one of them raise, the
    // rest still happens and the caller still hears of its answer, once.
    try {
        // Each of the two steps has its own try block; with a shared one, an exception from the
        // settings would skip the notifications. The catch-all branches are there for thrown
        // values not derived from std::exception.
        applySettings(response, failed, source);
    } catch (const std::exception& e) {
        engine::Log::error(std::string("AuthenticationHTTPService: applying the game settings raised: ") + e.what());
    } catch (...) {
        engine::Log::error("AuthenticationHTTPService: applying the game settings raised");
    }
    try {
        HandleNotificationsResponse(response, failed);
    } catch (const std::exception& e) {
        engine::Log::error(std::string("AuthenticationHTTPService: applying the notifications raised: ") + e.what());
    } catch (...) {
        engine::Log::error("AuthenticationHTTPService: applying the notifications raised");
    }
}

void AuthenticationHTTPService::applySettings(const AuthenticationResponse& response, bool failed,
                                              SettingsSource source) {
    // For a readable answer with settings but Succeeded false, a sign-in takes the settings and
    // the configuration fetch does not. A failed answer or one without settings is refused for
    // both.
    const bool take = !failed && response.gameSettings &&
                      (source == SettingsSource::WhateverTheAnswer || response.Succeeded);
    if (!take) {
        // The stored settings stay in force, or the built-in defaults when none are stored.
        GameSettings::InitializeWithDefaults();
        return;
    }
    const GameSettingsDTO& s = *response.gameSettings;
    // The arguments are matched by position, so a new or moved setting must change here and in
    // GameSettings::Initialize together; swapping two neighbours of compatible types would still
    // compile.
    GameSettings::Initialize(s.Mediation, s.isDisabled, s.PointsExchangeRateUSD, s.DefaultECPM, s.PangleDefaultECPM,
                             s.MaxAcceptedECPM, s.MinReward, s.RewardedAdEarningsToPoints,
                             s.InterstitialAdEarningsToPoints, s.MaxPointsPerUpdate, s.MaxOfflinePoints,
                             s.MaxPendingPoints, s.Version, s.RequiredAndroidVersion, s.RequirediOSVersion,
                             s.iOSVersionInReview, s.UseAads);
}

void AuthenticationHTTPService::HandleNotificationsResponse(const AuthenticationResponse& response, bool failed) {
    // Exactly one of the two branches runs for each answer, so the notification manager is
    // initialised even when the back-end was not reached or refused the request.
    if (!failed && response.Succeeded && response.NotificationsData) {
        GameNotificationManager::UpdateNotifications(*response.NotificationsData);
    } else {
        GameNotificationManager::InitWithoutUpdate();
    }
}

} // namespace pirrowick
