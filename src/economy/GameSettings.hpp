#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "economy/OneShotEvent.hpp"
#include "platform/types/Json.hpp"

namespace pirrowick {

/// The economy and gating values that the back-end controls, and the static store of the current
/// set (`Instance`).
///
/// A new instance holds the built-in defaults. `Initialize` takes the values of a sign-in or
/// configuration answer, keeps them enciphered under "gameSettings" when their `Version` is newer
/// than the stored one, makes the result current and then raises the two one-shot events. Values
/// with the same or a lower version are ignored; stored settings are never replaced by defaults.
/// Main thread only.
class GameSettings final {
public:
    using Handler = std::function<void()>;
    using Token = OneShotEvent::Token;

    /// Ad-network numbers for the ad waterfall, first = highest priority; null or empty keeps the
    /// mediation package's own order.
    std::optional<std::vector<std::int32_t>> Mediation;
    /// Maintenance switch: no points from ads and surveys, the maintenance popup shows.
    bool IsDisabled = false;
    /// Points per US dollar of ad revenue.
    engine::Decimal PointsExchangeRateUSD = engine::Decimal(1000000);
    /// eCPM (US dollars per 1000 impressions) for interstitials and for unlearnt networks.
    engine::Decimal DEFAULT_eCPM = engine::Decimal::parse("0.5");
    /// eCPM for rewarded videos served by Pangle.
    engine::Decimal PangleDefaultECPM = engine::Decimal::parse("1.0");
    /// A reported eCPM above this is not learnt.
    engine::Decimal MAX_ACCEPTED_eCPM = engine::Decimal(20);
    /// Points for a reward-for-points interstitial when none is available.
    std::int32_t MIN_REWARD = 25;
    /// Share of a rewarded video's value paid as points.
    double REWARDED_EARNINGS_TO_POINTS = 0.4;
    /// Share of an interstitial's value paid as points.
    double INTERSTITIAL_EARNINGS_TO_POINTS = 0.4;
    /// Largest amount one registration may carry (survey points: this times 20).
    std::int32_t MAX_POINTS_PER_UPDATE = 20000;
    /// Cap on a guest's locally kept ordinary points (survey points: this times 20).
    std::int32_t MAX_OFFLINE_POINTS = 15000;
    /// Cap on a signed-in player's points kept while the back-end is unreachable (surveys: times 10).
    std::int32_t MAX_PENDING_POINTS = 100000;
    /// Version of this set; -1 means the back-end has sent none.
    std::int32_t Version = -1;
    /// Build number required on Android; -1 = none.
    std::int32_t RequiredAndroidVersion = -1;
    /// Build number required on iOS (kept, not read on desktop or Android).
    std::int32_t RequirediOSVersion = -1;
    /// iOS build under store review (kept, not read).
    std::int32_t iOSVersionInReview = -1;
    /// Whether the web-view ad panel loads its page.
    bool UseAads = true;

    /// The stored form: every field above, in order, under its own name.
    static constexpr auto jsonMembers() {
        using engine::JsonMember;
        using S = GameSettings;
        return std::tuple{JsonMember{"Mediation", &S::Mediation},
                          JsonMember{"IsDisabled", &S::IsDisabled},
                          JsonMember{"PointsExchangeRateUSD", &S::PointsExchangeRateUSD},
                          JsonMember{"DEFAULT_eCPM", &S::DEFAULT_eCPM},
                          JsonMember{"PangleDefaultECPM", &S::PangleDefaultECPM},
                          JsonMember{"MAX_ACCEPTED_eCPM", &S::MAX_ACCEPTED_eCPM},
                          JsonMember{"MIN_REWARD", &S::MIN_REWARD},
                          JsonMember{"REWARDED_EARNINGS_TO_POINTS", &S::REWARDED_EARNINGS_TO_POINTS},
                          JsonMember{"INTERSTITIAL_EARNINGS_TO_POINTS", &S::INTERSTITIAL_EARNINGS_TO_POINTS},
                          JsonMember{"MAX_POINTS_PER_UPDATE", &S::MAX_POINTS_PER_UPDATE},
                          JsonMember{"MAX_OFFLINE_POINTS", &S::MAX_OFFLINE_POINTS},
                          JsonMember{"MAX_PENDING_POINTS", &S::MAX_PENDING_POINTS},
                          JsonMember{"Version", &S::Version},
                          JsonMember{"RequiredAndroidVersion", &S::RequiredAndroidVersion},
                          JsonMember{"RequirediOSVersion", &S::RequirediOSVersion},
                          JsonMember{"iOSVersionInReview", &S::iOSVersionInReview},
                          JsonMember{"UseAads", &S::UseAads}};
    }

