/*
 * Reads and writes the player's account, energy, point batches and menu flags through
 * EncryptedSave, with nothing cached between calls except one in-memory sign-in flag. Energy
 * operations load a whole record, change a copy and save it back; that record is the account's
 * game data when a readable account exists and the guest's own record otherwise. Point batches
 * follow the same load, cap and save path under two separate keys. RemoveAccount ties the two
 * modes together by handing the account's game data to the guest before it deletes the account.
 */
#include "accounts/AccountManager.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

#include "backend/EncryptedSave.hpp"
#include "backend/ZentaGamesConstants.hpp"
#include "economy/GameSettings.hpp"
#include "economy/TimeUtils.hpp"
#include "platform/Log.hpp"
#include "platform/types/Guid.hpp"

namespace pirrowick {

namespace {

using engine::DateTime;

constexpr int kDayMinutes = 1440;
// Far enough back that an armed screen passes the one-day test on the next query, yet still a year
// of 1000 or later, so it reads as stored.
constexpr int kDoubleBonusArmYears = 10;
constexpr int kNeverStoredYearBelow = 1000;

// Lives in memory, so it starts false in each process even when an account is stored. It returns a
// reference so that callers can assign through it.
bool& hasActiveSignIn() {
    static bool value = false;
    return value;
}

// A secure value, or nothing when it is absent or unreadable (the store logs an unreadable one).
template <class T>
std::optional<T> fetchSecure(const char* key) {
    return EncryptedSave::secureFetch<std::optional<T>>(key);
}

// A stored time, or the never-stored date when absent or unreadable.
DateTime fetchSecureTime(const char* key) { return EncryptedSave::secureFetch<DateTime>(key); }

// A plain bool, or `absent` when none is stored (a stored false must not read as absent).
bool fetchPlainBool(const char* key, bool absent) {
    return EncryptedSave::hasKey(key) ? EncryptedSave::Fetch<bool>(key) : absent;
}

// The current settings, or the built-in defaults before the first settings have arrived.
GameSettings currentSettings() {
    const std::shared_ptr<GameSettings> settings = GameSettings::Instance();
    return settings ? *settings : GameSettings();
}

// `value` + `add`, limited to `cap`; below 0 becomes 0. Reports whether the cap was reached.
bool addCapped(std::int32_t& value, int add, std::int64_t cap) {
    // The sum is taken in 64 bits so that two large int values cannot wrap. With value 90, add 20
    // and cap 100 the sum is 110, so 100 is kept, the other 10 are dropped and the result is true.
    // Landing exactly on the cap also returns true. With value 5 and add -8 the sum is -3, so 0 is
    // kept and the result is false.
    const std::int64_t sum = static_cast<std::int64_t>(value) + add;
    if (sum >= cap) {
        value = static_cast<std::int32_t>(std::clamp<std::int64_t>(cap, 0, INT32_MAX));
        return true;
    }
    value = static_cast<std::int32_t>(std::max<std::int64_t>(sum, 0));
    return false;
}

// The same moment `years` calendar years earlier (29 February becomes 28 February).
DateTime yearsBefore(const DateTime& t, int years) {
    // The year is held at 1 or above, the lowest a calendar date can have. For 29 February 2024
    // and 10 years, 2014 is no leap year, so the day must change or the date would not exist.
    const int year = std::max(1, t.year() - years);
    int day = t.day();
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (t.month() == 2 && day == 29 && !leap) {
        day = 28;
    }
    return DateTime::fromParts(year, t.month(), day, t.hour(), t.minute(), t.second(), t.fractionTicks());
}

} // namespace

// --- Account ---------------------------------------------------------------------------------------

bool AccountManager::hasLocalAccountData() { return EncryptedSave::hasKey(kSavedAccountKey); }

// Tests the key, not the content: with an unreadable account this is false while GetAccount
// returns nothing.
bool AccountManager::isGuest() { return !hasLocalAccountData(); }

bool AccountManager::HasActiveSessionSignIn() { return hasActiveSignIn(); }

std::optional<User> AccountManager::GetAccount() {
    if (!hasLocalAccountData()) {
        return std::nullopt;
    }
    return fetchSecure<User>(kSavedAccountKey);
}

// A readable account is never overwritten here, so switching accounts needs RemoveAccount first.
// In that case the new user and its game data are dropped and the sign-in flag stays as it was.
void AccountManager::SetAccount(std::optional<User> newUser, std::string_view usedProvider,
                                std::optional<GameUserData> gameData) {
    if (!newUser) {
        return;
    }
    if (hasLocalAccountData()) {
        if (GetAccount()) {
            return;
        }
        // An account that can no longer be read would block every later sign-in.
        engine::Log::warning("AccountManager: replacing a stored account that cannot be read");
    }
    newUser->currentLoginProvider = std::string(usedProvider);
    if (gameData) {
        newUser->gameData = std::move(gameData);
    }
    EncryptedSave::secureSave(kSavedAccountKey, newUser);
    hasActiveSignIn() = true;
}

void AccountManager::UpdateAccount(std::optional<User> returningUser, std::optional<GameUserData> gameData) {
    if (!returningUser) {
        return;
    }
    const std::optional<User> stored = GetAccount();
    // Email is optional, and two absent emails compare equal, so they count as the same account.
    if (!stored || stored->Email != returningUser->Email) {
        return;
    }
    returningUser->currentLoginProvider = stored->currentLoginProvider;
    // Whatever game data returningUser itself carried is replaced, either by the argument or by
    // the stored data.
    returningUser->gameData = gameData ? std::move(gameData) : stored->gameData;
    EncryptedSave::secureSave(kSavedAccountKey, returningUser);
    hasActiveSignIn() = true;
}

void AccountManager::RemoveAccount() {
    // Must run before the account key is deleted, since the game data lives inside the account
    // record. When the account cannot be read, the guest's earlier record stays as it is.
    if (const std::optional<User> account = GetAccount()) {
        EncryptedSave::secureSave(kLocalGameDataKey, account->gameData);
    }
    EncryptedSave::deleteKey(kSavedAccountKey);
    // The pending batch carries the account's email, and GetPendingPoints returns a stored batch
    // without comparing emails, so a batch left here would pass to the next account. The
    // intro-menu flag and the double-bonus time are kept.
    EncryptedSave::deleteKey(kPendingPointsKey);
    EncryptedSave::deleteKey(kLocalPointsKey);
    ClearBonusPopInState();
    hasActiveSignIn() = false;
}

// --- Energy ----------------------------------------------------------------------------------------

GameUserData AccountManager::freshGameData() {
    // Builds the data without storing it. Until something is saved, each read gives full energy
    // and a recharge time counted anew from now.
    GameUserData data;
    data.EnergyCount = ZentaGamesConstants::MAX_ENERGY;
    data.RechargeTimestamp = TimeUtils::GetCurrentTime() + std::chrono::hours(ZentaGamesConstants::ENERGY_RECHARGE_HOURS);
    return data;
}

// An unreadable account counts as none here, so play continues on the guest's record. A stored
// record is returned as it is, even after its RechargeTimestamp has passed; calling UpdateEnergy
// with no data is what refills it.
GameUserData AccountManager::currentGameData() {
    if (const std::optional<User> account = GetAccount()) {
        // An account stored without game data plays with full energy, as a new guest does.
        return account->gameData ? *account->gameData : freshGameData();
    }
    if (std::optional<GameUserData> guest = fetchSecure<GameUserData>(kLocalGameDataKey)) {
        return *guest;
    }
    return freshGameData();
}

int AccountManager::GetEnergy() { return currentGameData().EnergyCount; }

bool AccountManager::HasEnergy() { return GetEnergy() > 0; }

int AccountManager::GetEnergySecondsToRecharge() { return TimeUtils::secondsUntil(currentGameData().RechargeTimestamp); }

void AccountManager::UseEnergy() {
    GameUserData data = currentGameData();
    if (data.EnergyCount > 0) {
        --data.EnergyCount;
    }
    // Saved even when the count was already 0. For a player with nothing stored, this first save
    // also fixes the recharge time, which later uses leave unchanged.
    UpdateEnergy(data);
}

void AccountManager::UpdateEnergy(std::optional<GameUserData> updatedData) {
    GameUserData data = updatedData ? *updatedData : freshGameData();
    if (std::optional<User> account = GetAccount()) {
        if (account->gameData) {
            // The caller's copy may hold another PointsHeight, and fresh data holds the default,
            // so the stored one wins. A guest's PointsHeight is taken from the data passed in.
            data.PointsHeight = account->gameData->PointsHeight;
        }
        account->gameData = data;
        EncryptedSave::secureSave(kSavedAccountKey, account);
        return;
    }
    EncryptedSave::secureSave(kLocalGameDataKey, std::optional<GameUserData>(data));
}

// --- Points ----------------------------------------------------------------------------------------

PointsSyncDTO AccountManager::GetLocalPoints() {
    if (std::optional<PointsSyncDTO> stored = fetchSecure<PointsSyncDTO>(kLocalPointsKey)) {
        return *stored;
    }
    // Each call makes a new SyncGUID until UpdateLocalPoints saves the batch; from then on the id
    // stays the same until the batch is deleted.
    PointsSyncDTO fresh;
    fresh.SyncGUID = engine::Guid::newGuid().toString();
    fresh.IsSyncingGuestPoints = true;
    fresh.GameId = std::string(ZentaGamesConstants::GAME_ID);
    return fresh;
}

bool AccountManager::UpdateLocalPoints(int points, bool isSurvey) {
    PointsSyncDTO r = GetLocalPoints();
    // Held in 64 bits so that the survey multiplication below is not done in int. Points and
    // SurveyPoints are capped separately: with a limit of 500, Points stop at 500 and SurveyPoints
    // at 20 times that, 10000.
    const std::int64_t maxOffline = currentSettings().MAX_OFFLINE_POINTS;
    const bool capped = isSurvey ? addCapped(r.SurveyPoints, points,
                                             maxOffline * ZentaGamesConstants::MAX_SURVEY_OFFLINE_POINTS_MULTIPLIER)
                                 : addCapped(r.Points, points, maxOffline);
    EncryptedSave::secureSave(kLocalPointsKey, std::optional<PointsSyncDTO>(r));
    return capped;
}

void AccountManager::DeleteLocalPoints() { EncryptedSave::deleteKey(kLocalPointsKey); }

PointsSyncDTO AccountManager::GetPendingPoints() {
    const std::optional<User> account = GetAccount();
    // Without an email there is nobody to credit, so the result is a blank batch with no SyncGUID,
    // and a stored batch is not looked at.
    if (!account || !account->Email || account->Email->empty()) {
        return PointsSyncDTO{};
    }
    if (std::optional<PointsSyncDTO> stored = fetchSecure<PointsSyncDTO>(kPendingPointsKey)) {
        return *stored;
    }
    PointsSyncDTO fresh;
    fresh.SyncGUID = engine::Guid::newGuid().toString();
    fresh.UserEmail = account->Email;
    return fresh;
}

bool AccountManager::UpdatePendingPoints(int points, bool isSurvey) {
    // Unlike the guest batch, this one cannot be reduced: zero and negative amounts return false
    // and store nothing.
    if (points <= 0 || isGuest()) {
        return false;
    }
    PointsSyncDTO r = GetPendingPoints();
    const std::int64_t maxPending = currentSettings().MAX_PENDING_POINTS;
    const bool capped = isSurvey ? addCapped(r.SurveyPoints, points,
                                             maxPending * ZentaGamesConstants::MAX_SURVEY_PENDING_POINTS_MULTIPLIER)
                                 : addCapped(r.Points, points, maxPending);
    EncryptedSave::secureSave(kPendingPointsKey, std::optional<PointsSyncDTO>(r));
    return capped;
}

void AccountManager::DeletePendingPoints() { EncryptedSave::deleteKey(kPendingPointsKey); }

// --- Flags -----------------------------------------------------------------------------------------

void AccountManager::SetSeenIntroMenu() { EncryptedSave::Save(kHasSeenIntroMenuKey, true); }

bool AccountManager::HasSeenIntroMenu() { return fetchPlainBool(kHasSeenIntroMenuKey, false); }

void AccountManager::SetDontShowBonusPopInAgain() { EncryptedSave::Save(kCanShowBonusPopInKey, false); }

// The key holds the permission, not the refusal, so an absent value has to read as true.
bool AccountManager::CanShowBonusPopIn() { return fetchPlainBool(kCanShowBonusPopInKey, true); }

void AccountManager::SetBonusPopInShownDate() {
    EncryptedSave::secureSave(kLastPopInBonusShownKey, TimeUtils::GetCurrentTime());
}

bool AccountManager::HasSeenBonusPopInToday() {
    // A rolling 24 hours, not a calendar day: a pop-in shown at 23:50 still counts at 00:10. When
    // no time is stored, the never-stored date lies far in the past and the answer is false.
    return !TimeUtils::isMinutesAgo(fetchSecureTime(kLastPopInBonusShownKey), kDayMinutes);
}

void AccountManager::ClearBonusPopInState() {
    EncryptedSave::deleteKey(kCanShowBonusPopInKey);
    EncryptedSave::deleteKey(kLastPopInBonusShownKey);
}

// A query with a side effect: the first one writes a time ten years back and answers false. The
// next finds a stored year that is more than 1440 minutes ago and answers true, until
// MarkDoubleBonusScreenAsGuestSeen replaces it with the current time.
bool AccountManager::CanGetDoubleBonusScreenAsGuest() {
    if (!isGuest()) {
        return false;
    }
    const DateTime seen = fetchSecureTime(kDoubleBonusGuestKey);
    if (seen.year() >= kNeverStoredYearBelow) {
        return TimeUtils::isMinutesAgo(seen, kDayMinutes);
    }
    // First query: arm the screen for every later query.
    EncryptedSave::secureSave(kDoubleBonusGuestKey, yearsBefore(TimeUtils::GetCurrentTime(), kDoubleBonusArmYears));
    return false;
}

void AccountManager::MarkDoubleBonusScreenAsGuestSeen() {
    if (isGuest()) {
        EncryptedSave::secureSave(kDoubleBonusGuestKey, TimeUtils::GetCurrentTime());
    }
}

void AccountManager::resetRunState() { hasActiveSignIn() = false; }

} // namespace pirrowick
