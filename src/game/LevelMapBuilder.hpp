#pragma once

namespace pirrowick::engine {
class Engine;
}

namespace pirrowick {

/// Builds the level map screen: a zig-zag path of numbered platforms ("Platform<k>", one per level,
/// at least 50) in groups of ten ("PlatformGroup<g>") under the map root "LevelMap"
/// (`LevelMapController`), the player ring ("PlayerRing", `PlayerRingController`, with three
/// trailing pieces), the next level's marker ("CurrentBlastObject"), the camera with its drag
/// ("Main Camera", `CameraScroller`) and the play button ("MapCanvas/PlayButton").
class LevelMapBuilder final {
public:
    /// `levelCount`: levels in the build; their first has build index 1.
    static void build(engine::Engine& engine, int levelCount);
};

} // namespace pirrowick
