/*
 * Turns taps on a pole into ring moves. With nothing lifted, a tap collects the top run of one
 * colour, shares it through GameManager and raises its first ring. With a run lifted, a tap on
 * another pole goes through CheckAvailable and RingsSelected, which change both stacks at once and
 * record the move in TransferData, while a tap on the source goes to ReturnRing.
 * MoveRingsWithDelay then plays the recorded move and tests for completion, so Rings holds the
 * committed state, not what is on screen. Rings and FilledPoleCount must change together, because
 * capacity is computed from them.
 */
#include "puzzle/PoleScript.hpp"

#include "platform/TaskHandle.hpp"
#include "platform/Engine.hpp"
#include "platform/MeshRenderer.hpp"
#include "platform/CapsuleCollider.hpp"
#include "platform/BoxCollider.hpp"
#include "platform/Input.hpp"
#include "platform/Log.hpp"
#include "platform/TaskWaits.hpp"
#include "platform/Tweens.hpp"
#include "puzzle/GameManager.hpp"
#include "puzzle/GameuUIController.hpp"
#include "puzzle/LevelManager.hpp"
#include "puzzle/Ring_Movement.hpp"
#include "puzzle/SoundManager.hpp"
#include "puzzle/TrainerScript.hpp"
#include "puzzle/TransferData.hpp"
#include "puzzle/Vibration.hpp"

#include <algorithm>
#include <string>

