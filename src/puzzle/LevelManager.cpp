/*
 * Runs the buttons of a level: restart and moving on, undo, the extra pole and the panels. Undo
 * pops a record from TransferData and replays it ring by ring in ReverseMoving(). The extra pole
 * goes from buttonNewPOle(), directly or through an ad, to applyPowerUp(), which first calls the
 * pole in and then adds one place per use. Both close the poles' tap colliders while they work,
 * and ReversingCount settles when they may open again. Progress, free uses and level numbers live
 * in the engine's preferences.
 */
#include "puzzle/LevelManager.hpp"

#include "platform/TaskHandle.hpp"
#include "platform/Engine.hpp"
#include "platform/Screens.hpp"
#include "platform/Button.hpp"
#include "platform/Text.hpp"
#include "platform/Log.hpp"
#include "platform/Preferences.hpp"
#include "platform/TaskWaits.hpp"
#include "platform/Tweens.hpp"
#include "puzzle/GameManager.hpp"
#include "puzzle/LevelChaining.hpp"
#include "puzzle/PlayerPrefsManager.hpp"
#include "puzzle/PoleScript.hpp"
#include "puzzle/RewardedAdHook.hpp"
#include "puzzle/Ring_Movement.hpp"
#include "puzzle/SoundManager.hpp"
#include "puzzle/TransferData.hpp"
#include "puzzle/Vibration.hpp"

#include <algorithm>
#include <string>

