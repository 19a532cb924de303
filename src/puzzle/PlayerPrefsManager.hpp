#pragma once

namespace pirrowick {

/// Names of the stored progress keys shared by the level flow and the level map.
struct PlayerPrefsManager final {
    /// Levels won, read by the level map and raised at every win.
    static constexpr const char* Level = "Level";
};

} // namespace pirrowick
