#include "puzzle/LevelChaining.hpp"

#include <algorithm>

namespace pirrowick {

namespace {

constexpr int kFirstRandomLevel = 5;
constexpr int kFirstRandomStartLevel = 10;

} // namespace

int LevelChaining::drawLevel(int lowest, int highest, int buildCount, const Draw& draw) {
    const int lastLevel = buildCount - 2;
    if (lastLevel < 1) {
        return 0; // no level in the build: stay on the start screen
    }
    highest = std::min(highest, lastLevel);
    if (highest < lowest || highest < 1) {
        lowest = 1;
        highest = std::max(highest, 1);
    }
    return draw(lowest, highest + 1);
}

int LevelChaining::next(Rule rule, int level, int buildCount, int currentIndex, const Draw& draw) {
    const int margin = rule == Rule::NextScene ? 1 : 2;
    if (level < buildCount - margin) {
        return currentIndex + 1;
    }
    return drawLevel(kFirstRandomLevel, buildCount - margin - 1, buildCount, draw);
}

int LevelChaining::start(int level, int buildCount, const Draw& draw) {
    if (level > buildCount - 1) {
        return drawLevel(kFirstRandomStartLevel, buildCount - 2, buildCount, draw);
    }
    return std::max(level, 1); // a damaged stored value never sends the start screen to itself
}

} // namespace pirrowick
