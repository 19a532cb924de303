/*
 * Connects the cash-out routes to the withdraw service. Each handler opens a transaction, finds
 * the session, calls the service with the account and the current time, commits and answers. The
 * service's response is sent on as it comes, without a look at whether it reports success, so the
 * outcome of a cash-out is decided there and not here.
 */
#include "server/WithdrawApi.hpp"

#include "server/ApiRouter.hpp"
#include "server/BackendServices.hpp"
#include "server/CurrentSession.hpp"

namespace pirrowick::server {
namespace {

constexpr int kBadRequest = 400;
constexpr int kUnauthorized = 401;

} // namespace

void WithdrawApi::addRoutes(ApiRouter& router) {
    router.add("POST", "api/withdraw/requestWithdraw",
               [this](const ApiRequest& r) { return requestWithdraw(r); });
    router.add("GET", "api/withdraw/getWithdrawPriceQuotes",
               [this](const ApiRequest& r) { return priceQuotes(r); });
    router.add("GET", "api/withdraw/getUserPendingWithdraw",
               [this](const ApiRequest& r) { return pendingWithdraw(r); });
    // The two history routes differ only in the `withList` flag passed to the service, so both
    // answer with the same type.
    router.add("GET", "api/withdraw/getWithdrawHistory",
               [this](const ApiRequest& r) { return history(r, true); });
    router.add("GET", "api/withdraw/getWithdrawHistoryCount",
               [this](const ApiRequest& r) { return history(r, false); });
}

ApiResponse WithdrawApi::requestWithdraw(const ApiRequest& request) {
    // Stays empty when the body doesn't parse. The `catch` leaves the answer for later, so a
    // request with neither a session nor a readable body gets 401, not 400.
    std::optional<RequestWithdrawData> data;
    try {
        data = engine::Json::deserialize<RequestWithdrawData>(request.body);
    } catch (const engine::JsonError&) {
    }
    Database::Transaction tx = m_services.db.begin();
    const auto current = CurrentSession::find(m_services, request);
    if (!current) {
        return ApiResponse::failure("USER_NOT_SIGNED_IN", kUnauthorized);
    }
    if (!data) {
        return ApiResponse::failure("INVALID_REQUEST", kBadRequest);
    }
    // The game id comes from the session, not from the request body, so a client cannot name
    // another game here.
    const RequestWithdrawResponse response = m_services.withdraws.request(
        current->account, current->session.gameId, *data, m_services.clock.now());
    // Commits whatever the service answered, a refusal included, so anything it wrote on the way
    // is kept. A refusal in the service must therefore not leave half-made changes behind.
    tx.commit();
    return ApiResponse::of(response);
}

ApiResponse WithdrawApi::priceQuotes(const ApiRequest& request) {
    Database::Transaction tx = m_services.db.begin();
    const auto current = CurrentSession::find(m_services, request);
    if (!current) {
        return ApiResponse::failure("USER_NOT_SIGNED_IN", kUnauthorized);
    }
    const WithdrawPriceResponse response =
        m_services.withdraws.quotes(current->account, current->session.gameId, m_services.clock.now());
    tx.commit();
    return ApiResponse::of(response);
}

ApiResponse WithdrawApi::pendingWithdraw(const ApiRequest& request) {
    Database::Transaction tx = m_services.db.begin();
    const auto current = CurrentSession::find(m_services, request);
    if (!current) {
        return ApiResponse::failure("USER_NOT_SIGNED_IN", kUnauthorized);
    }
    const PendingWithdrawResponse response =
        m_services.withdraws.pending(current->account, m_services.clock.now());
    tx.commit();
    return ApiResponse::of(response);
}

ApiResponse WithdrawApi::history(const ApiRequest& request, bool withList) {
    Database::Transaction tx = m_services.db.begin();
    const auto current = CurrentSession::find(m_services, request);
    if (!current) {
        // Unlike the other handlers, this one keeps its usual response type when there is no
        // session. The total of -1 sets that case apart from a player with no cash-outs, whose
        // count would be 0.
        WithdrawHistoryResponse failed;
        failed.TotalWithdraws = -1;
        return ApiResponse::of(failed, kUnauthorized);
    }
    const WithdrawHistoryResponse response =
        m_services.withdraws.history(current->account, withList, m_services.clock.now());
    tx.commit();
    return ApiResponse::of(response);
}

} // namespace pirrowick::server
