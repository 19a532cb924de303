/*
 * Decides which set of economy values is in force, keeps it in the encrypted store and announces
 * it. Initialize compares the incoming version with the stored one, then either saves the new
 * values, takes up the stored ones or falls back to the defaults. In each case the instance is set
 * before the two events are raised, so handlers can read it. Instance, subscribers and events
 * share one static run state, while the stored copy outlives the run.
 */
#include "economy/GameSettings.hpp"

#include <utility>

#include "backend/EncryptedSave.hpp"
#include "platform/Log.hpp"

namespace pirrowick {

namespace {

// State of this run only. The instance is swapped for another object, not edited in place, so a
// caller still holding the earlier pointer keeps a consistent older set.
struct RunState {
    std::shared_ptr<GameSettings> instance;
    OneShotEvent onEarlyInitializationCompleted;
    OneShotEvent onInitializationCompleted;
};

RunState& state() {
    static RunState s;
    return s;
}

} // namespace

void GameSettings::Initialize(std::optional<std::vector<std::int32_t>> mediation, bool isDisabled,
                              engine::Decimal pointsExchangeRateUSD, engine::Decimal DEFAULT_eCPM,
                              engine::Decimal PangleDefaultECPM, engine::Decimal MAX_ACCEPTED_eCPM,
                              std::int32_t MIN_REWARD, double REWARDED_EARNINGS_TO_POINTS,
                              double INTERSTITIAL_EARNINGS_TO_POINTS, std::int32_t MAX_POINTS_PER_UPDATE,
                              std::int32_t MAX_OFFLINE_POINTS, std::int32_t MAX_PENDING_POINTS, std::int32_t version,
                              std::int32_t RequiredAndroidVersion, std::int32_t RequirediOSVersion,
                              std::int32_t iOSVersionInReview, bool UseAads) {
    RunState& s = state();
    // The store is read afresh on each call, so the decision rests on what is stored, not on the
    // current instance.
    const std::shared_ptr<GameSettings> saved = GetSaved();
    // With version 7 stored, an incoming 8 replaces it, while 7 or 6 does not. With nothing
    // stored, 0 or more is saved, and -1 falls through to the defaults below.
    const bool replace = saved ? saved->Version < version : version >= 0;
    if (replace) {
        SaveSettings(std::move(mediation), isDisabled, pointsExchangeRateUSD, DEFAULT_eCPM, PangleDefaultECPM,
                     MAX_ACCEPTED_eCPM, MIN_REWARD, REWARDED_EARNINGS_TO_POINTS, INTERSTITIAL_EARNINGS_TO_POINTS,
                     MAX_POINTS_PER_UPDATE, MAX_OFFLINE_POINTS, MAX_PENDING_POINTS, version, RequiredAndroidVersion,
                     RequirediOSVersion, iOSVersionInReview, UseAads);
    } else if (saved) {
        // The incoming values are dropped here, even where they differ from the stored ones under
        // the same version number.
        s.instance = saved;
    } else {
        s.instance = std::make_shared<GameSettings>();
    }

    // Both events are raised on every call, also when nothing was replaced, so waiting code is
    // released whichever branch ran. The early event must come first, as its handlers are meant to
    // run ahead of the others.
    s.onEarlyInitializationCompleted.raise();
    s.onInitializationCompleted.raise();
}

void GameSettings::InitializeWithDefaults() {
    const GameSettings d;
    // Version -1 takes the place of d.Version to keep these values from being stored: it is not
    // above a stored 0 or higher, and with an empty store it fails the test for 0 or more.
    Initialize(d.Mediation, d.IsDisabled, d.PointsExchangeRateUSD, d.DEFAULT_eCPM, d.PangleDefaultECPM,
               d.MAX_ACCEPTED_eCPM, d.MIN_REWARD, d.REWARDED_EARNINGS_TO_POINTS, d.INTERSTITIAL_EARNINGS_TO_POINTS,
               d.MAX_POINTS_PER_UPDATE, d.MAX_OFFLINE_POINTS, d.MAX_PENDING_POINTS, -1, d.RequiredAndroidVersion,
               d.RequirediOSVersion, d.iOSVersionInReview, d.UseAads);
}

// Stores the values without comparing versions; Initialize has done that beforehand. It sets the
// instance but raises no event.
void GameSettings::SaveSettings(std::optional<std::vector<std::int32_t>> mediation, bool isDisabled,
                                engine::Decimal pointsExchangeRateUSD, engine::Decimal DEFAULT_eCPM,
                                engine::Decimal PangleDefaultECPM, engine::Decimal MAX_ACCEPTED_eCPM,
                                std::int32_t MIN_REWARD, double REWARDED_EARNINGS_TO_POINTS,
                                double INTERSTITIAL_EARNINGS_TO_POINTS, std::int32_t MAX_POINTS_PER_UPDATE,
                                std::int32_t MAX_OFFLINE_POINTS, std::int32_t MAX_PENDING_POINTS,
                                std::int32_t version, std::int32_t RequiredAndroidVersion,
                                std::int32_t RequirediOSVersion, std::int32_t iOSVersionInReview, bool UseAads) {
    // The parameters share names with the fields and several neighbours have the same type, so a
    // swapped pair would still compile. A new field has to be added here, in both parameter lists,
    // in jsonMembers and in both calls.
    auto fresh = std::make_shared<GameSettings>();
    fresh->Mediation = std::move(mediation);
    fresh->IsDisabled = isDisabled;
    fresh->PointsExchangeRateUSD = pointsExchangeRateUSD;
    fresh->DEFAULT_eCPM = DEFAULT_eCPM;
    fresh->PangleDefaultECPM = PangleDefaultECPM;
    fresh->MAX_ACCEPTED_eCPM = MAX_ACCEPTED_eCPM;
    fresh->MIN_REWARD = MIN_REWARD;
    fresh->REWARDED_EARNINGS_TO_POINTS = REWARDED_EARNINGS_TO_POINTS;
    fresh->INTERSTITIAL_EARNINGS_TO_POINTS = INTERSTITIAL_EARNINGS_TO_POINTS;
    fresh->MAX_POINTS_PER_UPDATE = MAX_POINTS_PER_UPDATE;
    fresh->MAX_OFFLINE_POINTS = MAX_OFFLINE_POINTS;
    fresh->MAX_PENDING_POINTS = MAX_PENDING_POINTS;
    fresh->Version = version;
    fresh->RequiredAndroidVersion = RequiredAndroidVersion;
    fresh->RequirediOSVersion = RequirediOSVersion;
    fresh->iOSVersionInReview = iOSVersionInReview;
    fresh->UseAads = UseAads;

    // Saving comes before the read-back below, which would otherwise return the previous set or
    // nothing.
    EncryptedSave::secureSave(kStoreKey, *fresh);
    // The stored copy becomes current, as the next start will read it; should it not read back
    // (the store could not encipher it), the values just received still serve this run.
    std::shared_ptr<GameSettings> stored = GetSaved();
    // Only an absent result leads to the fallback. The unstored values then last for this run, and
    // the next start decides again from what the store holds.
    if (!stored) {
        engine::Log::error("GameSettings: the settings just stored do not read back; using them unstored");
        stored = std::move(fresh);
    }
    state().instance = std::move(stored);
}

// Each call builds a new object, so changing the result affects neither the store nor the current
// instance.
std::shared_ptr<GameSettings> GameSettings::GetSaved() {
    // An entry that does not decipher or does not fit reads as absent (the store logs it).
    std::optional<GameSettings> saved = EncryptedSave::secureFetch<std::optional<GameSettings>>(kStoreKey);
    if (!saved) {
        return nullptr;
    }
    return std::make_shared<GameSettings>(std::move(*saved));
}

// Reads and deciphers the whole entry to get one number. The -1 for an empty store is lower than
// any version Initialize would save into it.
std::int32_t GameSettings::getSavedVersion() {
    const std::shared_ptr<GameSettings> saved = GetSaved();
    return saved ? saved->Version : -1;
}

std::shared_ptr<GameSettings> GameSettings::Instance() { return state().instance; }

GameSettings::Token GameSettings::addOnEarlyInitializationCompleted(Handler handler) {
    return state().onEarlyInitializationCompleted.add(std::move(handler));
}

void GameSettings::removeOnEarlyInitializationCompleted(Token token) {
    state().onEarlyInitializationCompleted.remove(token);
}

GameSettings::Token GameSettings::addOnInitializationCompleted(Handler handler) {
    return state().onInitializationCompleted.add(std::move(handler));
}

void GameSettings::removeOnInitializationCompleted(Token token) { state().onInitializationCompleted.remove(token); }

// Dropping the instance makes Instance return null again until the next Initialize, which can
// still pick up the stored copy. Clearing both events keeps one test's handlers from running in
// the next.
void GameSettings::resetRunState() {
    RunState& s = state();
    s.instance.reset();
    s.onEarlyInitializationCompleted.clear();
    s.onInitializationCompleted.clear();
}

} // namespace pirrowick
