#pragma once

#include <string>

namespace pirrowick::engine {
class Engine;
}

namespace pirrowick {

struct LevelData;

/// Builds a level screen from a level file's data: the camera, the poles with their slots, lift tops,
/// effects and tap colliders, the rings, the blocks, the extra pole with its slot markers and the
/// positions of every pole once it is called in, the round controller, the move record stack, the
/// level manager, the sound manager, the tutorial pieces and the in-level UI (button bar, home and
/// settings panels, win screen).
///
/// Object names the tools and the front end rely on: "Pole0" ... (the file's poles in order),
/// "ExtraPole", "Ring<p>_<k>" (ring k of pole p at start), "Block<i>", "GameManager",
/// "TransferData", "LevelManager", "SoundManager", "Main Camera", "LevelCanvas". Call it inside a
/// screen build (components awake when the build ends).
class LevelScreenBuilder final {
public:
    static void build(engine::Engine& engine, const LevelData& level);

    static std::string poleName(int index) { return "Pole" + std::to_string(index); }
    static constexpr const char* kExtraPoleName = "ExtraPole";
};

} // namespace pirrowick
