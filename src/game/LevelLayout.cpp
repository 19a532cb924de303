#include "game/LevelLayout.hpp"

#include <algorithm>

namespace pirrowick {

LevelLayout::LevelLayout(int capacity, float headroom, int rows)
    : m_capacity(std::max(capacity, 1)), m_headroom(std::max(headroom, 0.0f)), m_rows(std::clamp(rows, 1, kMaxRows)) {}

float LevelLayout::rowHeight() const { return topHeight(m_capacity) + m_headroom + kRowGap; }

int LevelLayout::polesPerRow(int count) const {
    const int rows = std::min(m_rows, std::max(count, 1));
    return (std::max(count, 0) + rows - 1) / rows;
}

std::vector<engine::Vector3> LevelLayout::polePositions(int count) const {
    std::vector<engine::Vector3> out;
    if (count <= 0) {
        return out;
    }
    const int perRow = polesPerRow(count);
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow;
        const int inRow = std::min(perRow, count - row * perRow);
        const int column = i % perRow;
        const float x = (static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * kPoleSpacing;
        const float y = -static_cast<float>(row) * rowHeight();
        out.emplace_back(x, y, 0.0f);
    }
    return out;
}

LevelLayout::Bounds LevelLayout::bounds(int count) const {
    if (count <= 0) {
        return {};
    }
    const int perRow = polesPerRow(count);
    const int usedRows = (count + perRow - 1) / perRow;
    const float halfWidth = static_cast<float>(perRow) * kPoleSpacing * 0.5f;
    return Bounds{-halfWidth, halfWidth, -static_cast<float>(usedRows - 1) * rowHeight(),
                  topHeight(m_capacity) + m_headroom};
}

int LevelLayout::bestRows(int count, int capacity, float headroom, float bandAspect) {
    const float aspect = std::max(bandAspect, 0.01f);
    int best = 1;
    float bestScale = 0.0f;
    for (int rows = 1; rows <= std::min(kMaxRows, std::max(count, 1)); ++rows) {
        const Bounds b = LevelLayout(capacity, headroom, rows).bounds(count);
        if (b.width() <= 0.0f || b.height() <= 0.0f) {
            break;
        }
        // Units of band height per board unit: the board fits the band's height and its width.
        const float scale = std::min(1.0f / b.height(), aspect / b.width());
        if (scale > bestScale * 1.0001f) {
            best = rows;
            bestScale = scale;
        }
    }
    return best;
}

} // namespace pirrowick
