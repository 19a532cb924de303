/*
 * Computes where poles stand and how much room they need, from capacity, headroom and row count
 * alone. `polesPerRow` is the common base: positions, seats and bounds all divide the poles by it,
 * so they agree on the rows. `seats` only permutes the places that `polePositions` yields, and
 * `bestRows` tries layouts through `bounds`.
 */
#include "game/LevelLayout.hpp"

#include <algorithm>

namespace pirrowick {

LevelLayout::LevelLayout(int capacity, float headroom, int rows)
    : m_capacity(std::max(capacity, 1)), m_headroom(std::max(headroom, 0.0f)), m_rows(std::clamp(rows, 1, kMaxRows)) {}

float LevelLayout::rowHeight() const { return topHeight(m_capacity) + m_headroom + kRowGap; }

int LevelLayout::polesPerRow(int count) const {
    const int rows = std::min(m_rows, std::max(count, 1));
    // Rounds up, so earlier rows fill first: 7 poles in 2 rows give (7 + 1) / 2 = 4, hence rows of
    // 4 and 3.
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
        // Centres the row on its own pole count, so a short last row is centred too: 3 poles stand
        // at -1.4, 0 and 1.4.
        const float x = (static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * kPoleSpacing;
        const float y = -static_cast<float>(row) * rowHeight();
        out.emplace_back(x, y, 0.0f);
    }
    return out;
}

std::vector<int> LevelLayout::seats(int count, const std::vector<std::pair<int, int>>& pairs,
                                   bool lastStaysLast) const {
    std::vector<int> seat(static_cast<std::size_t>(std::max(count, 0)), -1);
    if (count <= 0) {
        return seat;
    }
    const int pinned = lastStaysLast ? count - 1 : -1;
    std::vector<int> partner(static_cast<std::size_t>(count), -1);
    for (const auto& [a, b] : pairs) {
        // Pairs that are out of range, join a pole to itself or include the pinned pole are
        // ignored; their poles are seated as singles.
        if (a >= 0 && b >= 0 && a < count && b < count && a != b && a != pinned && b != pinned) {
            partner[static_cast<std::size_t>(a)] = b;
            partner[static_cast<std::size_t>(b)] = a;
        }
    }
    // Units in order of their first pole: a pair, or a single pole.
    std::vector<std::vector<int>> units;
    for (int p = 0; p < count; ++p) {
        const int other = partner[static_cast<std::size_t>(p)];
        // The pinned pole is seated at the very end, and a pair is already listed under its lower
        // pole.
        if (p == pinned || (other >= 0 && other < p)) {
            continue;
        }
        units.push_back(other >= 0 ? std::vector<int>{p, other} : std::vector<int>{p});
    }

    const int perRow = polesPerRow(count);
    int next = 0;
    for (int rowStart = 0; rowStart < count; rowStart += perRow) {
        int room = std::min(perRow, count - rowStart);
        if (pinned >= 0 && rowStart + room == count) {
            --room; // the pinned pole takes the last place of the last row
        }
        while (room > 0 && !units.empty()) {
            std::size_t pick = 0;
            // With 3 places per row, pairs (0,1) and (2,3) and a single 4, pole 4 takes the third
            // place and the second pair opens the next row, giving seats {0, 1, 3, 4, 2}.
            if (units[0].size() > static_cast<std::size_t>(room)) {
                // A pair with one place left: a single pole from further on fills it, or the pair splits.
                const auto single =
                    std::find_if(units.begin(), units.end(), [](const std::vector<int>& u) { return u.size() == 1; });
                if (single != units.end()) {
                    pick = static_cast<std::size_t>(single - units.begin());
                } else {
                    // The second pole becomes a unit of its own right behind the first, so it is
                    // next in line for the following row.
                    units.insert(units.begin() + 1, std::vector<int>{units[0][1]});
                    units[0].pop_back();
                }
            }
            for (int p : units[pick]) {
                seat[static_cast<std::size_t>(p)] = next++;
                --room;
            }
            units.erase(units.begin() + static_cast<std::ptrdiff_t>(pick));
        }
    }
    if (pinned >= 0) {
        seat[static_cast<std::size_t>(pinned)] = next++;
    }
    return seat;
}

LevelLayout::Bounds LevelLayout::bounds(int count) const {
    if (count <= 0) {
        return {};
    }
    const int perRow = polesPerRow(count);
    // Rounding up can leave rows unused: 5 poles in 4 rows stand 2 to a row and fill only 3.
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
        // The small margin keeps rounding noise from replacing an equal layout that has fewer
        // rows.
        if (scale > bestScale * 1.0001f) {
            best = rows;
            bestScale = scale;
        }
    }
    return best;
}

} // namespace pirrowick
