/*
 * Marks each other active pole with a hint when a pole is selected. The pole list is copied from
 * the level manager at start, each marker is chosen by comparing top rings, and a separate task
 * per marker hides it again after `Time`.
 */
#include "puzzle/TrainerScript.hpp"

#include "platform/TaskHandle.hpp"
#include "platform/GameObject.hpp"
#include "platform/TaskWaits.hpp"
#include "puzzle/LevelManager.hpp"
#include "puzzle/PoleScript.hpp"
#include "puzzle/Ring_Movement.hpp"

namespace pirrowick {

using engine::Handle;

TrainerScript* TrainerScript::instance = nullptr;

void TrainerScript::awake() { instance = this; }

void TrainerScript::onDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void TrainerScript::start() {
    if (levelManager) {
        poles = levelManager->Poles;
    }
}

void TrainerScript::SignInPole(PoleScript& selected) {
    // Without a top ring there is no colour to compare, so no marker is shown.
    if (selected.Rings.empty() || !selected.Rings.back()) {
        return;
    }
    const ColourEnum colour = selected.Rings.back()->Colour;
    for (const Handle<PoleScript>& pole : poles) {
        if (!pole || pole.get() == &selected || !pole->gameObject().activeInHierarchy()) {
            continue;
        }
        Handle<engine::GameObject> marker;
        // True when a barred pole has nothing above its bar; the colour beneath is then ignored
        // and the pole gets a tick.
        const bool downToBar = pole->Blocked && !pole->IsThereNutsAboveBlocker();
        // Fullness is tested first, so a full pole shows its full sign even when its top colour
        // matches.
        if (pole->PoleCount == pole->FilledPoleCount) {
            marker = pole->Full;
        } else if (!pole->Rings.empty() && !downToBar && pole->Rings.back() && pole->Rings.back()->Colour != colour) {
            marker = pole->Cross;
        } else {
            marker = pole->Tick;
        }
        if (marker) {
            startTask(showMarker(marker));
        }
    }
}

engine::Task TrainerScript::showMarker(Handle<engine::GameObject> marker) {
    marker->setActive(true);
    co_await engine::WaitSeconds(Time);
    // The handle is tested again because the marker may have gone during the wait.
    if (marker) {
        marker->setActive(false);
    }
}

} // namespace pirrowick
