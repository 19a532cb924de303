#pragma once

#include "platform/Component.hpp"
#include "platform/Task.hpp"
#include "puzzle/rules/ColourEnum.hpp"

#include <memory>

namespace pirrowick::engine {
class Material;
}

namespace pirrowick {

class PoleScript;

/// A ring: its colour, its hidden state and the slot it belongs to, and its own flight from one
/// pole to another once a move has been committed. The poles decide what moves; the ring only
/// animates itself towards the slot the target pole gave it.
class Ring_Movement final : public engine::Component {
public:
    ColourEnum Colour = ColourEnum::Red;            ///< the colour the rules use
    ColourEnum SecondColourEnum = ColourEnum::black; ///< hidden: the true colour; before: the hidden look
    engine::Handle<PoleScript> SecondPole;          ///< the pole the ring was last sent to
    engine::Handle<engine::GameObject> SparklingFx; ///< landing sparkle: off while gliding, on at landing
    engine::Handle<engine::GameObject> QuestainMark; ///< the question mark of a hidden ring
    engine::Handle<engine::Transform> child;        ///< the visual mesh (its renderer has the material)
    std::shared_ptr<engine::Material> OriginalColour; ///< the ring's own material, taken at creation
    bool BLACKRING = false;                         ///< the ring is hidden
    engine::Handle<engine::Transform> ChildPolePosition; ///< the slot the ring belongs to

    /// The whole flight from `startPole` to `poleToMove`: up to the source's lift point (0.1 s,
    /// skipped when the ring is already at or above it), then `PerformJump`. Run on the target pole.
    /// The ring's slot must already be assigned.
    engine::Task MoveRings(engine::Handle<PoleScript> poleToMove, engine::Handle<PoleScript> startPole);
    /// Glide to the target's lift point (0.2 s), then slide down into the slot (0.5 s, per frame).
    engine::Task PerformJump(engine::Handle<PoleScript> targetPoleScript);

    std::unique_ptr<engine::Component> clone() const override { return std::make_unique<Ring_Movement>(*this); }
    void remapReferences(const engine::CloneMap& map) override;

    Ring_Movement() = default;
    Ring_Movement(const Ring_Movement&) = default;

protected:
    void awake() override;
};

} // namespace pirrowick
