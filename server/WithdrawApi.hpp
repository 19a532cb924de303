#pragma once

#include "server/ApiRequest.hpp"
#include "server/ApiResponse.hpp"

namespace pirrowick::server {

class ApiRouter;
struct BackendServices;

/// The withdraw service ("api/withdraw/..."), for the session's account (a missing session answers
/// the call's failure form with "USER_NOT_SIGNED_IN", HTTP 401). Rules: see `WithdrawDesk`.
class WithdrawApi final {
public:
    explicit WithdrawApi(BackendServices& services) : m_services(services) {}

    void addRoutes(ApiRouter& router);

    ApiResponse requestWithdraw(const ApiRequest& request);
    ApiResponse priceQuotes(const ApiRequest& request);
    ApiResponse pendingWithdraw(const ApiRequest& request);
    ApiResponse history(const ApiRequest& request, bool withList);

private:
    BackendServices& m_services;
};

} // namespace pirrowick::server
