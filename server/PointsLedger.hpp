#pragma once

#include "economy/GameUserData.hpp"
#include "economy/PointsSyncDTO.hpp"
#include "platform/types/DateTime.hpp"
#include "server/Account.hpp"

#include <optional>
#include <string>

namespace pirrowick::server {

class AccountStore;
class CatalogueStore;
class Database;

/// Turns points registrations and kept batches into balance, under the game's settings:
///
/// - Idempotence: every registration and batch is taken once per `SyncGUID`. A repeat answers
///   "ALREADY_SYNCED" and changes nothing, except that a kept batch which has grown since it was
///   taken (the device added awards to it after an answer that never arrived) is credited with the
///   growth only.
/// - Energy: a registration spends one unit of the game's energy ("NO_ENERGY" at 0); a due refill
///   (its time reached) sets it to 20 again with the next refill 6 hours on. A pending batch brings
///   the device's energy down to what the device has left; a guest batch leaves it alone.
/// - Counter: each taken registration or batch raises the game's `PointsHeight` by one. The value a
///   device sends is only compared (a device that missed an answer sends an old one); it refuses
///   nothing, since overlapping registrations legitimately send the same value.
/// - Caps: a registration carries at most `MaxPointsPerUpdate` ordinary points (20 times that for
///   survey points), a guest batch at most `MaxOfflinePoints` (20 times for surveys), a pending batch
///   at most `MaxPendingPoints` (10 times for surveys); beyond that is cut.
/// - Double bonus: an ad registration (ordinary points with an ad network named) whose new counter is
///   a multiple of `doubleBonusEvery` pays twice its points, and says so in `Bonus2XCollected`.
/// - Guest points go only to a new account, one that has never taken points nor cashed out
///   ("NOT_NEW_ACCOUNT").
///
/// Other refusals: "INCORRECT_ACCOUNT" (the batch names another account's email), "INVALID_POINTS"
/// (negative or no points, a missing or malformed `SyncGUID`), "INVALID_GAME" (an unknown `GameId`).
/// Runs inside the caller's transaction.
class PointsLedger final {
public:
    struct Outcome {
        /// Empty when the points were taken.
        std::optional<std::string> error;
        GameUserData gameData;
    };

    PointsLedger(Database& db, AccountStore& accounts, CatalogueStore& catalogue, int doubleBonusEvery)
        : m_db(db), m_accounts(accounts), m_catalogue(catalogue), m_doubleBonusEvery(doubleBonusEvery) {}

    Outcome registerPoints(const Account& account, const PointsSyncDTO& points, engine::DateTime now);
    Outcome syncBatch(const Account& account, const PointsSyncDTO& batch, engine::DateTime now);

private:
    enum class Kind { Registration, Guest, Pending };

    Outcome take(const Account& account, const PointsSyncDTO& points, Kind kind, engine::DateTime now);

    Database& m_db;
    AccountStore& m_accounts;
    CatalogueStore& m_catalogue;
    int m_doubleBonusEvery;
};

} // namespace pirrowick::server
