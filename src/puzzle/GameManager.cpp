/*
 * Holds the state of a move between two taps and runs the win sequence. RingsNeedToMove() weighs
 * the free places against the lifted run, UpdateRingList() cuts the run to that number, and
 * RingTransfer() starts the landing when the record in TransferData holds rings. PoleCompleted()
 * counts finished poles up to NumberOfColor, then saves through LevelManager and, after its waits,
 * shows the win screen. The lifted run, the two ring counters and FinishedPoleList are filled from
 * outside and must be current before these methods use them.
 */
#include "puzzle/GameManager.hpp"

#include "platform/TaskHandle.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/TaskWaits.hpp"
#include "platform/Tweens.hpp"
#include "puzzle/ColliderSwitcherHelp.hpp"
#include "puzzle/LevelManager.hpp"
#include "puzzle/PoleScript.hpp"
#include "puzzle/Ring_Movement.hpp"
#include "puzzle/SoundManager.hpp"
#include "puzzle/TransferData.hpp"
#include "puzzle/Vibration.hpp"

#include <algorithm>
#include <string>

namespace pirrowick {

using engine::Handle;
using engine::Task;
using engine::WaitSeconds;

namespace {

constexpr int kLevelFrameRate = 120;
constexpr float kConfettiReplayAfterSec = 1.0f;
constexpr float kWinScreenAfterSec = 2.0f;
constexpr int kWinVibrationMs = 30;
constexpr float kWaveShakeSec = 0.2f;
constexpr float kWaveShakeStrength = 0.5f;
constexpr int kWaveVibrato = 10;
constexpr float kWaveRandomness = 90.0f;
constexpr float kWaveStepSec = 0.01f;

} // namespace

GameManager* GameManager::instance = nullptr;

void GameManager::awake() { instance = this; }

void GameManager::onDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void GameManager::start() {
    engine().time().setTargetFrameRate(kLevelFrameRate);
    levelManagerObject = engine().scene().find("LevelManager");
    levelManager = levelManagerObject ? levelManagerObject->getComponent<LevelManager>() : nullptr;
    if (WinningCanvas) {
        WinningCanvas->setActive(false);
    }
    NumberOfColorCompleted = 0;
    // A count of 0 cannot be met: the first completion already makes the other counter 1, so
    // PoleCompleted() would not reach the win sequence.
    if (NumberOfColor == 0) {
        engine::Log::warning("add number of color need to be sorted");
    }
    Vibration::Init();
}

std::int32_t GameManager::RingsNeedToMove() {
    engine::Log::debug(" NumberOfRingsAvailable--" + std::to_string(NumberOfRingsAvailable) +
                       "NumberOfRingsCanBeMoved--" + std::to_string(NumberOfRingsCanBeMoved));
    return std::min(NumberOfRingsCanBeMoved, NumberOfRingsAvailable);
}

void GameManager::UpdateRingList() {
    const std::int32_t keep = std::max(RingsNeedToMove(), 0);
    if (MovingRingList) {
        // The run is stored top ring first, so dropping from the end keeps the upper rings: 3
        // lifted rings and 2 free places leave the top 2. The list is shared, so a holder of the
        // same pointer sees it shortened.
        while (static_cast<std::int32_t>(MovingRingList->size()) > keep) {
            MovingRingList->pop_back();
        }
    }
    engine::Log::debug(std::to_string(MovingRingList ? MovingRingList->size() : 0));
}

void GameManager::RingTransfer(PoleScript& pole, std::size_t index) {
    const TransferData* stack = TransferData::instance;
    if (stack == nullptr || index >= stack->stackList.size()) {
        return;
    }
    const MoveRecord& record = stack->stackList[index];
    if (record.RingsMoved && !record.RingsMoved->empty()) {
        startTask(pole.MoveRingsWithDelay());
    }
}

Task GameManager::PoleCompleted() {
    NumberOfColorCompleted += 1;
    // Equality lets the sequence run for just one completion; earlier and later ones return here.
    if (NumberOfColorCompleted != NumberOfColor) {
        co_return;
    }
    if (levelManager) {
        levelManager->SaveLevel();
    }
    if (SoundManager* sound = SoundManager::instance) {
        sound->playSource(sound->winningSound);
    }
    if (ColliderSwitcherHelp::Instance != nullptr) {
        ColliderSwitcherHelp::Instance->LevelComplete();
    }
    if (levelManager) {
        if (levelManager->ButtonsPanel) {
            levelManager->ButtonsPanel->setActive(false);
        }
        if (levelManager->HomePanel) {
            levelManager->HomePanel->setActive(false);
        }
    }
    // The waits add up: confetti replays 1 s after the last pole completes and the win screen
    // follows at 3 s.
    co_await WaitSeconds(kConfettiReplayAfterSec);
    WaveAnimation();
    co_await WaitSeconds(kWinScreenAfterSec);
    if (WinningCanvas) {
        WinningCanvas->setActive(true);
    }
    Vibration::Vibrate(kWinVibrationMs);
}

void GameManager::WaveAnimation() {
    // Switching on an object that is already on would change nothing, so each confetti goes off
    // and on again to restart.
    for (auto it = FinishedPoleList.rbegin(); it != FinishedPoleList.rend(); ++it) {
        if (*it && (*it)->Confetti) {
            (*it)->Confetti->setActive(false);
            (*it)->Confetti->setActive(true);
        }
    }
}

Task GameManager::WaveForSinglePole(Handle<PoleScript> pole) {
    if (!pole) {
        co_return;
    }
    // A copy, because the pole's list may change while this task waits between parts.
    const RingList rings = pole->Rings;
    engine::Tweens* tw = &tweens();
    for (auto ring = rings.rbegin(); ring != rings.rend(); ++ring) {
        if (!*ring) {
            continue;
        }
        std::vector<Handle<engine::Transform>> parts;
        for (engine::Transform* part : (*ring)->transform().children()) {
            parts.emplace_back(part);
        }
        for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
            if (!*part || !(*part)->gameObject().activeSelf()) {
                continue;
            }
            Handle<engine::Transform> target = *part;
            // Ends a shake still running on this part, so that two tweens do not work on its scale
            // at once.
            tw->kill(*target);
            tw->shakeScale(*target, kWaveShakeSec, engine::Vector3{kWaveShakeStrength, kWaveShakeStrength, kWaveShakeStrength}, kWaveVibrato, kWaveRandomness, true)
                .onComplete([target, tw] {
                    if (target) {
                        tw->kill(*target);
                    }
                });
            // Each part starts a nominal 0.01 s after the one before, far less than the 0.2 s
            // shake, so neighbours overlap and the shakes read as one wave.
            co_await WaitSeconds(kWaveStepSec);
        }
    }
}

void GameManager::DeactivatePoles() {
    if (!levelManager) {
        return;
    }
    for (const Handle<PoleScript>& pole : levelManager->Poles) {
        if (pole) {
            pole->transform().setLocalScale(engine::Vector3::zero());
        }
    }
}

} // namespace pirrowick
