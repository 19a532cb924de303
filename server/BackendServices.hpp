#pragma once

#include "server/AccountCodes.hpp"
#include "server/AccountStore.hpp"
#include "server/CatalogueStore.hpp"
#include "server/Database.hpp"
#include "server/DevelopmentProviderToken.hpp"
#include "server/PasswordHasher.hpp"
#include "server/PointsLedger.hpp"
#include "server/ServerClock.hpp"
#include "server/ServerSettings.hpp"
#include "server/SessionStore.hpp"
#include "server/WithdrawDesk.hpp"

#include <string>

namespace pirrowick::server {

/// Everything the endpoint handlers share: the store and its parts, the password hasher, the
/// development token check, the clock and the settings. Made once by `BackendServer`.
struct BackendServices {
    BackendServices(const ServerSettings& settings, ServerClock& clock, const std::string& passPhrase)
        : settings(settings), clock(clock), db(settings.databaseFile), accounts(db), catalogue(db),
          sessions(db, settings.sessionLifetime),
          codes(db,
                AccountCodes::Rules{settings.codeRequestWait, settings.codeLifetime, settings.codeAttempts}),
          ledger(db, accounts, catalogue, settings.doubleBonusEvery),
          withdraws(db, accounts, catalogue,
                    WithdrawDesk::Rules{settings.minimumWithdrawPoints, settings.developmentMode
                                                                            ? settings.withdrawSettleAfter
                                                                            : std::chrono::seconds(0)}),
          hasher(settings.passwordHashLog2N),
          devTokens(DevelopmentProviderToken::keyFromPassPhrase(passPhrase)) {}

    const ServerSettings& settings;
    ServerClock& clock;
    Database db;
    AccountStore accounts;
    CatalogueStore catalogue;
    SessionStore sessions;
    AccountCodes codes;
    PointsLedger ledger;
    WithdrawDesk withdraws;
    PasswordHasher hasher;
    DevelopmentProviderToken devTokens;
    /// "https://host:port/", once the server listens (for the links written to the log).
    std::string publicBaseUrl;
};

} // namespace pirrowick::server
