#pragma once

#include "platform/Vector3.hpp"

#include <utility>
#include <vector>

namespace pirrowick {

/// The geometry of a level screen, in world units: where the poles stand, how tall they are and how
/// much room the board takes. Pure: the same level and row count always give the same positions.
///
/// Poles stand in rows on the x axis, `kPoleSpacing` apart, each row centred on x = 0; the first
/// row (at y = 0) holds the larger share, later rows stand lower. A pole's origin is the bottom of
/// its base; slot k sits `kFirstSlotY + k × kSlotPitch` above it, its top `kSlotPitch / 2` above the
/// highest slot. `headroom` is the room a row keeps above its tallest pole's top (the lifted ring,
/// the tutorial's marks and hands); rows are spaced so that a row's headroom ends `kRowGap` below
/// the bases of the row above.
class LevelLayout final {
public:
    static constexpr float kPoleSpacing = 1.4f;
    static constexpr float kFirstSlotY = 0.3f;
    static constexpr float kSlotPitch = 0.4f;
    static constexpr float kRowGap = 0.3f;
    /// Room above a pole's top for the lifted ring (it floats just above the top).
    static constexpr float kLiftHeadroom = 0.45f;
    /// Room for the tutorial's tick, cross and full marks over the poles.
    static constexpr float kHintHeadroom = 0.9f;
    /// Room for the first level's guide hands over the poles.
    static constexpr float kGuideHeadroom = 1.55f;
    static constexpr int kMaxRows = 4;

    /// The board's extent: from the left edge of the first column to the right edge of the last
    /// (half a spacing beyond each outer pole), from the lowest base to the top row's headroom.
    struct Bounds {
        float minX = 0.0f;
        float maxX = 0.0f;
        float minY = 0.0f;
        float maxY = 0.0f;
        float width() const { return maxX - minX; }
        float height() const { return maxY - minY; }
        float centreX() const { return (minX + maxX) * 0.5f; }
        float centreY() const { return (minY + maxY) * 0.5f; }
    };

    /// `capacity`: slots of the tallest pole; `rows`: 1 ... `kMaxRows` (clamped).
    LevelLayout(int capacity, float headroom, int rows = 1);

    /// The row count (1 ... `kMaxRows`) that shows `count` poles largest in a band of the given
    /// width ÷ height; on a tie, fewer rows.
    static int bestRows(int count, int capacity, float headroom, float bandAspect);

    int rows() const { return m_rows; }
    /// Poles in each row when `count` poles are laid out (the first rows take the larger share).
    int polesPerRow(int count) const;
    /// Positions of `count` poles, in index order, row by row from the left.
    std::vector<engine::Vector3> polePositions(int count) const;
    /// Where each of `count` poles sits, as an index into `polePositions(count)`, so that the two
    /// poles of each pair (the poles one block's bar spans) stand side by side in one row: a bar
    /// then covers no other pole. Other poles keep their order; when `lastStaysLast`, pole
    /// `count` - 1 (the extra pole) keeps the last place. Pairs must not share a pole; a pair that
    /// cannot be kept together (a row of one place) is split rather than left unseated.
    std::vector<int> seats(int count, const std::vector<std::pair<int, int>>& pairs, bool lastStaysLast) const;
    /// The room `count` poles take (see `Bounds`); all zero for no pole.
    Bounds bounds(int count) const;
    /// A slot's height above its pole's origin.
    static float slotHeight(int slot) { return kFirstSlotY + kSlotPitch * static_cast<float>(slot); }
    /// Height of the top of a pole with `slots` slots.
    static float topHeight(int slots) { return slotHeight(slots - 1) + kSlotPitch * 0.5f; }
    /// The vertical distance from one row's bases to the next row's.
    float rowHeight() const;

private:
    int m_capacity;
    float m_headroom;
    int m_rows;
};

} // namespace pirrowick
