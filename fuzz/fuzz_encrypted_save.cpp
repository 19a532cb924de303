// EncryptedSave: the values the game reads back from the preferences at every start, through both
// families (plain and secure) and every type it stores, and the stores that sit on them. The first
// byte picks how the rest is stored (bit 0: as it is, a damaged or foreign value, or enciphered with
// the run's pass phrase, a value the game wrote or a damaged block that still unpads), whether the
// stores read it too (bit 1), and which type the store itself reads it as (bits 4 to 7).

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accounts/AccountManager.hpp"
#include "backend/EncryptedSave.hpp"
#include "backend/StringCipher.hpp"
#include "economy/GameSettings.hpp"
#include "economy/PointsSyncDTO.hpp"
#include "economy/User.hpp"
#include "notifications/GameNotificationManager.hpp"
#include "notifications/NotificationsDataDTO.hpp"
#include "platform/prefs/MemoryPreferences.hpp"
#include "platform/types/Json.hpp"
#include "support/FuzzSupport.hpp"

namespace {

using namespace pirrowick;
using engine::DateTime;
using engine::Decimal;

engine::MemoryPreferences& preferences() {
    static engine::MemoryPreferences prefs;
    return prefs;
}

constexpr std::string_view kKey = "fuzzed";

template <class T>
void fetchBoth() {
    (void)EncryptedSave::secureFetch<T>(kKey);
    (void)EncryptedSave::Fetch<T>(kKey);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        fuzz::silenceLog();
        StringCipher::setPassPhrase(fuzz::kPassPhrase);
        EncryptedSave::bind(&preferences());
        return true;
    }();
    (void)ready;
    if (size == 0) {
        return 0;
    }
    const std::uint8_t mode = data[0];
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string stored = (mode & 1) != 0 ? StringCipher::Encrypt(rest, StringCipher::passPhrase()) : rest;
    preferences().deleteAll();
    preferences().setString(kKey, stored);

    // One type of the store's table a run (picked by the input), through both families: each
    // secure read deciphers anew, and the key derivation is the slow part.
    switch ((mode >> 4) % 12) {
    case 0: fetchBoth<std::optional<User>>(); break;
    case 1: fetchBoth<std::optional<GameUserData>>(); break;
    case 2: fetchBoth<std::optional<PointsSyncDTO>>(); break;
    case 3: fetchBoth<DateTime>(); break;
    case 4: fetchBoth<bool>(); break;
    case 5: fetchBoth<std::optional<GameSettings>>(); break;
    case 6: fetchBoth<int>(); break;
    case 7: fetchBoth<Decimal>(); break;
    case 8: fetchBoth<std::optional<NotificationsDataDTO>>(); break;
    case 9: fetchBoth<std::optional<std::string>>(); break;
    case 10: fetchBoth<std::optional<std::vector<engine::JsonValue>>>(); break;
    default: fetchBoth<std::optional<std::map<std::string, std::vector<std::uint8_t>>>>(); break;
    }

    // The stores that read them, each from its own key (the value under all of them at once).
    if ((mode & 2) != 0) {
        for (const char* key : {AccountManager::kSavedAccountKey, AccountManager::kLocalGameDataKey,
                                AccountManager::kLocalPointsKey, AccountManager::kPendingPointsKey,
                                AccountManager::kHasSeenIntroMenuKey, AccountManager::kCanShowBonusPopInKey,
                                AccountManager::kLastPopInBonusShownKey, AccountManager::kDoubleBonusGuestKey,
                                GameSettings::kStoreKey, GameNotificationManager::kStoreKey}) {
            preferences().setString(key, stored);
        }
        AccountManager::resetRunState();
        GameSettings::resetRunState();
        GameNotificationManager::resetRunState();
        (void)AccountManager::GetAccount();
        (void)AccountManager::isGuest();
        (void)AccountManager::GetEnergy();
        (void)AccountManager::HasEnergy();
        (void)AccountManager::GetEnergySecondsToRecharge();
        (void)AccountManager::GetLocalPoints();
        (void)AccountManager::GetPendingPoints();
        (void)AccountManager::HasSeenIntroMenu();
        (void)AccountManager::CanShowBonusPopIn();
        (void)AccountManager::HasSeenBonusPopInToday();
        (void)AccountManager::CanGetDoubleBonusScreenAsGuest();
        (void)AccountManager::UpdateLocalPoints(1, (mode & 4) != 0);
        (void)AccountManager::UpdatePendingPoints(1, (mode & 8) != 0);
        (void)GameSettings::GetSaved();
        (void)GameSettings::getSavedVersion();
        GameSettings::InitializeWithDefaults();
        (void)GameNotificationManager::GetNotificationsVersion();
        GameNotificationManager::InitWithoutUpdate();
        (void)GameNotificationManager::GetDisplayNotifications();
        (void)GameNotificationManager::GetImportantNotifications();
        (void)GameNotificationManager::GetNewNotificationCount();
        GameNotificationManager::MarkAllNotificationsAsSeen();
    }
    return 0;
}
