#pragma once

#include "platform/Component.hpp"
#include "platform/Task.hpp"

#include <vector>

namespace pirrowick {

class LevelManager;
class PoleScript;

/// The hint giver of a training level: when the player lifts rings, every other active pole shows
/// for `Time` seconds a tick (the rings may go there), a cross (colour mismatch) or a full sign.
class TrainerScript final : public engine::Component {
public:
    static TrainerScript* instance;

    engine::Handle<LevelManager> levelManager; ///< set in the scene
    float Time = 1.0f;                         ///< seconds a marker stays visible
    std::vector<engine::Handle<PoleScript>> poles; ///< taken from the level manager at start

    /// A first tap on `selected` (which holds rings) in a training level.
    void SignInPole(PoleScript& selected);

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    engine::Task showMarker(engine::Handle<engine::GameObject> marker);
};

} // namespace pirrowick