    /// Chooses, stores and publishes the current settings: with stored settings, the given values
    /// replace them only when `version` is higher; with none stored, they are stored when `version`
    /// is 0 or more, and a negative `version` makes the defaults current without storing anything.
    /// Then raises `OnEarlyInitializationCompleted`, then `OnInitializationCompleted`, each of which
    /// drops the subscribers it called.
    static void Initialize(std::optional<std::vector<std::int32_t>> mediation, bool isDisabled,
                           engine::Decimal pointsExchangeRateUSD, engine::Decimal DEFAULT_eCPM,
                           engine::Decimal PangleDefaultECPM, engine::Decimal MAX_ACCEPTED_eCPM,
                           std::int32_t MIN_REWARD, double REWARDED_EARNINGS_TO_POINTS,
                           double INTERSTITIAL_EARNINGS_TO_POINTS, std::int32_t MAX_POINTS_PER_UPDATE,
                           std::int32_t MAX_OFFLINE_POINTS, std::int32_t MAX_PENDING_POINTS, std::int32_t version,
                           std::int32_t RequiredAndroidVersion, std::int32_t RequirediOSVersion,
                           std::int32_t iOSVersionInReview, bool UseAads);

    /// `Initialize` with the built-in defaults and version -1: the stored settings stay, or the
    /// defaults apply when none are stored. For answers that carry no settings.
    static void InitializeWithDefaults();

    /// The stored settings, or nothing when absent or unreadable (an unreadable entry is logged).
    static std::shared_ptr<GameSettings> GetSaved();
    /// `Version` of the stored settings, or -1 when there are none.
    static std::int32_t getSavedVersion();

    /// The current settings; null until the first `Initialize`.
    static std::shared_ptr<GameSettings> Instance();

    static Token addOnEarlyInitializationCompleted(Handler handler);
    static void removeOnEarlyInitializationCompleted(Token token);
    static Token addOnInitializationCompleted(Handler handler);
    static void removeOnInitializationCompleted(Token token);

    /// Forgets the run's state (no `Instance`, no subscribers); the stored copy is left alone.
    /// For tests, between cases.
    static void resetRunState();

    /// The key of the stored settings.
    static constexpr const char* kStoreKey = "gameSettings";

private:
    static void SaveSettings(std::optional<std::vector<std::int32_t>> mediation, bool isDisabled,
                             engine::Decimal pointsExchangeRateUSD, engine::Decimal DEFAULT_eCPM,
                             engine::Decimal PangleDefaultECPM, engine::Decimal MAX_ACCEPTED_eCPM,
                             std::int32_t MIN_REWARD, double REWARDED_EARNINGS_TO_POINTS,
                             double INTERSTITIAL_EARNINGS_TO_POINTS, std::int32_t MAX_POINTS_PER_UPDATE,
                             std::int32_t MAX_OFFLINE_POINTS, std::int32_t MAX_PENDING_POINTS, std::int32_t version,
                             std::int32_t RequiredAndroidVersion, std::int32_t RequirediOSVersion,
                             std::int32_t iOSVersionInReview, bool UseAads);
};

} // namespace pirrowick
