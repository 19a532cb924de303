#pragma once

#include "platform/Component.hpp"
#include "platform/Task.hpp"
#include "platform/Vector3.hpp"
#include "puzzle/MoveRecord.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace pirrowick::engine {
class CapsuleCollider;
class Material;
} // namespace pirrowick::engine

namespace pirrowick {

/// A pole: a stack of rings, the player's only tap target.
///
/// A first tap lifts the top ring of the pole's top run of one colour; a second tap on another pole
/// drops as much of that run as that pole accepts, or puts the lifted ring back. A pole that ends up
/// full of one colour is completed and counts towards the win. Also handles hidden rings and blocks.
/// The round-wide state of a move lives in `GameManager`, the records in `TransferData`.
class PoleScript final : public engine::Component {
public:
    std::int32_t PoleCount = 0;         ///< capacity: number of slots
    std::int32_t FilledPoleCount = 0;   ///< rings on the pole, in step with `Rings`
    std::int32_t NumberOfRingMoving = 0;
    RingList Rings;                     ///< the stack, index 0 = bottom ring (set in the scene)
    engine::Handle<engine::Transform> Top;  ///< a point at the top of the pole (set in the scene)
    std::vector<engine::Handle<engine::Transform>> ChildPolePos; ///< slots, index 0 = bottom
    float HightOffset = 0.2f;           ///< lift point height above `Top`
    engine::Vector3 StartingPos{};      ///< the lift point
    bool moving = false;                ///< source of a lifted run whose move is not settled yet
    bool completed = false;
    engine::Handle<engine::GameObject> Tick, Cross, Full; ///< tutorial markers (set in the scene)
    bool training = false;
    engine::Handle<engine::GameObject> Confetti, StarAura; ///< completion effects
    bool hiidenRings = false;
    std::shared_ptr<engine::Material> black; ///< the look of a hidden ring (set in the scene)
    bool receving = false;              ///< rings of a committed move are flying here
    std::int32_t index = 0;             ///< stack position of the latest move into this pole
    std::int32_t receivingCount = 0;    ///< committed moves into this pole still landing
    engine::Handle<engine::CapsuleCollider> PoleCollider;
    bool CheckReceving = false;         ///< the last pending landing starts the extra pole's call-in
    bool CheckUpward = false;           ///< putting the lifted ring back starts the call-in
    std::shared_ptr<RingList> RingReadyToMoveList = std::make_shared<RingList>();
    bool isExpanding = false;           ///< the lift animation of the top ring runs
    engine::Handle<engine::GameObject> FogNewPole; ///< puff effect
    engine::Handle<engine::GameObject> Base;
    std::shared_ptr<engine::Material> BaseMaterial;
    bool Blocked = false;
    std::int32_t blocked_index = -1;
    engine::Handle<PoleScript> BlockConnectedPole;
    engine::Handle<engine::GameObject> Block;

    /// The run a first tap lifts (top ring first), or null when the pole gives nothing.
    std::shared_ptr<RingList> checkRings();
    /// How many rings of the lifted run this pole can take.
    std::int32_t CheckAvailable();
    /// Commits a move of the lifted run into this pole (second tap).
    engine::Task RingsSelected();
    /// Plays the landing of the move recorded at `index`, then tests completion.
    engine::Task MoveRingsWithDelay();
    /// Lifts the top ring of the run.
    engine::Task UpwardAnimation();
    /// Puts this pole's lifted ring back (the source pole).
    engine::Task ReturnRing();
    /// Slides one ring back into its slot in 0.3 s.
    engine::Task DownWardMovement(engine::Handle<Ring_Movement> ring);
    void StopUpwardMovement();
    void StopReturnRing();
    bool CheckWinningCondition() const;
    void RemoveRings(PoleScript& firstPole, const RingList& list);
    void AddRings(const RingList& list);
    void HideRings(Ring_Movement& ring);
    void RevealRings(Ring_Movement& ring);
    bool IsThereNutsAboveBlocker() const;
    void CheckBlockedStatus();
    /// The lift point from `Top`: its position plus `HightOffset` upward.
    void computeStartingPos();
    /// Both tap colliders (capsule and box) on or off.
    void setCollidersEnabled(bool enabled);

protected:
    void awake() override;
    void start() override;
    void onPointerDown() override;
};

} // namespace pirrowick
