#pragma once

#include "platform/Vector3.hpp"

#include <vector>

namespace pirrowick {

/// The geometry of a level screen, in world units: where the poles stand and how tall they are.
/// Pure: the same level always gives the same positions.
///
/// Poles stand on the x axis, in one row of up to five poles, or in two rows (the first row holds
/// the larger half) when there are more. A pole's origin is the bottom of its base; slot k sits
/// `kFirstSlotY + k × kSlotPitch` above it, its top `kSlotPitch / 2` above the highest slot.
class LevelLayout final {
public:
    static constexpr float kPoleSpacing = 1.4f;
    static constexpr float kFirstSlotY = 0.3f;
    static constexpr float kSlotPitch = 0.4f;
    static constexpr float kRowGap = 1.2f;
    static constexpr int kMaxSingleRow = 5;

    /// `capacity`: slots of the tallest pole (rows are spaced by it).
    explicit LevelLayout(int capacity) : m_capacity(capacity) {}

    /// Positions of `count` poles, in index order.
    std::vector<engine::Vector3> polePositions(int count) const;
    /// A slot's height above its pole's origin.
    static float slotHeight(int slot) { return kFirstSlotY + kSlotPitch * static_cast<float>(slot); }
    /// Height of the top of a pole with `slots` slots.
    static float topHeight(int slots) { return slotHeight(slots - 1) + kSlotPitch * 0.5f; }
    /// Height of one row: the tallest pole, its lift point and a gap.
    float rowHeight() const;

private:
    int m_capacity;
};

} // namespace pirrowick
