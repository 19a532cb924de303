/*
 * Answers questions about a level by scanning its poles and blocks on each call, with nothing
 * cached.
 */
#include "puzzle/rules/LevelData.hpp"

namespace pirrowick {

int LevelData::ringCount() const {
    int count = 0;
    for (const auto& pole : poles) {
        count += static_cast<int>(pole.size());
    }
    return count;
}

bool LevelData::startsHidden(int pole, int ring) const {
    if (!hiddenRings || pole < 0 || pole >= static_cast<int>(poles.size())) {
        return false;
    }
    const int size = static_cast<int>(poles[static_cast<std::size_t>(pole)].size());
    // The top ring is at size - 1, so a pole of four hides rings 0 to 2, and an empty or one-ring
    // pole hides none.
    return ring >= 0 && ring < size - 1;
}

int LevelData::blockOf(int pole) const {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].first == pole || blocks[i].second == pole) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace pirrowick