namespace pirrowick {

using engine::Handle;
using engine::RotateMode;
using engine::Task;
using engine::Vector3;
using engine::WaitSeconds;

namespace {

constexpr int kButtonVibrationMs = 30;
constexpr int kUndoRingVibrationMs = 15;
constexpr float kWaitForLandingSec = 0.7f;
constexpr float kUndoLegSec = 0.2f;
constexpr float kUndoRingStaggerSec = 0.45f;
constexpr float kUndoSettleSec = 0.2f;
constexpr float kCallInDelaySec = 0.05f;
// A full turn ends where it began, so it is played with RotateMode::FullAngle; a turn by the
// shortest way would not be seen.
const Vector3 kOneTurnBack{0.0f, -360.0f, 0.0f};

} // namespace

LevelManager* LevelManager::instance = nullptr;

void LevelManager::awake() { instance = this; }

void LevelManager::onDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

// An absent value reads as 1, so a new player starts with one free use.
std::int32_t LevelManager::GetNewPoleCount() const { return engine().preferences().getInt("NewPole", 1); }

void LevelManager::SetNewPoleCount(std::int32_t count) {
    engine().preferences().setInt("NewPole", count);
    engine().preferences().save();
}

std::int32_t LevelManager::ReverseCount() const { return engine().preferences().getInt("UndoCount", 1); }

void LevelManager::start() {
    SoundManager* sound = SoundManager::instance;
    const std::int32_t freeUses = GetNewPoleCount();
    if (sound != nullptr) {
        if (sound->NewPoleCount) {
            sound->NewPoleCount->setText(std::to_string(freeUses));
        }
        sound->ReverseActive = false;
        sound->UpdateReverseButton();
        CanvaslevelNumberText = sound->CanvaslevelNumberText;
    }
    if (HomePanel) {
        if (engine::Transform* number = HomePanel->transform().find("circle/number")) {
            HomelevelNumberText = number->gameObject().getComponent<engine::Text>();
        }
        HomePanel->setActive(false);
    }
    if (settingPanel) {
        settingPanel->setActive(false);
    }
    FirstClick = true;
    activatedChildren = 0;
    // The extra pole is the last entry of Poles and waits switched off until FirstClickNewPOle()
    // calls it in.
    if (hasExtraPole()) {
        if (Poles.back()) {
            Poles.back()->gameObject().setActive(false);
        }
    } else {
        // The power-up is unavailable here. The poles stay listed: the undo replay closes them to
        // taps and the tutorial marks them through this list.
        engine::Log::debug("New Pole Powerup Not possible");
        children.clear();
        NewPos.clear();
    }
    if (freeUses == 0) {
        showAdFace();
    }
    if (CanvaslevelNumberText) {
        CanvaslevelNumberText->setText("Level " + std::to_string(engine().preferences().getInt("levelnumber", 1)));
    }
}

void LevelManager::showAdFace() {
    SoundManager* sound = SoundManager::instance;
    if (sound == nullptr || !sound->newPoleButton) {
        return;
    }
    engine::Transform& button = sound->newPoleButton->transform();
    if (button.childCount() >= 3) {
        button.child(1).gameObject().setActive(false);
        button.child(2).gameObject().setActive(true);
    }
}

void LevelManager::Restart() {
    engine().screens().load(engine().screens().currentIndex());
    Vibration::Vibrate(kButtonVibrationMs);
}

// Chooses the next screen from the progress before this step, then stores both numbers one higher.
// With 30 screens and "level" 28, the next-scene rule goes to the following index (28 < 29), while
// the map rule (28 < 28 fails) draws from 5 ... 27. Progress keeps rising once levels are drawn at
// random, so later calls draw as well.
void LevelManager::chain(bool nextSceneRule) {
    engine::Preferences& prefs = engine().preferences();
    const int level = prefs.getInt("level", 1);
    const int count = engine().screens().count();
    engine::Random& random = engine().random();
    const int next = LevelChaining::next(nextSceneRule ? LevelChaining::Rule::NextScene
                                                       : LevelChaining::Rule::LoadLevelMap,
                                         level, count, engine().screens().currentIndex(),
                                         [&random](int lo, int hi) { return random.range(lo, hi); });
    engine().screens().load(next);
    prefs.setInt("level", level + 1);
    prefs.setInt("levelnumber", prefs.getInt("levelnumber", 1) + 1);
    prefs.save();
}

void LevelManager::NextScene() {
    chain(true);
    Vibration::Vibrate(kButtonVibrationMs);
}

void LevelManager::LoadLevelMap() { chain(false); }

// An absent value counts as 0, so the first win stores 1. GameManager::PoleCompleted() calls this
// ahead of its waits for the win screen.
void LevelManager::SaveLevel() {
    engine::Preferences& prefs = engine().preferences();
    prefs.setInt(PlayerPrefsManager::Level, prefs.getInt(PlayerPrefsManager::Level, 0) + 1);
    prefs.save();
}

// Vibrates even with nothing to undo; ReverseMoving() then ends at once on the empty record.
void LevelManager::reverseButton() {
    std::optional<MoveRecord> record =
        TransferData::instance != nullptr ? TransferData::instance->PopData() : std::nullopt;
    Vibration::Vibrate(kButtonVibrationMs);
    startTask(ReverseMoving(std::move(record)));
}

void LevelManager::UndoCallBack() {
    std::optional<MoveRecord> record =
        TransferData::instance != nullptr ? TransferData::instance->PopData() : std::nullopt;
    engine::Log::debug("data received");
    if (!record) {
        engine::Log::error("No data found in the stack!");
        return;
    }
    Vibration::Vibrate(kButtonVibrationMs);
    startTask(ReverseMoving(std::move(record)));
}

void LevelManager::setAllColliders(bool enabled) {
    for (const Handle<PoleScript>& pole : Poles) {
        if (pole) {
            pole->setCollidersEnabled(enabled);
        }
    }
}

// Replays a recorded move backwards: it closes the poles, lets landings finish, then hands the
// rings from the target back to the source one at a time. The record is taken by value because the
// task outlives the caller's variable. A ring that cannot be returned is skipped and does not end
// the task, so the raised ReversingCount is lowered again.
Task LevelManager::ReverseMoving(std::optional<MoveRecord> record) {
    if (!record) {
        co_return;
    }
    GameManager* gm = GameManager::instance;
    // Every pole stops taking taps before anything waits, and the replay counts as running from
    // here, so that no move can start on the poles of the record while it is pending (the end of an
    // earlier replay or the extra pole's call-in must not open the poles meanwhile).
    ReversingCount += 1;
    const std::vector<Handle<PoleScript>> poles = Poles;
    if (gm != nullptr && gm->Upward) {
        if (Handle<PoleScript> lifted = gm->FirstPole) {
            lifted->startTask(lifted->ReturnRing());
        }
        setAllColliders(false);
    } else {
        setAllColliders(false);
        for (const Handle<PoleScript>& pole : poles) {
            // Tested afresh after each wait: two poles that are still receiving cost up to 1.4 s,
            // but one that lands during the first wait adds nothing.
            if (pole && pole->receving) {
                co_await WaitSeconds(kWaitForLandingSec);
            }
        }
    }
    const Handle<PoleScript> target = record->secondPole; // where the rings went
    const Handle<PoleScript> source = record->firstPole;  // where they came from
    const RingList moved = record->RingsMoved ? *record->RingsMoved : RingList{};
    if (target && source) {
        const float liftHeight = target->StartingPos.y;
        engine::Tweens* tw = &tweens();
        // Runs from the last recorded ring to the first: for a record listing A then B, B is put
        // back first and A ends above it.
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            const Handle<Ring_Movement> ring = *it;
            const auto onTarget = std::find(target->Rings.begin(), target->Rings.end(), ring);
            // The count of filled places is also the index of the next free one: with 2 rings on
            // the source, the ring goes to place 2. The lower bound keeps a negative count from
            // wrapping to a huge index.
            const auto slotIndex = static_cast<std::size_t>(std::max(source->FilledPoleCount, 0));
            if (!ring || onTarget == target->Rings.end() || slotIndex >= source->ChildPolePos.size()) {
                engine::Log::warning("LevelManager: a ring of the undone move is no longer where it went");
                continue;
            }
            if (target->completed || source->completed) {
                // The move completed a pole while the replay waited for its landing: a completed
                // pole keeps its rings, as no move made before a completion can be undone.
                engine::Log::warning("LevelManager: a ring of the undone move is on a completed pole");
                continue;
            }
            const Handle<engine::Transform> slot = source->ChildPolePos[slotIndex];
            // The lists change before the flight, so the next ring finds its correct place
            // although this one is still in the air.
            target->Rings.erase(onTarget);
            target->FilledPoleCount -= 1;
            source->Rings.push_back(ring);
            source->FilledPoleCount += 1;

            engine::Transform& t = ring->transform();
            tw->kill(t);
            if (SoundManager* sound = SoundManager::instance) {
                sound->playClick(sound->UpwardClickSound);
            }
            const Vector3 up{t.position().x, liftHeight, t.position().z};
            const Vector3 over = source->StartingPos;
            // Three legs of 0.2 s: up to the lift height, across to the source, down into its
            // place. Each leg starts when the one before completes and tests its handles first,
            // because the ring or the place may be gone by then. The callbacks hold no pointer to
            // this manager.
            tw->move(t, up, kUndoLegSec).onComplete([ring, over, slot, tw] {
                if (!ring) {
                    return;
                }
                tw->move(ring->transform(), over, kUndoLegSec).onComplete([ring, slot, tw] {
                    if (!ring || !slot) {
                        return;
                    }
                    if (SoundManager* sound = SoundManager::instance) {
                        sound->playClick(sound->DownwardClickSound);
                    }
                    engine::Transform& rt = ring->transform();
                    // Read only now, since FirstClickNewPOle() may have moved the pole and its
                    // places during the flight.
                    const Vector3 destination = slot->position();
                    tw->rotate(rt, kOneTurnBack, kUndoLegSec, RotateMode::FullAngle);
                    tw->move(rt, destination, kUndoLegSec).onComplete([ring, slot, tw] {
                        if (!ring || !slot) {
                            return;
                        }
                        ring->transform().setPosition(slot->position());
                        ring->ChildPolePosition = slot;
                        tw->kill(ring->transform());
                    });
                });
            });
            co_await WaitSeconds(kUndoRingStaggerSec);
            Vibration::Vibrate(kUndoRingVibrationMs);
        }
    }
    // Lowered ahead of the settling wait: the last ring flies for 0.6 s, and 0.45 + 0.2 = 0.65 s
    // pass before the poles open. If another replay begins in that time, the count is above 0 and
    // that replay's end opens them instead.
    ReversingCount -= 1;
    co_await WaitSeconds(kUndoSettleSec);
    if (ReversingCount == 0) {
        setAllColliders(true);
    }
    co_await engine::NextFrame{};
}

