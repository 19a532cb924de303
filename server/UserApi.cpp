/*
 * Serves the account calls of a signed-in player. Each handler opens a transaction, finds the
 * session inside it, checks the input, leaves the work to the account store or the points ledger,
 * and commits before it builds the answer. Refusals return without a commit, except for an error
 * from the ledger, which is committed first.
 */
#include "server/UserApi.hpp"

#include "economy/DeleteAccountDTO.hpp"
#include "economy/PointsSyncDTO.hpp"
#include "economy/StringUtils.hpp"
#include "economy/UserRefreshGamesResponse.hpp"
#include "economy/UserResponse.hpp"
#include "platform/Log.hpp"
#include "server/ApiRouter.hpp"
#include "server/AsciiText.hpp"
#include "server/BackendServices.hpp"
#include "server/CurrentSession.hpp"

namespace pirrowick::server {
namespace {

constexpr int kBadRequest = 400;
constexpr int kUnauthorized = 401;

ApiResponse notSignedIn() {
    return ApiResponse::failure("USER_NOT_SIGNED_IN", kUnauthorized);
}

// Turns a body that doesn't deserialize into an empty optional, so that the handler can check the
// session first and answer 401 ahead of 400.
template <class Record> std::optional<Record> parse(const std::string& text) {
    try {
        return engine::Json::deserialize<Record>(text);
    } catch (const engine::JsonError&) {
        return std::nullopt;
    }
}

} // namespace

// Each route captures `this`, so this object has to stay alive and in place for as long as the
// router may call them.
void UserApi::addRoutes(ApiRouter& router) {
    router.add("POST", "api/user/setUsername", [this](const ApiRequest& r) { return setUsername(r); });
    router.add("POST", "api/user/setReferral", [this](const ApiRequest& r) { return setReferral(r); });
    router.add("GET", "api/user/refreshConnectedGames",
               [this](const ApiRequest& r) { return refreshConnectedGames(r); });
    // Both points routes share one handler; the flag picks the ledger call, single registration or
    // offline batch.
    router.add("POST", "api/user/RegisterPoints",
               [this](const ApiRequest& r) { return registerPoints(r, false); });
    router.add("POST", "api/user/SyncOfflinePoints",
               [this](const ApiRequest& r) { return registerPoints(r, true); });
    router.add("POST", "api/user/deleteAccount", [this](const ApiRequest& r) { return deleteAccount(r); });
}

// The order of the checks decides which error is sent: the form of the name first, then whether
// this account already has one, then whether the name is free.
ApiResponse UserApi::setUsername(const ApiRequest& request) {
    Database::Transaction tx = m_services.db.begin();
    const auto current = CurrentSession::find(m_services, request);
    if (!current) {
        return notSignedIn();
    }
    const std::string& name = request.body;
    if (!StringUtils::IsValidUsername(name)) {
        return ApiResponse::failure("INVALID_USERNAME");
    }
    // An empty stored name counts as none, so such an account may still choose one.
    if (current->account.username && !current->account.username->empty()) {
        return ApiResponse::failure("USERNAME_ALREADY_SET");
    }
    // This look-up and the write below belong in one transaction, or another request could take
    // the name in between.
    if (m_services.accounts.byUsername(name)) {
        return ApiResponse::failure("USERNAME_TAKEN");
    }
    m_services.accounts.setUsername(current->account.id, name);
    UserResponse response;
    response.Succeeded = true;
    // Reads the account again because `current` holds it as it was before the change. The
    // dereference relies on the session look-up having found this account in the same transaction.
    response.User = m_services.accounts.toUser(*m_services.accounts.byId(current->account.id));
    tx.commit();
    return ApiResponse::of(response);
}

ApiResponse UserApi::setReferral(const ApiRequest& request) {
    Database::Transaction tx = m_services.db.begin();
    const auto current = CurrentSession::find(m_services, request);
    if (!current) {
        return notSignedIn();
    }
    const std::string& name = request.body;
    const Account& account = current->account;
    // Text that could not be a username cannot name an account either, so it is refused without a
    // look-up.
    if (!StringUtils::IsValidUsername(name)) {
        return ApiResponse::failure("INVALID_REFERRAL");
    }
    if (account.invitedBy && !account.invitedBy->empty()) {
        return ApiResponse::failure("REFERRAL_ALREADY_SET");
    }
    // Catches the player's own name before the look-up, whatever its letter case: "Robin_7"
    // sending "robin_7" is refused here. The id comparison further down covers a look-up that
    // still leads back to the same account.
    if (account.username && AsciiText::equalsIgnoreCase(*account.username, name)) {
        return ApiResponse::failure("SELF_REFERRAL_ERROR");
    }
    const auto referrer = m_services.accounts.byUsername(name);
    if (!referrer) {
        return ApiResponse::failure("INVALID_REFERRAL_REQUESTED");
    }
    if (referrer->id == account.id) {
        return ApiResponse::failure("SELF_REFERRAL_ERROR");
    }
    m_services.accounts.setReferral(account.id, *referrer);
    UserResponse response;
    response.Succeeded = true;
    response.User = m_services.accounts.toUser(*m_services.accounts.byId(account.id));
    tx.commit();
    return ApiResponse::of(response);
}

ApiResponse UserApi::refreshConnectedGames(const ApiRequest& request) {
    Database::Transaction tx = m_services.db.begin();
    const auto current = CurrentSession::find(m_services, request);
    if (!current) {
        return notSignedIn();
    }
    UserRefreshGamesResponse response;
    response.Succeeded = true;
    // Nothing is written after the session look-up, so its copy of the account is still current
    // and needs no second read.
    const User user = m_services.accounts.toUser(current->account);
    response.GamePoints = user.GamePoints;
    response.ConnectedGames = user.ConnectedGameIDs;
    tx.commit();
    return ApiResponse::of(response);
}

ApiResponse UserApi::registerPoints(const ApiRequest& request, bool isSync) {
    // The body is parsed before the transaction opens, which keeps that work out of it, but a bad
    // body is reported only after the session check.
    const auto points = parse<PointsSyncDTO>(request.body);
    Database::Transaction tx = m_services.db.begin();
    const auto current = CurrentSession::find(m_services, request);
    if (!current) {
        return notSignedIn();
    }
    if (!points) {
        return ApiResponse::failure("INVALID_REQUEST", kBadRequest);
    }
    // The time is read once, so the ledger judges the whole request, a batch included, by one
    // moment.
    const engine::DateTime now = m_services.clock.now();
    const PointsLedger::Outcome outcome =
        isSync ? m_services.ledger.syncBatch(current->account, *points, now)
               : m_services.ledger.registerPoints(current->account, *points, now);
    if (outcome.error) {
        tx.commit(); // a due energy refill found on the way stays applied
        return ApiResponse::failure(*outcome.error);
    }
    UserResponse response;
    response.Succeeded = true;
    response.User = m_services.accounts.toUser(*m_services.accounts.byId(current->account.id));
    response.GameUserData = outcome.gameData;
    tx.commit();
    return ApiResponse::of(response);
}

ApiResponse UserApi::deleteAccount(const ApiRequest& request) {
    const auto data = parse<DeleteAccountDTO>(request.body);
    Database::Transaction tx = m_services.db.begin();
    const auto current = CurrentSession::find(m_services, request);
    if (!current) {
        return notSignedIn();
    }
    if (!data) {
        return ApiResponse::failure("INVALID_REQUEST", kBadRequest);
    }
    // The email only confirms the deletion; it does not choose the account. A missing email gets
    // the same answer as a wrong one, and the account removed is the session's own.
    if (!data->UserEmail || !AsciiText::equalsIgnoreCase(*data->UserEmail, current->account.email)) {
        return ApiResponse::failure("INCORRECT_ACCOUNT");
    }
    m_services.accounts.remove(current->account.id);
    tx.commit();
    // Logged after the commit, so a deletion that failed to commit leaves no such line; the text
    // doesn't say which account it was.
    engine::Log::debug("an account was deleted");
    UserResponse response;
    response.Succeeded = true;
    ApiResponse answer = ApiResponse::of(response);
    answer.cookie = ApiResponse::Cookie::Clear;
    return answer;
}

} // namespace pirrowick::server
