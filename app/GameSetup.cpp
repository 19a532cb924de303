/*
 * Reads the level files at construction and later hands out a function that installs them in an
 * engine and loads the first screen. A load error is kept in m_error and reported when that
 * function runs; it then returns without loading a screen, which GameSession::start sees as
 * failure. The static stores it binds are shared by the whole process, so the destructor resets
 * them.
 */
#include "GameSetup.hpp"

#include "backend/EncryptedSave.hpp"
#include "backend/ZentaGamesConstants.hpp"
#include "game/GameBuildList.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "puzzle/GameuUIController.hpp"
#include "puzzle/HapticFeedbackController.hpp"
#include "puzzle/Vibration.hpp"

namespace pirrowick::app {

struct GameSetup::Levels {
    std::vector<LevelData> levels;
    std::vector<std::string> names;
};

std::filesystem::path GameSetup::defaultLevelsDirectory() {
    return PIRROWICK_LEVELS_DIR;
}

GameSetup::GameSetup(std::filesystem::path levelsDirectory) : m_levels(std::make_unique<Levels>()) {
    auto loaded = GameBuildList::loadDirectory(levelsDirectory);
    if (loaded.error) {
        m_error = "the levels in " + levelsDirectory.string() + " cannot be read: " + *loaded.error;
        return;
    }
    if (loaded.levels.empty()) {
        m_error = "there are no level files in " + levelsDirectory.string();
        return;
    }
    m_levels->levels = std::move(loaded.levels);
    m_levels->names = std::move(loaded.names);
}

GameSetup::~GameSetup() {
    // m_bound is set only once a setup has got past its checks, so an object used just to read
    // levels leaves the static stores alone.
    if (m_bound) {
        GameuUIController::resetStatics();
        Vibration::reset();
        HapticFeedbackController::attach(nullptr);
        EncryptedSave::reset();
    }
}

int GameSetup::levelCount() const {
    return static_cast<int>(m_levels->levels.size());
}

const LevelData* GameSetup::level(int k) const {
    // K counts from 1 and the vector from 0, so K = 1 reads element 0; 0 and levelCount() + 1 give
    // null.
    if (k < 1 || k > levelCount()) {
        return nullptr;
    }
    return &m_levels->levels[static_cast<std::size_t>(k - 1)];
}

GameSession::Setup GameSetup::setup() {
    // The function captures this, so the GameSetup must outlive every use of it.
    return [this](engine::Engine& engine, const StartPoint& start) {
        if (m_error) {
            engine::Log::error("frontend: " + *m_error);
            return;
        }
        // With 10 levels, 1 to 10 are levels and 11 is the map, while 0 and 12 are refused.
        if (start.level && level(*start.level) == nullptr && *start.level != mapIndex()) {
            engine::Log::error("frontend: there is no level " + std::to_string(*start.level) + " (the build has " +
                               std::to_string(levelCount()) + " levels, and the level map at " +
                               std::to_string(mapIndex()) + ")");
            return;
        }
        // State left by an earlier run in this process is cleared before the new preferences are
        // bound.
        GameuUIController::resetStatics();
        Vibration::reset();
        EncryptedSave::bind(&engine.preferences());
        m_bound = true;
        if (const std::string id = ZentaGamesConstants::IDENTIFIER(); !id.empty()) {
            engine.app().setPackageIdentifier(id); // the identifier the platform reports for this app
        }
        GameBuildList::install(engine, m_levels->levels, m_levels->names);
        if (start.level) {
            // The start screen holds build index 0, so K is already the build index and needs no
            // shift.
            engine.screens().load(*start.level);
            if (GameuUIController::instance != nullptr) {
                GameuUIController::instance->SetMenu(false); // as after the menu's play button
            }
        } else {
            engine.screens().load(0);
        }
    };
}

} // namespace pirrowick::app