// Applies one use, free or earned, and tells whether it was accepted. The first calls the extra
// pole in; each later one adds a place to it. With 4 markers the first use shows marker 0, the
// next three show 1, 2 and 3, and a fifth returns false.
bool LevelManager::applyPowerUp() {
    if (!hasExtraPole()) {
        engine::Log::debug("New Pole Powerup Not possible");
        return false;
    }
    const Handle<PoleScript> extra = Poles.back();
    if (FirstClick) {
        NewPoleActivated = true;
        GameManager* gm = GameManager::instance;
        bool deferred = false;
        // The poles are about to be repositioned, so a lifted run is sent back first. CheckUpward
        // leaves the call-in to the returning ring, and CheckReceving below leaves it to a
        // landing; with neither case it starts here at once.
        if (gm != nullptr && gm->Upward) {
            if (Handle<PoleScript> lifted = gm->FirstPole) {
                lifted->CheckUpward = true;
                lifted->startTask(lifted->ReturnRing());
                deferred = true;
            }
        }
        bool receivingFlagged = false;
        for (const Handle<PoleScript>& pole : Poles) {
            if (!pole || pole == extra) {
                continue;
            }
            // Closed until FirstClickNewPOle() has moved the poles, so that no tap starts a move
            // in between.
            pole->setCollidersEnabled(false);
            if (!receivingFlagged && pole->receving) {
                pole->CheckReceving = true;
                receivingFlagged = true;
            }
        }
        if (!deferred && !receivingFlagged) {
            startTask(FirstClickNewPOle());
        }
        return true;
    }
    if (activatedChildren < static_cast<std::int32_t>(children.size())) {
        const Handle<engine::GameObject> marker = children[static_cast<std::size_t>(activatedChildren)];
        if (marker && extra) {
            marker->setActive(true);
            extra->PoleCount += 1;
            if (extra->FogNewPole) {
                extra->FogNewPole->setActive(false);
                extra->FogNewPole->transform().setPosition(marker->transform().position());
                extra->FogNewPole->setActive(true);
            }
            extra->ChildPolePos.emplace_back(marker->transform());
        }
        activatedChildren += 1;
        return true;
    }
    engine::Log::debug("error in pole Powerup");
    return false;
}

