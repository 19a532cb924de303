#pragma once

#include "platform/Component.hpp"

namespace pirrowick {

class PoleScript;

/// The first level's two-step guide: only the first pole can be tapped, then, once its ring is
/// lifted, only the second, each pointed at by a hand.
class ColliderSwitcherHelp final : public engine::Component {
public:
    static ColliderSwitcherHelp* Instance;

    engine::Handle<PoleScript> firstPole, secondPole;
    engine::Handle<engine::GameObject> Hand1, Hand2;

    /// The level is won: the second hand goes away.
    void LevelComplete();

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
};

} // namespace pirrowick
