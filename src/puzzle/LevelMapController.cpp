/*
 * Builds the level map from the stored number of levels won and lets the player go on from there.
 * On start it restores the map's height, numbers and colours the platforms, places the marker and
 * the ring, then scrolls the map down with a delayed tween whose end stores the height for the
 * next visit. Numbering has to come before placing, because it fills the `platforms` list that
 * placing indexes. Levels count from 1 and the list from 0: with 3 levels won, index 2 is the last
 * won platform and index 3 the next.
 */
#include "puzzle/LevelMapController.hpp"

#include "platform/TaskHandle.hpp"
#include "platform/AudioSource.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/Preferences.hpp"
#include "platform/Screens.hpp"
#include "platform/TaskWaits.hpp"
#include "platform/Tweens.hpp"
#include "puzzle/LevelChaining.hpp"
#include "puzzle/Platform.hpp"
#include "puzzle/PlatformsController.hpp"
#include "puzzle/PlayerPrefsManager.hpp"
#include "puzzle/PlayerRingController.hpp"
#include "puzzle/Vibration.hpp"

#include <algorithm>
#include <sstream>

namespace pirrowick {

using engine::Handle;
using engine::Vector3;

namespace {

constexpr float kHighRingY = 7.0f;
constexpr float kLowRingY = 2.0f;
constexpr float kDropAtOnce = 5.0f;
// Equal to the ring's 0.2 s wait plus its 1 s hop, so the map starts to move about when the ring
// lands.
constexpr float kScrollDelaySec = 1.2f;
constexpr float kScrollSec = 1.0f;
constexpr float kGrowDelaySec = 1.0f;
constexpr float kGrowSec = 0.5f;
constexpr float kGrowScale = 1.2f;
constexpr int kPlayVibrationMs = 30;

// Stream formatting keeps six significant digits and drops trailing zeros: 2.5 gives "2.5", where
// `std::to_string` would give "2.500000".
std::string formatFloat(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

void LevelMapController::awake() {
    // Needed before `start`, where checking off won platforms can already call `playTick`.
    _audioSource = gameObject().getComponent<engine::AudioSource>();
}

void LevelMapController::start() {
    engine::Preferences& prefs = engine().preferences();
    Vector3 position = transform().position();
    // Without a stored height the map stays where the scene put it.
    position.y = prefs.getFloat("mapY", position.y);
    transform().setPosition(position);
    // Tested after the stored height is applied. The 5 unit drop is made at once, without a tween,
    // and reaches "mapY" only when a later scroll ends.
    if (playerRing && playerRing->transform().position().y > kHighRingY) {
        position.y -= kDropAtOnce;
        transform().setPosition(position);
    }
    // Logs the stored value, not the height in use: 0 when nothing is stored, and without the drop
    // above.
    engine::Log::debug("Y Value is" + formatFloat(prefs.getFloat("mapY", 0.0f)));

    // Levels won. Nothing is won on a fresh install, so the first level is the next one and the
    // play button leads into it; a damaged negative value reads the same way.
    currentUnlockedLevel = std::max(prefs.getInt(PlayerPrefsManager::Level, 0), 0);
    const std::int32_t won = currentUnlockedLevel;
    if (won < kMaxNumberedLevels) {
        numberPlatforms(won);
        placeRing(won);
    } else if (static_cast<std::size_t>(won - 1) < blastObjects.size() && blastObjects[static_cast<std::size_t>(won - 1)]) {
        engine::Log::debug(blastObjects[static_cast<std::size_t>(won - 1)]->name());
    }
    startTask(MoveTransform());
}

// Appends to `platforms` without clearing it, so a second call would list every platform twice.
// Empty handles are skipped and take no number, which keeps `platforms[k]` the platform of level k
// + 1.
void LevelMapController::numberPlatforms(std::int32_t won) {
    std::int32_t k = 0;
    for (const Handle<PlatformsController>& group : allPlatforms) {
        if (!group) {
            continue;
        }
        for (const Handle<Platform>& platform : group->childPlatforms) {
            if (!platform) {
                continue;
            }
            // `k` counts from 0, so the platform at index `won` is the first one not won. With 3
            // won, k = 3 is highlighted and labelled 4, while k = 0 to 2 are checked below.
            if (k == won) {
                platform->ChangePlatformColor(upcoming);
                if (platform->questionMark) {
                    platform->questionMark->setActive(false);
                }
                startTask(growPlate(platform));
            }
            platform->SetLevelIdx(k + 1);
            if (k + 1 <= won) {
                platform->ChangePlatformColor(completed);
                platform->ToggleCheckMark(true);
            }
            platforms.push_back(platform);
            ++k;
            count = k;
        }
    }
}

void LevelMapController::placeRing(std::int32_t won) {
    // Null for an index outside the path, including -1 when nothing is won, and for a platform
    // without a marker position.
    const auto markerOf = [this](std::int32_t k) -> engine::Transform* {
        if (k < 0 || static_cast<std::size_t>(k) >= platforms.size() || !platforms[static_cast<std::size_t>(k)]) {
            return nullptr;
        }
        return platforms[static_cast<std::size_t>(k)]->BlastObjectTransform();
    };
    engine::Transform* next = markerOf(won);
    // Null once the whole path is won, for example 10 won on a map of 10 platforms; marker and
    // ring then stay where they are.
    if (next == nullptr) {
        engine::Log::warning("LevelMapController: the map has no platform for level " + std::to_string(won + 1));
        return;
    }
    if (currentBlastObject) {
        currentBlastObject->transform().setPosition(next->position());
        // Centres the marker's first child before the ring is attached below, so a ring newly
        // attached to a childless marker is not taken for it.
        if (currentBlastObject->transform().childCount() > 0) {
            currentBlastObject->transform().child(0).setLocalPosition(Vector3::zero());
        }
        if (playerRing) {
            playerRing->transform().setParent(&currentBlastObject->transform(), true);
        }
    }
    if (!playerRing) {
        return;
    }
    engine::Transform* last = markerOf(won - 1);
    if (last == nullptr) {
        // Nothing won yet: the ring waits on the first platform.
        playerRing->transform().setPosition(next->position());
        return;
    }
    playerRing->transform().setPosition(last->position());
    if (static_cast<std::size_t>(won - 1) < blastObjects.size() && blastObjects[static_cast<std::size_t>(won - 1)]) {
        engine::Log::debug(blastObjects[static_cast<std::size_t>(won - 1)]->name());
    }
    // The task runs on the ring's own component and gets the target by value, as a fixed point
    // that does not follow the map when it scrolls.
    playerRing->startTask(playerRing->MoveRingToNextlevel(next->position()));
}

engine::Task LevelMapController::growPlate(Handle<Platform> platform) {
    co_await engine::WaitSeconds(kGrowDelaySec);
    // Checked after the wait, since the platform may be gone a second later; the handle is passed
    // by value so the task keeps its own copy.
    if (platform && platform->plateTransform) {
        tweens().scale(*platform->plateTransform, kGrowScale, kGrowSec);
    }
}

void LevelMapController::storeHeight() {
    engine().preferences().setFloat("mapY", transform().position().y);
    engine().preferences().save();
}

engine::Task LevelMapController::MoveTransform() {
    // With the ring below 2 the map does not scroll, and "mapY" is left as stored.
    if (!playerRing || playerRing->transform().position().y < kLowRingY) {
        co_return;
    }
    co_await engine::WaitSeconds(kScrollDelaySec);
    // The ring may have been destroyed during the wait, so the check at the top no longer covers
    // the reads below.
    if (!playerRing) {
        co_return;
    }
    const float fromY = transform().position().y;
    // The tween callbacks hold a handle instead of `this`, so one that fires after the map is
    // destroyed stores nothing.
    const Handle<LevelMapController> self(this);
    tweens().moveY(transform(), fromY - 1.0f, kScrollSec).onComplete([self] {
        if (self) {
            self->storeHeight();
        }
    });
    if (playerRing->transform().position().y > kHighRingY) {
        tweens().moveY(transform(), fromY - kDropAtOnce, kScrollSec).onComplete([self] {
            if (self) {
                self->storeHeight();
            }
        });
    }
}

void LevelMapController::playTick() {
    if (_audioSource && tickClip) {
        _audioSource->playOneShot(tickClip);
    }
}

void LevelMapController::LoadNextLevel() {
    engine::Screens& screens = engine().screens();
    int next = firstLevelBuildIndex + currentUnlockedLevel;
    // `count() - 2` is the last index reached in order. With 20 screens and a first index of 1, 3
    // won loads 4, while 18 won gives 19, which is past 18, and a level is drawn.
    if (next > screens.count() - 2) {
        // Every authored level is won: play a drawn one, as the level flow does.
        engine::Random& random = engine().random();
        next = LevelChaining::drawLevel(5, screens.count() - 2, screens.count(),
                                        [&random](int lo, int hi) { return random.range(lo, hi); });
    }
    screens.load(next);
    Vibration::Vibrate(kPlayVibrationMs);
}

} // namespace pirrowick
