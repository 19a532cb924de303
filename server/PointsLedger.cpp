/*
 * Decides how many points a device's claim is worth and books them. Both public methods only
 * choose a kind and hand over to take(), which validates the claim, looks for an earlier row with
 * the same sync id, cuts the amounts to the game's caps, and then records the batch before
 * updating progress and balance. The batch row keeps the capped amounts, and later repeats are
 * measured against them. Refusals return before that row is written, though the later ones come
 * after the game has been connected to the account.
 */
#include "server/PointsLedger.hpp"

#include "platform/Log.hpp"
#include "platform/types/Guid.hpp"
#include "server/AccountStore.hpp"
#include "server/AsciiText.hpp"
#include "server/CatalogueStore.hpp"
#include "server/Database.hpp"

#include <algorithm>

namespace pirrowick::server {
namespace {

constexpr std::int64_t kSurveyPerUpdateMultiplier = 20;
constexpr std::int64_t kSurveyOfflineMultiplier = 20;
constexpr std::int64_t kSurveyPendingMultiplier = 10;

// Indexed by the numeric value of Kind, so the names must stay in the enum's order. They are also
// stored in the `kind` column.
const char* kindName(int kind) {
    static const char* const kNames[] = {"registration", "guest", "pending"};
    return kNames[kind];
}

} // namespace

PointsLedger::Outcome PointsLedger::registerPoints(const Account& account, const PointsSyncDTO& points,
                                                   engine::DateTime now) {
    return take(account, points, Kind::Registration, now);
}

PointsLedger::Outcome PointsLedger::syncBatch(const Account& account, const PointsSyncDTO& batch,
                                              engine::DateTime now) {
    return take(account, batch, batch.IsSyncingGuestPoints ? Kind::Guest : Kind::Pending, now);
}

PointsLedger::Outcome PointsLedger::take(const Account& account, const PointsSyncDTO& in, Kind kind,
                                         engine::DateTime now) {
    const auto guid = in.SyncGUID ? engine::Guid::tryParse(*in.SyncGUID) : std::nullopt;
    // The sum is widened to 64 bits so that two large values cannot overflow.
    if (!guid || in.Points < 0 || in.SurveyPoints < 0 ||
        static_cast<std::int64_t>(in.Points) + in.SurveyPoints == 0) {
        return {"INVALID_POINTS", {}};
    }
    if (!in.UserEmail || !AsciiText::equalsIgnoreCase(*in.UserEmail, account.email)) {
        return {"INCORRECT_ACCOUNT", {}};
    }
    const auto gameId = m_catalogue.findGame(in.GameId.value_or(""));
    const auto settings = gameId ? m_catalogue.settings(*gameId) : std::nullopt;
    if (!gameId || !settings) {
        return {"INVALID_GAME", {}};
    }
    // The key is written from the parsed value, not the device's text, so different spellings that
    // parse alike find the same row.
    const std::string syncGuid = guid->toString();

    // What this batch has already brought, if it was taken before.
    Statement seen = m_db.prepare(
        "SELECT user_id, points, survey_points, credited FROM point_batches WHERE sync_guid = ?1");
    seen.bind(1, syncGuid);
    const bool taken = seen.step();
    // A known id ends here if it belongs to another account or comes as a registration. Guest and
    // pending batches of the same account go on, since they may have grown.
    if (taken && (seen.integer(0) != account.id || kind == Kind::Registration)) {
        return {"ALREADY_SYNCED", {}};
    }
    // Skipped for a batch already taken: taking it gave the account a history, which would
    // otherwise block the batch's own growth.
    if (kind == Kind::Guest && !taken && m_accounts.hasEarningHistory(account.id)) {
        return {"NOT_NEW_ACCOUNT", {}};
    }

    std::int64_t pointsCap = settings->MaxPointsPerUpdate;
    std::int64_t surveyCap = pointsCap * kSurveyPerUpdateMultiplier;
    if (kind == Kind::Guest) {
        pointsCap = settings->MaxOfflinePoints;
        surveyCap = pointsCap * kSurveyOfflineMultiplier;
    } else if (kind == Kind::Pending) {
        pointsCap = settings->MaxPendingPoints;
        surveyCap = pointsCap * kSurveyPendingMultiplier;
    }
    // A negative cap counts as 0. With MaxPendingPoints at 100000, a pending batch keeps at most
    // 100000 ordinary and 1000000 survey points.
    const std::int64_t points = std::min<std::int64_t>(in.Points, std::max<std::int64_t>(pointsCap, 0));
    const std::int64_t survey = std::min<std::int64_t>(in.SurveyPoints, std::max<std::int64_t>(surveyCap, 0));
    if (points < in.Points || survey < in.SurveyPoints) {
        engine::Log::warning(std::string("points ") + kindName(static_cast<int>(kind)) +
                             " above the cap was cut");
    }

    if (m_accounts.connectGame(account.id, *gameId, now) > 0) {
        engine::Log::debug("points for a game not signed in from yet: " + *gameId);
    }
    GameProgress progress = m_accounts.progress(account.id, *gameId, now);

    std::int64_t credit = 0;
    bool doubled = false;
    if (taken) {
        // Compares capped totals with capped totals, so a batch already cut at its caps gains
        // nothing by growing further. If 300 points were taken before and 450 arrive now, 150 are
        // credited.
        const std::int64_t before = seen.integer(1) + seen.integer(2);
        if (points + survey <= before) {
            return {"ALREADY_SYNCED", {}};
        }
        credit = points + survey - before;
        // The amounts are replaced by the new totals while `credited` accumulates, so the next
        // growth is measured from here.
        m_db.prepare("UPDATE point_batches SET points = ?1, survey_points = ?2, credited = credited + ?3, "
                     "updated_at = ?4 WHERE sync_guid = ?5")
            .bind(1, points)
            .bind(2, survey)
            .bind(3, credit)
            .bind(4, now.ticks())
            .bind(5, syncGuid)
            .run();
    } else {
        if (kind == Kind::Registration && progress.energy <= 0) {
            return {"NO_ENERGY", progress.toGameUserData()};
        }
        credit = points + survey;
        const std::int32_t nextHeight = progress.pointsHeight + 1;
        const bool fromAd = points > 0 && in.AdsProvider && !in.AdsProvider->empty();
        // Testing for a positive setting first also keeps the modulo from dividing by zero. With a
        // bonus every 5 and a counter at 9, the next is 10: 120 ordinary and 30 survey points
        // credit 270, as survey points are not doubled.
        if (kind == Kind::Registration && fromAd && m_doubleBonusEvery > 0 &&
            nextHeight % m_doubleBonusEvery == 0) {
            credit += points;
            doubled = true;
        }
        m_db.prepare("INSERT INTO point_batches (sync_guid, user_id, game_id, kind, points, survey_points, "
                     "credited, "
                     "created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?8)")
            .bind(1, syncGuid)
            .bind(2, account.id)
            .bind(3, *gameId)
            .bind(4, kindName(static_cast<int>(kind)))
            .bind(5, points)
            .bind(6, survey)
            .bind(7, credit)
            .bind(8, now.ticks())
            .run();
        if (kind == Kind::Registration && fromAd) {
            m_accounts.countAdWatched(account.id, now);
        }
    }

    if (in.PointsHeight != progress.pointsHeight + 1) {
        engine::Log::debug("points counter from the device is " + std::to_string(in.PointsHeight) +
                           ", the back-end's next is " + std::to_string(progress.pointsHeight + 1));
    }
    // The growth of a known batch passes here too and raises the counter again.
    progress.pointsHeight += 1;
    if (kind == Kind::Registration) {
        progress.energy = std::max(0, progress.energy - 1);
    } else if (kind == Kind::Pending) {
        // The device can lower the energy but not raise it: with 12 stored, 7 gives 7, 15 leaves
        // 12, and -3 gives 0.
        progress.energy = std::clamp(std::min(progress.energy, in.EnergyToSync), 0, AccountStore::kMaxEnergy);
    }
    m_accounts.saveProgress(account.id, *gameId, progress);
    m_accounts.addPoints(account.id, credit);
    return {std::nullopt, progress.toGameUserData(doubled)};
}

} // namespace pirrowick::server
