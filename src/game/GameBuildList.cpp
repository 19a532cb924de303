/*
 * Turns a folder of level files into engine screens. `loadDirectory` produces levels and names in
 * matching order, and `install` registers a builder for each; the order of the `add` calls fixes
 * the build indices that navigation relies on.
 */
#include "game/GameBuildList.hpp"

#include "game/LevelMapBuilder.hpp"
#include "game/LevelScreenBuilder.hpp"
#include "game/StartScreenBuilder.hpp"
#include "platform/Engine.hpp"
#include "platform/Screens.hpp"
#include "puzzle/rules/LevelFile.hpp"

#include <memory>

namespace pirrowick {

GameBuildList::Levels GameBuildList::loadDirectory(const std::filesystem::path& directory) {
    Levels out;
    const LevelFile::Listing listing = LevelFile::list(directory);
    if (listing.error) {
        out.error = listing.error;
        return out;
    }
    for (const std::filesystem::path& file : listing.files) {
        LevelFile::Result result = LevelFile::load(file);
        if (!result.level) {
            // Levels read before the bad file are dropped too, so a caller never gets a partial
            // list beside an error.
            out.levels.clear();
            out.names.clear();
            out.error = result.error;
            return out;
        }
        out.levels.push_back(std::move(*result.level));
        out.names.push_back(file.filename().string());
    }
    return out;
}

void GameBuildList::install(engine::Engine& engine, std::vector<LevelData> levels,
                            const std::vector<std::string>& names) {
    engine::Screens& screens = engine.screens();
    screens.add("Start", [](engine::Engine& e) { StartScreenBuilder::build(e); });
    // The screen builders outlive this call, so they share ownership of one constant list instead
    // of referring to a local.
    const auto shared = std::make_shared<const std::vector<LevelData>>(std::move(levels));
    for (std::size_t i = 0; i < shared->size(); ++i) {
        // A missing name falls back to a 1-based one: index 2 becomes "Level 3".
        const std::string name = i < names.size() ? names[i] : "Level " + std::to_string(i + 1);
        screens.add(name, [shared, i](engine::Engine& e) { LevelScreenBuilder::build(e, (*shared)[i]); });
    }
    const int count = static_cast<int>(shared->size());
    screens.add("LevelMap", [count](engine::Engine& e) { LevelMapBuilder::build(e, count); });
}

} // namespace pirrowick
