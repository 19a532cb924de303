/*
 * Moves on from a level by choosing the next build index, asking for its load and then storing the
 * raised counters.
 */
#include "puzzle/SkipButton.hpp"

#include "platform/Engine.hpp"
#include "platform/Preferences.hpp"
#include "platform/Screens.hpp"
#include "puzzle/LevelChaining.hpp"

namespace pirrowick {

void SkipButton::NextScene() {
    engine::Preferences& prefs = engine().preferences();
    engine::Screens& screens = engine().screens();
    engine::Random& random = engine().random();
    const int level = prefs.getInt("level", 1);
    // The choice uses the level number as it stands before the increment, with `random` supplying
    // any draw the rule asks for.
    const int next = LevelChaining::next(LevelChaining::Rule::LoadLevelMap, level, screens.count(),
                                         screens.currentIndex(),
                                         [&random](int lo, int hi) { return random.range(lo, hi); });
    screens.load(next);
    prefs.setInt("level", level + 1);
    prefs.setInt("levelnumber", prefs.getInt("levelnumber", 1) + 1);
    prefs.save();
}

} // namespace pirrowick
