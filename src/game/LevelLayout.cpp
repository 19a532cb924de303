#include "game/LevelLayout.hpp"

#include <algorithm>

namespace pirrowick {

float LevelLayout::rowHeight() const { return topHeight(std::max(m_capacity, 1)) + kRowGap; }

std::vector<engine::Vector3> LevelLayout::polePositions(int count) const {
    std::vector<engine::Vector3> out;
    if (count <= 0) {
        return out;
    }
    const int perRow = count <= kMaxSingleRow ? count : (count + 1) / 2;
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow;
        const int inRow = row == 0 ? std::min(perRow, count) : count - perRow;
        const int column = i % perRow;
        const float x = (static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * kPoleSpacing;
        const float y = -static_cast<float>(row) * rowHeight();
        out.emplace_back(x, y, 0.0f);
    }
    return out;
}

} // namespace pirrowick
