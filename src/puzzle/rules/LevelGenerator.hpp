#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "puzzle/rules/LevelData.hpp"
#include "puzzle/rules/Solver.hpp"

namespace pirrowick {

/// Makes new solvable levels from a seed and a few parameters. The same parameters give the same level
/// on every machine: it draws only from `Pcg32`, and the solver that checks each candidate is
/// deterministic.
///
/// A candidate: `colours` colours from the generator palette (Red, Green, Blue, Yellow, Pink, Violet,
/// SkyBlue, Gold, Purple, DarkGreen, Silver, then black, so black is only used with 12 colours),
/// `capacity` rings of each, shuffled (`Pcg32::shuffle`) and dealt bottom to top into `colours` full
/// poles, followed by `empty` empty poles. A deal with a pole of one colour is redrawn. With `blocks`,
/// the filled poles are shuffled and taken in pairs, each pair under a bar at an index drawn from
/// 0 ... capacity - 2. Candidates are drawn from one stream until the solver proves one solvable.
class LevelGenerator final {
public:
    struct Params {
        std::uint64_t seed = 1;
        int colours = 4;
        int capacity = 4;
        int empty = 2;
        bool hiddenRings = false;
        int blocks = 0;
        int extraPole = 0;
        bool training = false;
        int maxAttempts = 200;
        SolverOptions solver;
    };

    struct Result {
        std::optional<LevelData> level;
        SolveResult solution;      ///< of `level`
        int attempts = 0;          ///< candidates drawn
        std::optional<std::string> error;
    };

    static Result generate(const Params& params);

    /// Why the parameters cannot make a level, or none.
    static std::optional<std::string> checkParams(const Params& params);
};

} // namespace pirrowick
