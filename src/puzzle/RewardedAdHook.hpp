#pragma once

#include <functional>

namespace pirrowick {

/// How the level flow reaches the ad controller without depending on it: the ad controller (which
/// lives with the framework menu, in a layer above the puzzle) installs its rewarded-video entry
/// point here when it registers itself and removes it when it goes away. While nothing is
/// installed there is no ad controller, and the paid power-up only logs and vibrates.
class RewardedAdHook final {
public:
    /// The ad flow's end: the granted points (0 for ads that pay none).
    using Completion = std::function<void(int)>;
    /// `ShowRewardedVideo(isForPoints, onCompleted)`: calls `onCompleted` exactly once when the ad
    /// flow ends, whether the ad was watched, skipped or unavailable.
    using ShowRewardedVideo = std::function<void(bool isForPoints, Completion onCompleted)>;

    static void install(ShowRewardedVideo show);
    static void uninstall();
    static bool exists();
    /// Asks the installed ad controller; returns false (and calls nothing) when there is none.
    static bool show(bool isForPoints, Completion onCompleted);

private:
    static ShowRewardedVideo& slot();
};

} // namespace pirrowick