void LevelManager::buttonNewPOle() {
    if (!hasExtraPole()) {
        // Nothing to call in here: neither a free use nor an ad is spent on it.
        engine::Log::debug("New Pole Powerup Not possible");
        Vibration::Vibrate(kButtonVibrationMs);
        return;
    }
    // A press while the first call-in is still pending also takes the ad route, as does one with
    // no free use left.
    if (GetNewPoleCount() <= 0 || NewPoleActivated) {
        engine::Log::debug("No more poles - calling ad for extra slot");
        Vibration::Vibrate(kButtonVibrationMs);
        // The ad may finish after the level is gone, so the callback holds a handle and checks it.
        // An earned use goes to applyPowerUp() without touching the stored free uses.
        Handle<LevelManager> self(this);
        RewardedAdHook::show(false, [self](int) {
            if (self) {
                self->NewPoleCallBack();
            }
        });
        return;
    }
    // Applied before it is paid for: with all places already open it returns false and the free
    // use is kept.
    if (!applyPowerUp()) {
        return;
    }
    const std::int32_t left = GetNewPoleCount() - 1;
    SetNewPoleCount(left);
    SoundManager* sound = SoundManager::instance;
    if (sound != nullptr) {
        sound->playClick(sound->NewPoleSound);
        if (sound->NewPoleCount) {
            sound->NewPoleCount->setText(std::to_string(left));
        }
    }
    if (left == 0) {
        showAdFace();
    }
    Vibration::Vibrate(kButtonVibrationMs);
}

