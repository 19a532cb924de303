#pragma once

#include "puzzle/rules/LevelData.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pirrowick::engine {
class Engine;
}

namespace pirrowick {

/// The game's build list: the start screen at index 0, the levels in order at 1 ... N, the level
/// map last (N + 1).
class GameBuildList final {
public:
    struct Levels {
        std::vector<LevelData> levels;
        std::vector<std::string> names; ///< the file name of each level
        std::optional<std::string> error;
    };

    /// Reads every level file of a folder (in file-name order). Any bad file refuses the whole
    /// folder, with the error naming it.
    static Levels loadDirectory(const std::filesystem::path& directory);

    /// Fills the engine's (empty) build list with the screens of these levels.
    static void install(engine::Engine& engine, std::vector<LevelData> levels,
                        const std::vector<std::string>& names = {});
};

} // namespace pirrowick
