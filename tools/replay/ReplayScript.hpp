#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace pirrowick {

/// One scripted player action of a replay.
enum class ReplayAction { Tap, Undo, NewPole };

struct ReplayCommand {
    double atSec = 0.0;       ///< game time, in seconds since the level screen started
    ReplayAction action = ReplayAction::Tap;
    int pole = -1;            ///< for `Tap`: 0-based pole index; -1 otherwise
    int line = 0;             ///< 1-based line of the script the command came from
};

/// The commands of a replay script, read from text, one a line:
///   `<seconds> tap <pole>`, `<seconds> undo`, `<seconds> newpole`.
/// Blank lines and lines starting with `#` are skipped. Times are non-negative, finite and do not go
/// backwards. A malformed line stops the read: the error names the line and the fault.
class ReplayScript final {
public:
    struct Result {
        std::vector<ReplayCommand> commands;
        std::optional<std::string> error;   ///< set when the script was refused
    };

    static Result parse(std::istream& in);
    static Result parse(const std::string& text);
};

} // namespace pirrowick