void LevelManager::NewPoleCallBack() { applyPowerUp(); }

Task LevelManager::FirstClickNewPOle() {
    co_await WaitSeconds(kCallInDelaySec);
    // Both continuations (the returned ring and the last landing) may ask for the call-in; it
    // happens once per level.
    if (!FirstClick || !hasExtraPole()) {
        co_return;
    }
    const Handle<PoleScript> extra = Poles.back();
    if (!extra) {
        co_return;
    }
    extra->gameObject().setActive(true);
    extra->PoleCount = 1;
    extra->ChildPolePos.clear();
    if (children.front()) {
        children.front()->setActive(true);
        extra->ChildPolePos.emplace_back(children.front()->transform());
    }
    for (std::size_t i = 1; i < children.size(); ++i) {
        if (children[i]) {
            children[i]->setActive(false);
        }
    }
    for (std::size_t i = 0; i < Poles.size(); ++i) {
        const Handle<PoleScript>& pole = Poles[i];
        if (!pole) {
            continue;
        }
        if (i < NewPos.size() && NewPos[i]) {
            pole->transform().setPosition(NewPos[i]->position());
        }
        pole->computeStartingPos();
        // Rings are set onto their places by hand, ring k on place k, so they follow the pole to
        // its new position. The loop stops at the end of the shorter list.
        for (std::size_t k = 0; k < pole->Rings.size() && k < pole->ChildPolePos.size(); ++k) {
            if (pole->Rings[k] && pole->ChildPolePos[k]) {
                pole->Rings[k]->transform().setPosition(pole->ChildPolePos[k]->position());
            }
        }
        // While an undo replay runs, its end opens the poles again.
        if (ReversingCount == 0) {
            pole->setCollidersEnabled(true);
        }
    }
    if (extra->FogNewPole && !extra->ChildPolePos.empty() && extra->ChildPolePos.front()) {
        extra->FogNewPole->transform().setPosition(extra->ChildPolePos.front()->position());
        extra->FogNewPole->setActive(true);
    }
    // From here buttonNewPOle() accepts free uses again, and applyPowerUp() adds places, beginning
    // at marker 1.
    NewPoleActivated = false;
    FirstClick = false;
    activatedChildren += 1;
}

void LevelManager::HomeButton() {
    if (HomePanel) {
        HomePanel->setActive(true);
    }
    if (ButtonsPanel) {
        ButtonsPanel->setActive(false);
    }
    if (HomelevelNumberText) {
        HomelevelNumberText->setText(std::to_string(engine().preferences().getInt("level", 1)));
    }
    Vibration::Vibrate(kButtonVibrationMs);
}

void LevelManager::SetingButton() {
    if (settingPanel) {
        settingPanel->setActive(true);
    }
    if (ButtonsPanel) {
        ButtonsPanel->setActive(false);
    }
    Vibration::Vibrate(kButtonVibrationMs);
}

void LevelManager::Closebutton() {
    if (settingPanel) {
        settingPanel->setActive(false);
    }
    if (ButtonsPanel) {
        ButtonsPanel->setActive(true);
    }
    // The time scale goes back to 1 whatever it was, so a paused game runs again.
    engine().time().setTimeScale(1.0f);
    Vibration::Vibrate(kButtonVibrationMs);
}

} // namespace pirrowick