namespace pirrowick {

using engine::Handle;
using engine::NextFrame;
using engine::RotateMode;
using engine::Task;
using engine::Vector3;
using engine::WaitSeconds;

namespace {

constexpr float kLiftSec = 0.5f;
constexpr float kReturnSec = 0.3f;
constexpr float kRingStaggerSec = 0.2f;
constexpr float kLandingPerRingSec = 0.25f;
constexpr float kCompletedSoundDelaySec = 0.5f;
constexpr float kStarAuraSec = 3.0f;
constexpr float kRevealStepSec = 0.05f;
constexpr float kBlockRiseSec = 0.5f;
constexpr float kCallInAfterReturnSec = 0.3f;
constexpr int kLiftVibrationMs = 15;
constexpr int kLiftedVibrationMs = 30;
// Two full turns end in the starting orientation, so the tweens using this need
// RotateMode::FullAngle to turn at all.
const Vector3 kTwoTurns{0.0f, 720.0f, 0.0f};
const Vector3 kTwoTurnsBack{0.0f, -720.0f, 0.0f};

void playClick(bool upward) {
    if (SoundManager* sound = SoundManager::instance) {
        sound->playClick(upward ? sound->UpwardClickSound : sound->DownwardClickSound);
    }
}

} // namespace

void PoleScript::awake() {
    PoleCollider = gameObject().getComponent<engine::CapsuleCollider>();
    if (Base && BaseMaterial) {
        if (auto* renderer = Base->getComponent<engine::MeshRenderer>()) {
            renderer->setSharedMaterial(BaseMaterial);
        }
    }
}

void PoleScript::start() {
    GameManager* gm = GameManager::instance;
    CheckReceving = false;
    moving = false;
    completed = false;
    if (Confetti) {
        Confetti->setActive(false);
    }
    if (StarAura) {
        StarAura->setActive(false);
    }
    hiidenRings = gm != nullptr && gm->hiidenRings;
    training = gm != nullptr && gm->Training;
    computeStartingPos();
    // Both counts are derived from the lists set in the scene, and the hiding loop below relies on
    // FilledPoleCount being set first.
    FilledPoleCount = static_cast<std::int32_t>(Rings.size());
    PoleCount = static_cast<std::int32_t>(ChildPolePos.size());
    if (training) {
        for (const Handle<engine::GameObject>& marker : {Tick, Cross, Full}) {
            if (marker) {
                marker->transform().setParent(nullptr, true);
            }
        }
    }
    // Ring i belongs in slot i; a ring without a matching slot keeps its scene position.
    for (std::size_t i = 0; i < Rings.size() && i < ChildPolePos.size(); ++i) {
        if (Rings[i] && ChildPolePos[i]) {
            Rings[i]->transform().setPosition(ChildPolePos[i]->position());
            Rings[i]->ChildPolePosition = ChildPolePos[i];
        }
    }
    if (hiidenRings) {
        // Stops one short of the top: with four rings, indices 0 to 2 are hidden and ring 3 stays
        // visible.
        for (std::int32_t i = 0; i + 1 < FilledPoleCount; ++i) {
            if (Rings[static_cast<std::size_t>(i)]) {
                HideRings(*Rings[static_cast<std::size_t>(i)]);
            }
        }
    }
}

// Without a Top the pole's own position is the base. With Top at height 2.0 and the default offset
// of 0.2, rings are lifted to 2.2.
void PoleScript::computeStartingPos() {
    const Vector3 top = Top ? Top->position() : transform().position();
    StartingPos = top + Vector3::up() * HightOffset;
}

void PoleScript::setCollidersEnabled(bool enabled) {
    if (PoleCollider) {
        PoleCollider->setEnabled(enabled);
    }
    if (auto* box = gameObject().getComponent<engine::BoxCollider>()) {
        box->setEnabled(enabled);
    }
}

// GameManager::Upward decides how a tap is read: false means it may start a lift, true means a
// ring is already up and the tap settles where it goes. Taps are ignored while the menu is open or
// more than one finger is down.
void PoleScript::onPointerDown() {
    if (GameuUIController::MenuEnabled || engine().input().touchCount() > 1) {
        return;
    }
    GameManager* gm = GameManager::instance;
    if (gm == nullptr) {
        return;
    }
    // A completed pole neither gives nor takes rings; tapping it while a ring is up sends that
    // ring back to its source.
    if (completed) {
        if (moving) {
            return;
        }
        if (gm->Upward) {
            if (PoleScript* source = gm->FirstPole.get()) {
                source->startTask(source->ReturnRing());
            }
            engine::Log::debug("the pole is sorted");
        }
        return;
    }
    if (gm->Upward) {
        if (!moving) {
            if (!receving) {
                engine::Log::debug("second");
            }
            // The room on this pole is stored before RingsSelected asks the manager how many rings
            // to move.
            gm->NumberOfRingsCanBeMoved = CheckAvailable();
            startTask(RingsSelected());
        } else if (!receving) {
            // The source of a lift has moving set, so this is a second tap on the same pole and
            // the ring goes back.
            startTask(ReturnRing());
        }
        return;
    }
    if (moving || receving || isExpanding) {
        return;
    }
    if (training && !Rings.empty() && TrainerScript::instance != nullptr) {
        TrainerScript::instance->SignInPole(*this);
    }
    engine::Log::debug("clicked");
    RingReadyToMoveList = checkRings();
    if (!RingReadyToMoveList || RingReadyToMoveList->empty()) {
        engine::Log::debug("No rings to move");
        return;
    }
    Vibration::Vibrate(kLiftVibrationMs);
    // The manager shares this very list, and StopReturnRing below reads it from there, so it has
    // to be assigned first.
    gm->MovingRingList = RingReadyToMoveList;
    StopReturnRing();
    playClick(true);
    gm->Upward = true;
    engine::Log::debug("upward true first click");
    moving = true;
    isExpanding = true;
    startTask(UpwardAnimation());
    gm->FirstPole = this;
}

// Walks down from the top while the colour matches, so from bottom to top red, blue, blue gives
// the two blue rings, top one first. Rings up to blocked_index are locked while the pole is
// blocked: with blocked_index 1, two rings give nothing, and with four rings only indices 3 and 2
// are considered.
std::shared_ptr<RingList> PoleScript::checkRings() {
    const auto count = static_cast<std::int32_t>(Rings.size());
    if ((Blocked && count == blocked_index + 1) || FilledPoleCount == 0 || count == 0) {
        return nullptr;
    }
    auto run = std::make_shared<RingList>();
    const Handle<Ring_Movement> top = Rings[static_cast<std::size_t>(std::min(FilledPoleCount, count) - 1)];
    run->push_back(top);
    if (count > 1) {
        const std::int32_t floor = Blocked ? blocked_index + 1 : 0;
        for (std::int32_t i = count - 2; i >= floor; --i) {
            const Handle<Ring_Movement>& ring = Rings[static_cast<std::size_t>(i)];
            if (!ring || ring->Colour != top->Colour) {
                break;
            }
            run->push_back(ring);
        }
    }
    NumberOfRingMoving = static_cast<std::int32_t>(run->size());
    if (GameManager* gm = GameManager::instance) {
        // RingsSelected compares this length with the number of rings to move to tell a partial
        // move from a full one.
        gm->NumberOfRingsAvailable = NumberOfRingMoving;
    }
    return run;
}

// Returns free slots, not a number capped by the run: a pole of four with three rings gives 1 if
// its top ring matches the lifted colour and 0 if not. An empty pole takes any colour, and so does
// a blocked pole that holds nothing above its block.
std::int32_t PoleScript::CheckAvailable() {
    if (PoleCount == FilledPoleCount) {
        return 0;
    }
    if (FilledPoleCount == 0) {
        return PoleCount;
    }
    const auto count = static_cast<std::int32_t>(Rings.size());
    if (Blocked && count == blocked_index + 1) {
        return PoleCount - FilledPoleCount;
    }
    GameManager* gm = GameManager::instance;
    if (gm != nullptr && gm->MovingRingList && !gm->MovingRingList->empty() && !Rings.empty()) {
        const Ring_Movement* lifted = gm->MovingRingList->front().get();
        const Ring_Movement* top = Rings.back().get();
        if (lifted != nullptr && top != nullptr && lifted->Colour == top->Colour) {
            return PoleCount - FilledPoleCount;
        }
    }
    return 0;
}

// Only the first ring of the run rises; the others stay in their slots until a move is committed.
Task PoleScript::UpwardAnimation() {
    if (RingReadyToMoveList && !RingReadyToMoveList->empty() && RingReadyToMoveList->front()) {
        engine::Transform& ring = RingReadyToMoveList->front()->transform();
        tweens().move(ring, StartingPos, kLiftSec);
        Handle<PoleScript> self(this);
        // isExpanding keeps this pole from starting another lift until the turn completes. The
        // callback goes through a handle because the pole may be gone by then.
        tweens().rotate(ring, kTwoTurns, kLiftSec, RotateMode::FullAngle).onComplete([self] {
            if (self) {
                self->isExpanding = false;
            }
        });
    }
    Vibration::Vibrate(kLiftedVibrationMs);
    co_await NextFrame{};
}

// Runs on the target pole. All bookkeeping is done before the first wait, so a following tap
// already sees the new stacks. When no ring fits, the source takes its lifted ring back and
// nothing is recorded.
Task PoleScript::RingsSelected() {
    GameManager* gm = GameManager::instance;
    TransferData* stack = TransferData::instance;
    if (gm == nullptr || stack == nullptr) {
        co_return;
    }
    const std::int32_t runLength = gm->NumberOfRingsAvailable;
    const std::int32_t toMove = gm->RingsNeedToMove();
    Handle<PoleScript> source = gm->FirstPole;
    if (!source) {
        co_return;
    }
    if (toMove <= 0) {
        source->startTask(source->ReturnRing());
        co_return;
    }
    std::shared_ptr<RingList> moved = gm->MovingRingList;
    // Cleared here so that the source does not depend on the lift's completion callback once its
    // ring flies off.
    source->isExpanding = false;
    // Read before Push, so the current size is the position the new record gets: with three
    // records on the stack, index becomes 3.
    index = static_cast<std::int32_t>(stack->stackList.size());
    if (toMove < runLength) {
        gm->UpdateRingList();
        // Fetched again after the update, so the record and both stacks use the list the manager
        // now holds.
        moved = gm->MovingRingList;
    }
    stack->Push(source, this, moved);
    RemoveRings(*source, *moved);
    AddRings(*moved);
    gm->RingTransfer(*this, static_cast<std::size_t>(index));
    gm->FirstPole = nullptr;
    receving = true;
    receivingCount += 1;
    gm->Upward = false;
    // Has to follow RemoveRings, because the check looks at how many rings the source has left.
    if (source->Blocked) {
        source->CheckBlockedStatus();
    }
    auto activateUndo = [] {
        if (SoundManager* sound = SoundManager::instance; sound != nullptr && !sound->ReverseActive) {
            sound->ReverseActive = true;
            sound->UpdateReverseButton();
        }
    };
    // A full move releases the source at once, a partial one only on the next frame.
    if (toMove == runLength) {
        source->moving = false;
        activateUndo();
        co_return;
    }
    activateUndo();
    co_await NextFrame{};
    if (source) {
        source->moving = false;
    }
}

// Works from the record at index, so RingsSelected must have pushed it first. Rings start 0.2 s
// apart, and completion is tested only by the last of several overlapping moves into this pole.
Task PoleScript::MoveRingsWithDelay() {
    TransferData* stack = TransferData::instance;
    GameManager* gm = GameManager::instance;
    if (stack == nullptr || gm == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= stack->stackList.size()) {
        co_return;
    }
    // The record and its ring list are copied, so the loop does not depend on the stack staying
    // unchanged during the waits.
    const MoveRecord record = stack->stackList[static_cast<std::size_t>(index)];
    const RingList rings = record.RingsMoved ? *record.RingsMoved : RingList{};
    const Handle<PoleScript> source = record.firstPole;
    const Handle<PoleScript> self(this);
    for (const Handle<Ring_Movement>& ring : rings) {
        if (ring) {
            startTask(ring->MoveRings(self, source));
        }
        // The moved rings have already left the source's stack, so its back is the newly uncovered
        // ring. Repeating this for each moved ring is harmless, since RevealRings ignores a ring
        // that is not hidden.
        if (hiidenRings && source && !source->Rings.empty() && source->Rings.back()) {
            source->RevealRings(*source->Rings.back());
        }
        co_await WaitSeconds(kRingStaggerSec);
    }
    if (SoundManager* sound = SoundManager::instance) {
        sound->playSource(sound->RingFalling);
    }
    // For three rings this adds 0.75 s to the 0.6 s of stagger, 1.35 s in total.
    co_await WaitSeconds(static_cast<float>(rings.size()) * kLandingPerRingSec);
    receving = false;
    // With two moves under way the first to finish sees 2 and stops here; the second sees 1 and
    // carries on.
    const std::int32_t pendingBefore = receivingCount;
    receivingCount -= 1;
    if (pendingBefore != 1) {
        co_return;
    }
    if (CheckReceving) {
        if (LevelManager* level = LevelManager::instance) {
            level->startTask(level->FirstClickNewPOle());
        }
        CheckReceving = false;
    }
    co_await NextFrame{};
    if (!CheckWinningCondition()) {
        co_return;
    }
    if (GameManager* round = GameManager::instance) {
        round->FinishedPoleList.push_back(self);
        if (TransferData* records = TransferData::instance) {
            records->RemoveTravalData();
        }
        startTask(round->WaveForSinglePole(self));
    }
    completed = true;
    if (Confetti) {
        Confetti->setActive(true);
    }
    if (StarAura) {
        StarAura->setActive(true);
    }
    co_await WaitSeconds(kCompletedSoundDelaySec);
    if (SoundManager* sound = SoundManager::instance) {
        sound->playSource(sound->poleCompletedSound);
    }
    if (GameManager* round = GameManager::instance) {
        startTask(round->PoleCompleted());
    }
    // Together with the 0.5 s before the sound, the aura stays on for about 3.5 s.
    co_await WaitSeconds(kStarAuraSec);
    if (StarAura) {
        StarAura->setActive(false);
    }
}

// The pole must be filled to its capacity, that capacity must equal the round's ring count per
// pole, and every ring must share the bottom ring's colour. An empty pole never wins.
bool PoleScript::CheckWinningCondition() const {
    const GameManager* gm = GameManager::instance;
    if (gm == nullptr || Rings.empty()) {
        return false;
    }
    const auto count = static_cast<std::int32_t>(Rings.size());
    if (gm->NumberOfChildInPole != PoleCount || gm->NumberOfChildInPole != count) {
        return false;
    }
    const Ring_Movement* bottom = Rings.front().get();
    return bottom != nullptr && std::all_of(Rings.begin(), Rings.end(), [bottom](const Handle<Ring_Movement>& r) {
               return r && r->Colour == bottom->Colour;
           });
}

// Runs on the source pole. The tap state is reset before the ring moves, so the next tap counts as
// a first tap.
Task PoleScript::ReturnRing() {
    StopUpwardMovement();
    playClick(false);
    GameManager* gm = GameManager::instance;
    if (gm != nullptr) {
        gm->FirstPole = nullptr;
    }
    if (gm == nullptr || !gm->MovingRingList || gm->MovingRingList->empty()) {
        co_return;
    }
    // Only the front ring was raised, so only that one has to come down.
    startTask(DownWardMovement(gm->MovingRingList->front()));
    if (CheckUpward) {
        CheckUpward = false;
        co_await WaitSeconds(kCallInAfterReturnSec);
        if (LevelManager* level = LevelManager::instance) {
            level->startTask(level->FirstClickNewPOle());
        }
    }
}

Task PoleScript::DownWardMovement(Handle<Ring_Movement> ring) {
    if (!ring || !ring->ChildPolePosition) {
        co_return;
    }
    const Vector3 slot = ring->ChildPolePosition->position();
    engine::Transform& t = ring->transform();
    tweens().kill(t);
    tweens().move(t, slot, kReturnSec);
    tweens().rotate(t, kTwoTurnsBack, kReturnSec, RotateMode::FullAngle);
    co_await WaitSeconds(kReturnSec);
    // The ring may be gone after the wait; if not, it is set exactly on its slot.
    if (ring) {
        ring->transform().setPosition(slot);
    }
}

void PoleScript::StopUpwardMovement() {
    if (RingReadyToMoveList && !RingReadyToMoveList->empty()) {
        const Handle<Ring_Movement>& first = RingReadyToMoveList->front();
        if (first && first->child) {
            tweens().kill(*first->child);
        }
    }
    if (GameManager* gm = GameManager::instance) {
        gm->Upward = false;
    }
    isExpanding = false;
    moving = false;
}

void PoleScript::StopReturnRing() {
    const GameManager* gm = GameManager::instance;
    if (gm == nullptr || !gm->MovingRingList) {
        return;
    }
    for (const Handle<Ring_Movement>& ring : *gm->MovingRingList) {
        if (ring && ring->child) {
            tweens().kill(*ring->child);
        }
    }
}

// Rings are matched by handle, but the count drops by the full list size, so the list must hold
// only rings of firstPole.
void PoleScript::RemoveRings(PoleScript& firstPole, const RingList& list) {
    for (const Handle<Ring_Movement>& ring : list) {
        const auto it = std::find(firstPole.Rings.begin(), firstPole.Rings.end(), ring);
        if (it != firstPole.Rings.end()) {
            firstPole.Rings.erase(it);
        }
    }
    firstPole.FilledPoleCount -= static_cast<std::int32_t>(list.size());
}

// Appends in list order, top ring first, so a run lands reversed: the former top ring ends up
// lowest. The slot assigned here is what PerformJump flies to, so this must happen before the
// flight starts.
void PoleScript::AddRings(const RingList& list) {
    for (const Handle<Ring_Movement>& ring : list) {
        Rings.push_back(ring);
        FilledPoleCount += 1;
        const std::size_t slot = Rings.size() - 1;
        if (ring && slot < ChildPolePos.size()) {
            ring->ChildPolePosition = ChildPolePos[slot];
        } else if (ring) {
            engine::Log::error("PoleScript: pole " + gameObject().name() + " has no slot " + std::to_string(slot));
        }
    }
}

// After the swap Colour holds the hidden look, which the colour rules then compare, and
// SecondColourEnum keeps the true colour.
void PoleScript::HideRings(Ring_Movement& ring) {
    if (ring.QuestainMark) {
        ring.QuestainMark->setActive(true);
    }
    if (ring.child && black) {
        if (auto* renderer = ring.child->gameObject().getComponent<engine::MeshRenderer>()) {
            renderer->setSharedMaterial(black);
        }
    }
    ring.BLACKRING = true;
    std::swap(ring.Colour, ring.SecondColourEnum);
}

void PoleScript::RevealRings(Ring_Movement& ring) {
    if (!ring.BLACKRING) {
        return;
    }
    // Cleared before the animation, so a second call during it returns early.
    ring.BLACKRING = false;
    if (ring.QuestainMark) {
        ring.QuestainMark->setActive(false);
    }
    Handle<Ring_Movement> handle(ring);
    engine::Tweens* tw = &tweens();
    // The material changes while the ring is scaled to zero, so the switch is not seen. The
    // callbacks hold the ring's handle and the tween system, not this pole.
    tw->scale(ring.transform(), Vector3::zero(), kRevealStepSec).onComplete([handle, tw] {
        if (!handle) {
            return;
        }
        if (handle->child && handle->OriginalColour) {
            if (auto* renderer = handle->child->gameObject().getComponent<engine::MeshRenderer>()) {
                renderer->setSharedMaterial(handle->OriginalColour);
            }
        }
        handle->Colour = handle->SecondColourEnum;
        tw->scale(handle->transform(), Vector3::one(), kRevealStepSec).onComplete([handle, tw] {
            if (handle) {
                tw->kill(handle->transform());
            }
        });
    });
}

bool PoleScript::IsThereNutsAboveBlocker() const {
    return static_cast<std::int32_t>(Rings.size()) != blocked_index + 1;
}

// A block ties two poles together and opens only when each is down to blocked_index + 1 rings,
// which is 2 for a blocked_index of 1. Whichever pole gets there first leaves the block closed.
void PoleScript::CheckBlockedStatus() {
    if (static_cast<std::int32_t>(Rings.size()) != blocked_index + 1) {
        return;
    }
    engine::Log::debug("checkBlock");
    if (!BlockConnectedPole) {
        return;
    }
    if (FogNewPole) {
        FogNewPole->setActive(false);
    }
    engine::Log::debug("Block");
    if (BlockConnectedPole->IsThereNutsAboveBlocker()) {
        return;
    }
    // Both poles are unlocked at once; the rising block afterwards is only visual.
    Blocked = false;
    BlockConnectedPole->Blocked = false;
    if (!Block) {
        return;
    }
    Handle<engine::GameObject> block = Block;
    Handle<engine::GameObject> fog = FogNewPole;
    tweens().moveY(block->transform(), StartingPos.y, kBlockRiseSec).onComplete([block, fog] {
        if (!block) {
            return;
        }
        if (fog) {
            fog->transform().setPosition(block->transform().position());
            fog->setActive(true);
        }
        block->setActive(false);
    });
}

} // namespace pirrowick
