#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "economy/GameUserData.hpp"
#include "economy/PointsSyncDTO.hpp"
#include "economy/User.hpp"

namespace pirrowick {

/// The static store of what the device remembers about the player between runs, apart from puzzle
/// progress: the signed-in account with its per-game data, the guest's per-game data, points waiting
/// for the back-end, and a few one-shot flags and times for menus and bonus screens. It also holds
/// whether a sign-in succeeded during this run. It never talks to the back-end.
///
/// Everything is kept through `EncryptedSave`. A stored value that cannot be read (it does not
/// decipher, or its JSON does not fit its record) is logged and read as absent.
/// "Signed in" below means a readable account is stored. Main thread only.
class AccountManager final {
public:
    AccountManager() = delete;

    // --- Account -------------------------------------------------------------------------------

    /// An account is stored (readable or not).
    static bool hasLocalAccountData();
    /// No account is stored.
    static bool isGuest();
    /// A sign-in or account refresh stored an account during this run.
    static bool HasActiveSessionSignIn();
    /// A fresh copy of the stored account, or nothing for a guest or an unreadable account. Changes
    /// to it persist only through `SetAccount`, `UpdateAccount` or the energy operations.
    static std::optional<User> GetAccount();
    /// Stores `newUser` as the account, signed in with `usedProvider` ("email", "google",
    /// "facebook"), with `gameData` when given. Does nothing when `newUser` is null or a readable
    /// account is already stored (an unreadable one is replaced). Marks the run as signed in.
    static void SetAccount(std::optional<User> newUser, std::string_view usedProvider,
                           std::optional<GameUserData> gameData);
    /// Replaces the stored account by `returningUser` when both have the same `Email` (exact
    /// comparison), keeping the stored login provider, and the stored game data unless `gameData` is
    /// given. Does nothing otherwise. Marks the run as signed in.
    static void UpdateAccount(std::optional<User> returningUser, std::optional<GameUserData> gameData);
    /// Back to guest play: the account's game data becomes the guest's; the account, its pending
    /// and local points and the bonus pop-in state are deleted; the run is no longer signed in.
    static void RemoveAccount();

    // --- Energy (the account's game data when signed in, the guest's otherwise) ---------------

    static int GetEnergy();
    static bool HasEnergy();
    /// Whole seconds until the refill time, or -1 when it is not in the future.
    static int GetEnergySecondsToRecharge();
    /// One unit less (never below 0).
    static void UseEnergy();
    /// Stores `updatedData` as the current game data; null means full energy refilled in
    /// `ENERGY_RECHARGE_HOURS`. Signed in, the stored `PointsHeight` is kept.
    static void UpdateEnergy(std::optional<GameUserData> updatedData);

    // --- Points waiting for the back-end -------------------------------------------------------

    /// The guest batch, or a new empty one (not stored) with a fresh `SyncGUID`.
    static PointsSyncDTO GetLocalPoints();
    /// Adds `points` (negative takes back, never below 0) to the guest batch, capped at
    /// `MAX_OFFLINE_POINTS` (surveys: times 20). True when the cap was reached.
    static bool UpdateLocalPoints(int points, bool isSurvey);
    static void DeleteLocalPoints();
    /// The pending batch of the signed-in account, or a new empty one (not stored).
    static PointsSyncDTO GetPendingPoints();
    /// Adds positive `points` to the pending batch of a signed-in player, capped at
    /// `MAX_PENDING_POINTS` (surveys: times 10). True when the cap was reached.
    static bool UpdatePendingPoints(int points, bool isSurvey);
    static void DeletePendingPoints();

    // --- Flags ---------------------------------------------------------------------------------

    static void SetSeenIntroMenu();
    static bool HasSeenIntroMenu();
    static void SetDontShowBonusPopInAgain();
    static bool CanShowBonusPopIn();
    static void SetBonusPopInShownDate();
    /// The bonus pop-in was shown less than 24 hours ago (exactly 24 hours still counts).
    static bool HasSeenBonusPopInToday();
    static void ClearBonusPopInState();
    /// For a guest: whether the double-bonus screen may show. The first query after installation
    /// arms it and answers false; later queries answer true until it is marked seen, then false for
    /// 24 hours. Always false when signed in.
    static bool CanGetDoubleBonusScreenAsGuest();
    static void MarkDoubleBonusScreenAsGuestSeen();

    /// Forgets the run's state (`hasActiveSignIn`); stored values are left alone. For tests.
    static void resetRunState();

    static constexpr const char* kSavedAccountKey = "saved_account";
    static constexpr const char* kLocalGameDataKey = "local_game_data";
    static constexpr const char* kLocalPointsKey = "localPoints";
    static constexpr const char* kPendingPointsKey = "pendingPoints";
    static constexpr const char* kHasSeenIntroMenuKey = "has_seen_intro_menu";
    static constexpr const char* kCanShowBonusPopInKey = "can_show_bonus_popin";
    static constexpr const char* kLastPopInBonusShownKey = "last_popin_bonus_shown";
    static constexpr const char* kDoubleBonusGuestKey = "double_bonus_guest";

private:
    static GameUserData currentGameData();
    static GameUserData freshGameData();
};

} // namespace pirrowick
