/*
 * Leads the player through the first move by opening one pole's tap colliders at a time and
 * showing the matching hand. start() opens the first pole, update() switches to the second, and
 * LevelComplete(), called by GameManager on the win, hides the last hand.
 */
#include "puzzle/ColliderSwitcherHelp.hpp"

#include "platform/Engine.hpp"
#include "platform/Input.hpp"
#include "puzzle/PoleScript.hpp"

namespace pirrowick {

ColliderSwitcherHelp* ColliderSwitcherHelp::Instance = nullptr;

namespace {

// Both tap colliders of the pole (capsule and box): with the box left on, the locked pole could
// still be tapped.
void setTapCollider(const engine::Handle<PoleScript>& pole, bool enabled) {
    if (pole) {
        pole->setCollidersEnabled(enabled);
    }
}

void setShown(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (object) {
        object->setActive(shown);
    }
}

} // namespace

void ColliderSwitcherHelp::awake() { Instance = this; }

void ColliderSwitcherHelp::onDestroy() {
    // A newer helper may already have taken Instance, so only the own entry is cleared.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void ColliderSwitcherHelp::start() {
    setTapCollider(firstPole, true);
    setTapCollider(secondPole, false);
    setShown(Hand2, false);
    setShown(Hand1, true);
}

void ColliderSwitcherHelp::update() {
    if (!engine().input().pointerWentDown()) {
        return;
    }
    // A press alone is not enough: the switch waits until the first pole reports moving.
    if (firstPole && firstPole->moving) {
        setTapCollider(secondPole, true);
        setTapCollider(firstPole, false);
        setShown(Hand2, true);
        setShown(Hand1, false);
    }
}

void ColliderSwitcherHelp::LevelComplete() { setShown(Hand2, false); }

} // namespace pirrowick
