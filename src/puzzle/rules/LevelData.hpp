#pragma once

#include <optional>
#include <vector>

#include "puzzle/rules/ColourEnum.hpp"

namespace pirrowick {

/// A bar over two poles. Rings at stack indices 0 ... `index` of both poles lie beneath it; rings above
/// it are free. Released once both poles are clear above it; never comes back.
struct LevelBlock {
    int first = 0;  ///< index into `LevelData::poles`
    int second = 0; ///< index into `LevelData::poles`, not `first`
    int index = 0;  ///< stack index of the highest ring beneath the bar, the same on both poles

    bool operator==(const LevelBlock&) const = default;
};

/// The first level's two-step guide: only `first` can be tapped, then (once its ring is lifted) only
/// `second`.
struct LevelGuide {
    int first = 0;
    int second = 1;

    bool operator==(const LevelGuide&) const = default;
};

/// One level as its file describes it: everything the screen builder and the rules need.
///
/// Rules-relevant facts a reader must keep in mind:
/// - every ordinary pole has `capacity` slots, and `capacity` is also the full-pole count
///   (`NumberOfChildInPole`), so a pole completes when it is full of one colour after a landing;
///   a pole that starts full of one colour is not completed until rings leave it and land again;
/// - the level is won when `colours` poles have completed (`NumberOfColor`);
/// - with `hiddenRings`, every ring but the top one of each pole starts hidden and shows the rules
///   `hiddenAs[pole][ring]` (its `SecondColourEnum` before hiding) until revealed; a ring is revealed
///   when the ring above it leaves its pole, and is never hidden again;
/// - `extraPole` slot markers belong to the extra pole of the power-up, which is not in `poles`;
///   the shipped levels are solvable without it.
struct LevelData {
    int capacity = 4;    ///< `NumberOfChildInPole`: slots of every ordinary pole, rings in a full pole
    int colours = 0;     ///< `NumberOfColor`: completed poles needed to win
    bool training = false;
    bool hiddenRings = false;
    /// Rings of each pole by true colour, bottom (index 0) to top.
    std::vector<std::vector<ColourEnum>> poles;
    /// Same shape as `poles`: the colour each ring shows the rules while hidden (default `black`).
    /// Only entries of rings that start hidden matter.
    std::vector<std::vector<ColourEnum>> hiddenAs;
    std::vector<LevelBlock> blocks;
    int extraPole = 0;   ///< slot markers of the extra pole; 0: the level has none
    std::optional<LevelGuide> guide;

    /// Total number of rings on all poles.
    int ringCount() const;
    /// True when the ring at `ring` of `pole` starts hidden (hidden-ring level, not the top ring).
    bool startsHidden(int pole, int ring) const;
    /// The index into `blocks` of the block spanning `pole`, or -1.
    int blockOf(int pole) const;

    bool operator==(const LevelData&) const = default;
};

} // namespace pirrowick
