#pragma once

#include <functional>

namespace pirrowick {

/// The choice of the next screen by build index, shared by the level flow, the skip button and the
/// start screen. The build holds the start screen at index 0, the levels at 1 ... C - 2 and the
/// level map at C - 1, where C is the number of screens in the build.
///
/// Once the authored levels are used up, a level is drawn at random from a range of earlier levels.
/// Should that range hold no level at all (a build with few levels), the draw is made from every
/// level of the build instead, so that the chosen index is always a level.
class LevelChaining final {
public:
    /// Draws an integer from `min` (included) to `max` (excluded), like the engine's random range.
    using Draw = std::function<int(int min, int max)>;

    /// Which chaining rule: the level flow's next-level button goes on in order while
    /// "level" < C - 1 and draws from 5 ... C - 2; the other rule (map button, skip button) goes on
    /// in order while "level" < C - 2 and draws from 5 ... C - 3.
    enum class Rule { NextScene, LoadLevelMap };

    /// The build index to load after the screen `currentIndex`, for stored progress `level`.
    static int next(Rule rule, int level, int buildCount, int currentIndex, const Draw& draw);

    /// The start screen's choice: "level" itself while it is at most C - 1, else a level drawn from
    /// 10 ... C - 2.
    static int start(int level, int buildCount, const Draw& draw);

    /// A level drawn from `lowest` ... `highest` (both included), falling back to every level of
    /// the build when that range holds none.
    static int drawLevel(int lowest, int highest, int buildCount, const Draw& draw);
};

} // namespace pirrowick
