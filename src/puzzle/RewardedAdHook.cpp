/*
 * Keeps one process-wide callback slot that install fills, uninstall empties and show calls.
 */
#include "puzzle/RewardedAdHook.hpp"

#include <utility>

namespace pirrowick {

RewardedAdHook::ShowRewardedVideo& RewardedAdHook::slot() {
    static ShowRewardedVideo installed;
    return installed;
}

void RewardedAdHook::install(ShowRewardedVideo show) { slot() = std::move(show); }

void RewardedAdHook::uninstall() { slot() = nullptr; }

bool RewardedAdHook::exists() { return static_cast<bool>(slot()); }

bool RewardedAdHook::show(bool isForPoints, Completion onCompleted) {
    // Calls a copy, so the callback may uninstall or replace itself while it runs.
    const ShowRewardedVideo show = slot();
    if (!show) {
        return false;
    }
    show(isForPoints, std::move(onCompleted));
    return true;
}

} // namespace pirrowick
