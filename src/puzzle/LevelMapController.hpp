#pragma once

#include "platform/Component.hpp"
#include "platform/Task.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pirrowick::engine {
class AudioClip;
class AudioSource;
class Material;
} // namespace pirrowick::engine

namespace pirrowick {

class Platform;
class PlatformsController;
class PlayerRingController;

/// The level map: a path of numbered platforms, the won ones checked, the next one highlighted,
/// and the player ring hopping from the last won level to the next. Progress is "Level" (levels
/// won, 0 when absent); the map's height is kept as "mapY". From `kMaxNumberedLevels` levels won on,
/// the platforms are neither numbered nor is the ring placed or hopped; the map still scrolls.
class LevelMapController final : public engine::Component {
public:
    /// From this many levels won on, the map neither numbers nor hops.
    static constexpr std::int32_t kMaxNumberedLevels = 50;

    std::int32_t firstLevelBuildIndex = 1;  ///< build index of the map's first level (set in the scene)
    std::int32_t currentUnlockedLevel = 0;  ///< levels won, read at creation
    std::int32_t count = 0;
    std::vector<engine::Handle<PlatformsController>> allPlatforms;
    std::vector<engine::Handle<Platform>> platforms; ///< every platform in path order, filled at start
    std::vector<engine::Handle<engine::GameObject>> blastObjects;
    engine::Handle<PlayerRingController> playerRing;
    engine::Handle<engine::GameObject> currentBlastObject;
    std::shared_ptr<engine::Material> completed, upcoming;
    std::shared_ptr<const engine::AudioClip> tickClip;
    engine::Handle<engine::AudioSource> _audioSource;

    /// The map's play button: the next level to play; vibrates 30 ms.
    void LoadNextLevel();
    /// The tick of a check mark.
    void playTick();

protected:
    void awake() override;
    void start() override;

private:
    /// Numbers the platforms in path order, checks the won ones and highlights the next one.
    void numberPlatforms(std::int32_t won);
    /// Puts the marker on the next platform and the ring on the last won one, and starts the hop.
    void placeRing(std::int32_t won);
    engine::Task growPlate(engine::Handle<Platform> platform);
    engine::Task MoveTransform();
    void storeHeight();
};

} // namespace pirrowick
