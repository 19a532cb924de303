/*
 * Answers the calls for sign-in, provider links, password resets and email verification, with an
 * AuthenticationResponse on success and a failure code otherwise. addRoutes ties paths to
 * handlers, and both ways of signing in end in completeSignIn, which connects the game, pays a
 * bonus, replaces the session and builds the answer. Handlers check first and write last, inside a
 * transaction that they commit themselves. Hashing and verifying a password stay outside it, so
 * that slow work does not hold the database.
 */
#include "server/AuthApi.hpp"

#include "backend/AuthenticationHTTPService.hpp"
#include "economy/StringUtils.hpp"
#include "platform/Log.hpp"
#include "platform/types/Base64.hpp"
#include "platform/types/Json.hpp"
#include "server/ApiRouter.hpp"
#include "server/BackendServices.hpp"
#include "server/CurrentSession.hpp"
#include "server/ResetPasswordPage.hpp"

#include <charconv>

namespace pirrowick::server {
namespace {

using EmailLoginData = AuthenticationHTTPService::EmailLoginData;
using EmailData = AuthenticationHTTPService::EmailData;
using VerifyEmailAccountData = AuthenticationHTTPService::VerifyEmailAccountData;

// Refusals that belong to the game's normal flow go out with status 200 and a code in the record.
// 400 is for a body that cannot be parsed and 401 for a missing session.
constexpr int kBadRequest = 400;
constexpr int kUnauthorized = 401;
// A password longer than this is refused before it is hashed.
constexpr std::size_t kMaxPasswordBytes = 1024;
constexpr std::size_t kMaxEmailBytes = 320;
constexpr std::size_t kMaxPushTokenBytes = 4096;

std::optional<std::int32_t> intParam(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    std::int32_t value = 0;
    const auto res = std::from_chars(text->data(), text->data() + text->size(), value);
    // from_chars reports success even when it stops early, so the end pointer is checked too: 12
    // is accepted, while 12a, +12, an empty text and a number beyond 32 bits give nothing.
    if (res.ec != std::errc() || res.ptr != text->data() + text->size()) {
        return std::nullopt;
    }
    return value;
}

// Turns a JsonError into an empty result, which the handlers answer with 400. Other exceptions
// pass through.
template <class Record> std::optional<Record> parse(const std::string& text) {
    try {
        return engine::Json::deserialize<Record>(text);
    } catch (const engine::JsonError&) {
        return std::nullopt;
    }
}

// The order matters: a missing address fails before it is dereferenced, and IsValidEmail is not
// run on an oversized one. Callers may dereference the address once this returns true.
bool validEmail(const std::optional<std::string>& email) {
    return email && email->size() <= kMaxEmailBytes && StringUtils::IsValidEmail(*email);
}

// A missing, empty or oversized token counts as none, not as an error: the sign-in goes on and
// completeSignIn leaves the stored token as it was.
std::optional<std::string> pushTokenOf(const std::optional<std::string>& token) {
    if (!token || token->empty() || token->size() > kMaxPushTokenBytes) {
        return std::nullopt;
    }
    return token;
}

// A name accepted here must also be known to providerColumn in the account store, which throws on
// others. The match is exact, so Google with a capital is refused.
bool knownProvider(const std::string& provider) {
    return provider == "google" || provider == "facebook";
}

} // namespace

// The handlers capture this object, so it has to outlive the router's use of them. Sign-in and
// sign-up by email share one handler, told apart by the flag.
void AuthApi::addRoutes(ApiRouter& router) {
    router.add("GET", "api/ServerStatus/status", [this](const ApiRequest& r) { return serverStatus(r); });
    router.add("GET", "api/auth/login", [this](const ApiRequest& r) { return signInWithProvider(r); });
    router.add("POST", "api/auth/loginEmail",
               [this](const ApiRequest& r) { return signInWithEmail(r, false); });
    router.add("POST", "api/auth/createAccountWithEmail",
               [this](const ApiRequest& r) { return signInWithEmail(r, true); });
    router.add("GET", "api/auth/linkProvider", [this](const ApiRequest& r) { return linkProvider(r); });
    router.add("POST", "api/auth/requestPasswordReset",
               [this](const ApiRequest& r) { return requestPasswordReset(r); });
    router.add("POST", "api/auth/requestEmailVerification",
               [this](const ApiRequest& r) { return requestEmailVerification(r); });
    router.add("POST", "api/auth/verifyAccount", [this](const ApiRequest& r) { return verifyAccount(r); });
    router.add("GET", "api/auth/signout", [this](const ApiRequest& r) { return signOut(r); });
}

// Absent or unreadable versions stand for a client that has nothing yet. The -1 lies below version
// 0, so settings of version 0 are still sent; with 0, notifications are sent from version 1 on.
AuthApi::ConfigVersions AuthApi::versionsOf(const ApiRequest& request) {
    return ConfigVersions{intParam(request.param("gameSettingsVersion")).value_or(-1),
                          intParam(request.param("notificationsVersion")).value_or(0)};
}

// Sends a part when the client's copy is older: with settings at version 7, a client at 6 receives
// them and a client at 7 or 8 does not. The part left out stays unset in the response.
void AuthApi::attachConfig(AuthenticationResponse& response, const std::string& gameId,
                           ConfigVersions versions) {
    const auto settings = m_services.catalogue.settings(gameId);
    if (settings && versions.settings < settings->Version) {
        response.gameSettings = *settings;
    }
    if (versions.notifications < m_services.catalogue.notificationsVersion(gameId)) {
        response.NotificationsData = m_services.catalogue.notifications(gameId);
    }
}

// Needs no session, so a client can fetch newer settings before the player signs in.
ApiResponse AuthApi::serverStatus(const ApiRequest& request) {
    Database::Transaction tx = m_services.db.begin();
    const auto gameId = m_services.catalogue.findGame(request.param("gameId").value_or(""));
    if (!gameId) {
        return ApiResponse::failure("INVALID_GAME");
    }
    AuthenticationResponse response;
    response.Succeeded = true;
    attachConfig(response, *gameId, versionsOf(request));
    tx.commit();
    return ApiResponse::of(response);
}

// Runs inside the caller's transaction and leaves the commit to it, so the game, the bonus and the
// session are stored together. The game must be connected before its progress is read, and the
// points and the ping must be written before the account is read for the answer.
ApiResponse AuthApi::completeSignIn(const ApiRequest& request, std::int64_t accountId,
                                    const std::string& gameId, const std::optional<std::string>& pushToken,
                                    ConfigVersions versions) {
    const engine::DateTime now = m_services.clock.now();
    const int connected = m_services.accounts.connectGame(accountId, gameId, now);
    // A game connected earlier gives 0 and the first game gives 1, so neither earns the bonus.
    // With connectionBonusGames at 3, the second and third games earn it and the fourth does not.
    const bool bonus = connected >= 2 && connected <= m_services.settings.connectionBonusGames;
    if (bonus) {
        m_services.accounts.addPoints(accountId, m_services.settings.connectionBonusPoints);
        engine::Log::debug("connection bonus for game " + gameId);
    }
    if (pushToken) {
        m_services.accounts.setNotificationToken(accountId, pushToken);
    }
    m_services.accounts.setPing(accountId, now);
    // The client's previous session goes first, even if it belonged to another account, so signing
    // in again does not leave an old session behind its new cookie.
    if (request.sessionToken) {
        m_services.sessions.remove(*request.sessionToken);
    }
    ApiResponse answer;
    answer.cookie = ApiResponse::Cookie::Set;
    answer.sessionToken = m_services.sessions.create(accountId, gameId, now);

    // Read after the writes above, so the answer shows the new balance and ping. The dereference
    // relies on the callers, which have found or created the account in this same transaction.
    const Account account = *m_services.accounts.byId(accountId);
    AuthenticationResponse response;
    response.Succeeded = true;
    response.User = m_services.accounts.toUser(account);
    // toUser sets this to false, so the bonus has to be filled in after it.
    response.User->HasConnectedNewGame = bonus;
    response.NotificationToken = pushToken.value_or("");
    // progress throws for a game that is not connected, which connectGame above rules out. It may
    // also store a due energy refill, which the caller's commit covers.
    response.GameUserData = m_services.accounts.progress(accountId, gameId, now).toGameUserData();
    attachConfig(response, gameId, versions);
    answer.record = engine::Json::serialize(response);
    return answer;
}

// Signs in the account linked to the provider's subject, or creates one. The subject decides, not
// the email, so a matching address alone does not open an existing account.
ApiResponse AuthApi::signInWithProvider(const ApiRequest& request) {
    const std::string provider = request.param("provider").value_or("");
    if (!knownProvider(provider)) {
        return ApiResponse::failure("WRONG_PROVIDER");
    }
    // Tokens are verified by devTokens, which serves development mode, so outside that mode the
    // call ends before a token is looked at.
    if (!m_services.settings.developmentMode) {
        return ApiResponse::failure("PROVIDER_VERIFICATION_NOT_CONFIGURED");
    }
    const engine::DateTime now = m_services.clock.now();
    const auto identity = m_services.devTokens.verify(provider, request.param("token").value_or(""), now);
    Database::Transaction tx = m_services.db.begin();
    const auto gameId = m_services.catalogue.findGame(request.param("gameId").value_or(""));
    if (!gameId) {
        return ApiResponse::failure("INVALID_GAME");
    }
    // Judged after the game although the token was verified earlier, so a call with both wrong is
    // answered INVALID_GAME.
    if (!identity) {
        engine::Log::warning("a " + provider + " sign-in with a token that does not verify");
        return ApiResponse::failure("INVALID_PROVIDER_TOKEN");
    }
    const ConfigVersions versions = versionsOf(request);
    const auto pushToken = pushTokenOf(request.param("notificationToken"));

    std::int64_t accountId = 0;
    if (const auto known = m_services.accounts.byProvider(provider, identity->subject)) {
        accountId = known->id;
    } else {
        // An address is needed just for creating an account, so a known subject signs in even when
        // its identity carries none.
        if (!validEmail(identity->email)) {
            return ApiResponse::failure(provider == "facebook" ? "FB_NO_EMAIL" : "INVALID_PROVIDER_TOKEN");
        }
        // The address belongs to an account without this provider. The player has to sign in to
        // that account in another way and then add the provider through linkProvider.
        if (m_services.accounts.byEmail(*identity->email)) {
            return ApiResponse::failure("NON_LINKED_PROVIDER");
        }
        AccountStore::NewAccount n;
        n.email = *identity->email;
        n.provider = provider;
        n.providerSubject = identity->subject;
        n.firstName = identity->firstName;
        n.lastName = identity->lastName;
        // The provider has checked the address.
        n.emailConfirmed = true;
        accountId = m_services.accounts.create(n, now).id;
        engine::Log::debug("new " + provider + " account");
    }
    // The new account and its first session share one commit, so an exception in completeSignIn
    // does not leave a committed account without them.
    ApiResponse answer = completeSignIn(request, accountId, *gameId, pushToken, versions);
    tx.commit();
    return answer;
}

// Sign-up hashes the password and then does the rest in one transaction. Sign-in takes three
// steps: read the stored hash in a short transaction, verify the password with none open, and
// finish in a second transaction.
ApiResponse AuthApi::signInWithEmail(const ApiRequest& request, bool isSignUp) {
    const auto data = parse<EmailLoginData>(request.body);
    if (!data) {
        return ApiResponse::failure("INVALID_REQUEST", kBadRequest);
    }
    if (!validEmail(data->email)) {
        return ApiResponse::failure("INVALID_EMAIL");
    }
    // The password arrives in Base64, and the size limit applies to the decoded bytes. A missing
    // password becomes empty text and is refused here as well.
    const auto passwordBytes = engine::Base64::decode(data->password.value_or(""));
    if (!passwordBytes || passwordBytes->empty() || passwordBytes->size() > kMaxPasswordBytes) {
        return ApiResponse::failure("INVALID_PASSWORD");
    }
    const std::string password(passwordBytes->begin(), passwordBytes->end());
    // The rules for a password's form bind new passwords. At sign-in the comparison with the
    // stored hash decides.
    if (isSignUp && !StringUtils::isValidPassword(password)) {
        return ApiResponse::failure("INVALID_PASSWORD");
    }
    const ConfigVersions versions{data->gameSettingsVersion, data->notificationsVersion};
    const auto pushToken = pushTokenOf(data->notificationToken);
    const std::string& email = *data->email;

    if (isSignUp) {
        // The hash is worked out even when the game or the email is then refused; that is the
        // price of keeping the transaction short.
        const std::string hash = m_services.hasher.hash(password); // slow: before the transaction
        Database::Transaction tx = m_services.db.begin();
        const auto gameId = m_services.catalogue.findGame(data->gameId.value_or(""));
        if (!gameId) {
            return ApiResponse::failure("INVALID_GAME");
        }
        if (m_services.accounts.byEmail(email)) {
            return ApiResponse::failure("USER_ALREADY_REGISTERED");
        }
        AccountStore::NewAccount n;
        n.email = email;
        n.provider = "email";
        n.passwordHash = hash;
        const std::int64_t id = m_services.accounts.create(n, m_services.clock.now()).id;
        ApiResponse answer = completeSignIn(request, id, *gameId, pushToken, versions);
        tx.commit();
        engine::Log::debug("new email account");
        return answer;
    }

    // Declared outside the block because they are needed after its transaction has ended.
    std::string storedHash;
    std::int64_t id = 0;
    {
        Database::Transaction tx = m_services.db.begin();
        const auto account = m_services.accounts.byEmail(email);
        if (!account) {
            return ApiResponse::failure("USER_DOES_NOT_EXIST");
        }
        // Tested by the hash, not by the provider's name, since verify cannot work without one.
        if (!account->passwordHash) {
            return ApiResponse::failure("NON_LINKED_PROVIDER");
        }
        storedHash = *account->passwordHash;
        id = account->id;
    }
    if (!m_services.hasher.verify(password, storedHash)) { // slow: outside the transaction
        return ApiResponse::failure("WRONG_PASSWORD");
    }
    Database::Transaction tx = m_services.db.begin();
    const auto gameId = m_services.catalogue.findGame(data->gameId.value_or(""));
    if (!gameId) {
        return ApiResponse::failure("INVALID_GAME");
    }
    // The account may have been removed between the two transactions, while the password was being
    // verified. Without this check, completeSignIn would go on with an id that no longer has a
    // row.
    if (!m_services.accounts.byId(id)) {
        return ApiResponse::failure("USER_DOES_NOT_EXIST");
    }
    ApiResponse answer = completeSignIn(request, id, *gameId, pushToken, versions);
    tx.commit();
    return answer;
}

// Adds a provider to the account of the current session. The one write to the links comes after
// the checks, because AccountStore::linkProvider overwrites without asking.
ApiResponse AuthApi::linkProvider(const ApiRequest& request) {
    const std::string provider = request.param("provider").value_or("");
    Database::Transaction tx = m_services.db.begin();
    const auto current = CurrentSession::find(m_services, request);
    if (!current) {
        return ApiResponse::failure("USER_NOT_SIGNED_IN", kUnauthorized);
    }
    if (!knownProvider(provider)) {
        return ApiResponse::failure("WRONG_PROVIDER");
    }
    if (!m_services.settings.developmentMode) {
        return ApiResponse::failure("PROVIDER_VERIFICATION_NOT_CONFIGURED");
    }
    const engine::DateTime now = m_services.clock.now();
    const auto identity = m_services.devTokens.verify(provider, request.param("token").value_or(""), now);
    if (!identity) {
        return ApiResponse::failure("LINK_PROVIDER_FAILED");
    }
    const Account& account = current->account;
    if (account.provider == provider) {
        return ApiResponse::failure("PROVIDER_USED_FOR_SIGNUP");
    }
    // Names each provider that knownProvider accepts. One added there needs its own test here, or
    // a second link would replace the first.
    if ((provider == "google" && account.googleId) || (provider == "facebook" && account.facebookId)) {
        return ApiResponse::failure("PROVIDER_ALREADY_LINKED");
    }
    // Sign-in finds an account by its subject, so a subject shared by two accounts would leave it
    // unclear which one to open.
    if (m_services.accounts.byProvider(provider, identity->subject)) {
        return ApiResponse::failure("ACCOUNT_EXISTS_WITH_PROVIDER");
    }
    m_services.accounts.linkProvider(account.id, provider, identity->subject);
    AuthenticationResponse response;
    response.Succeeded = true;
    // Read again because current->account was loaded before the link and lacks the new provider
    // id.
    response.User = m_services.accounts.toUser(*m_services.accounts.byId(account.id));
    response.GameUserData =
        m_services.accounts.progress(account.id, current->session.gameId, now).toGameUserData();
    tx.commit();
    return ApiResponse::of(response);
}

// Development mode logs the value itself, so that the flow can be completed without mail.
// Otherwise the log line leaves out both the address and the value.
void AuthApi::deliver(const std::string& what, const std::string& email, const std::string& value) {
    if (m_services.settings.developmentMode) {
        engine::Log::warning("development mode, not mailed: " + what + " for " + email + ": " + value);
    } else {
        engine::Log::warning("no mail service is configured: the " + what + " for an account was not sent");
    }
}

ApiResponse AuthApi::requestPasswordReset(const ApiRequest& request) {
    const auto data = parse<EmailData>(request.body);
    if (!data) {
        return ApiResponse::failure("INVALID_REQUEST", kBadRequest);
    }
    if (!validEmail(data->email)) {
        return ApiResponse::failure("INVALID_EMAIL");
    }
    Database::Transaction tx = m_services.db.begin();
    const auto account = m_services.accounts.byEmail(*data->email);
    if (!account) {
        return ApiResponse::failure("USER_DOES_NOT_EXIST");
    }
    // An account made through a provider signs in with that provider, so it has no password to
    // reset.
    if (account->provider != "email") {
        return ApiResponse::failure("CANNOT_RESET_PASSWORD_IN_NON_EMAIL_ACCOUNTS");
    }
    const auto code =
        m_services.codes.issue(account->id, AccountCodes::Purpose::PasswordReset, m_services.clock.now());
    // Empty while the request wait runs, 5 minutes by default. The earlier code stays valid in
    // that case, because issue returns before it replaces the row.
    if (!code) {
        return ApiResponse::failure("CANNOT_REQUEST_RESET_YET");
    }
    // Committed before delivery, so a link does not go out for a code that the database failed to
    // keep.
    tx.commit();
    deliver("password reset link", account->email,
            ResetPasswordPage::link(m_services.publicBaseUrl, account->email, *code));
    AuthenticationResponse response;
    response.Succeeded = true;
    return ApiResponse::of(response);
}

// Follows the same course as requestPasswordReset, with one more refusal for an address that is
// confirmed already. The two purposes have separate rows, so asking for one does not start the
// wait of the other.
ApiResponse AuthApi::requestEmailVerification(const ApiRequest& request) {
    const auto data = parse<EmailData>(request.body);
    if (!data) {
        return ApiResponse::failure("INVALID_REQUEST", kBadRequest);
    }
    if (!validEmail(data->email)) {
        return ApiResponse::failure("INVALID_EMAIL");
    }
    Database::Transaction tx = m_services.db.begin();
    const auto account = m_services.accounts.byEmail(*data->email);
    if (!account) {
        return ApiResponse::failure("USER_DOES_NOT_EXIST");
    }
    if (account->provider != "email") {
        return ApiResponse::failure("CANNOT_REQUEST_VERIFICATION_IN_NON_EMAIL_ACCOUNTS");
    }
    if (account->emailConfirmed) {
        return ApiResponse::failure("EMAIL_ALREADY_VERIFIED");
    }
    const auto code =
        m_services.codes.issue(account->id, AccountCodes::Purpose::Verification, m_services.clock.now());
    if (!code) {
        return ApiResponse::failure("CANNOT_REQUEST_VERIFICATION_YET");
    }
    tx.commit();
    deliver("verification code", account->email, *code);
    AuthenticationResponse response;
    response.Succeeded = true;
    return ApiResponse::of(response);
}

// Works without a session: the email names the account and the code proves access to its mailbox.
ApiResponse AuthApi::verifyAccount(const ApiRequest& request) {
    const auto data = parse<VerifyEmailAccountData>(request.body);
    if (!data) {
        return ApiResponse::failure("INVALID_REQUEST", kBadRequest);
    }
    // The form is checked before the database is asked, so a malformed code does not cost a try.
    if (!data->code || !StringUtils::IsValidVerificationCode(*data->code)) {
        return ApiResponse::failure("INVALID_CODE");
    }
    if (!validEmail(data->email)) {
        return ApiResponse::failure("INVALID_EMAIL");
    }
    const engine::DateTime now = m_services.clock.now();
    Database::Transaction tx = m_services.db.begin();
    const auto account = m_services.accounts.byEmail(*data->email);
    if (!account) {
        return ApiResponse::failure("USER_DOES_NOT_EXIST");
    }
    if (account->provider != "email") {
        return ApiResponse::failure("CANNOT_REQUEST_VERIFICATION_IN_NON_EMAIL_ACCOUNTS");
    }
    if (account->emailConfirmed) {
        return ApiResponse::failure("EMAIL_ALREADY_VERIFIED");
    }
    // A wrong code, an expired one and one with no tries left give the same answer, so the client
    // cannot tell them apart.
    if (m_services.codes.check(account->id, AccountCodes::Purpose::Verification, *data->code, now) !=
        AccountCodes::Check::Correct) {
        tx.commit(); // the spent try counts
        return ApiResponse::failure("INCORRECT_CODE");
    }
    // check has used the code up in this same transaction, so the spent code and the confirmed
    // address are stored together.
    m_services.accounts.confirmEmail(account->id);
    AuthenticationResponse response;
    response.Succeeded = true;
    response.User = m_services.accounts.toUser(*m_services.accounts.byId(account->id));
    // Progress belongs to one game, and the request names none, so the game comes from the
    // session. A session of another account is passed over and the response then carries no game
    // data.
    const auto current = CurrentSession::find(m_services, request);
    if (current && current->account.id == account->id) {
        response.GameUserData =
            m_services.accounts.progress(account->id, current->session.gameId, now).toGameUserData();
    }
    tx.commit();
    return ApiResponse::of(response);
}

ApiResponse AuthApi::signOut(const ApiRequest& request) {
    // Signing out without a session succeeds too, so a client can repeat the call. The cookie is
    // cleared in either case, and a transaction is opened just when there is a session to remove.
    if (request.sessionToken) {
        Database::Transaction tx = m_services.db.begin();
        m_services.sessions.remove(*request.sessionToken);
        tx.commit();
    }
    AuthenticationResponse response;
    response.Succeeded = true;
    ApiResponse answer = ApiResponse::of(response);
    answer.cookie = ApiResponse::Cookie::Clear;
    return answer;
}

} // namespace pirrowick::server
