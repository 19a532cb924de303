#pragma once

#include <optional>
#include <string>

namespace pirrowick::app {

/// The back-end settings of one run of the window, applied once before the first screen: this
/// build's values with the local-play overrides from the environment (`PIRROWICK_*`, which
/// `scripts/play.sh` sets to reach the local reference back-end), then the secrets file.
///
/// Returns the reason when a setting is malformed: the game does not start on a bad setting. A
/// missing or damaged secrets file is only logged (without any secret's value): the puzzle needs no
/// back-end, so the game plays offline and its requests fail as connection failures.
std::optional<std::string> applyBackendSettings();

} // namespace pirrowick::app
