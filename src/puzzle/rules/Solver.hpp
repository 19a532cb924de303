#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "puzzle/rules/LevelData.hpp"
#include "puzzle/rules/Move.hpp"

namespace pirrowick {

enum class SolveStatus {
    Solved,      ///< `moves` is a shortest solution
    Unsolvable,  ///< every reachable position was searched: no sequence of drops wins
    GaveUp,      ///< the state limit was reached first: nothing is known about solvability
    Unsupported, ///< the level does not fit the solver's packed form (see `detail`)
};

struct SolverOptions {
    /// Positions kept before the search gives up (about 50 bytes each for a 14-pole level).
    std::size_t maxStates = 40'000'000;
    /// Guide the search by the lower bound. Off: a plain breadth-first search by drops, for checks.
    bool useLowerBound = true;
};

struct SolveResult {
    SolveStatus status = SolveStatus::GaveUp;
    std::vector<Move> moves;        ///< the drops, in order, as pole indices of the level file
    std::size_t statesExplored = 0; ///< positions expanded (their drops tried)
    std::size_t statesStored = 0;   ///< distinct positions seen
    std::string detail;             ///< why, for `Unsupported`
};

/// Finds a shortest solution (fewest drops) of a level under the game's rules, without the extra pole.
///
/// Best-first search (A*) over canonical positions (`PackedBoard`): alike poles are interchangeable, and
/// the lower bound never overestimates and drops by at most one per drop, so the first winning position
/// taken from the queue is reached by a shortest solution. "Unsolvable" is only answered when every
/// reachable position has been searched; a search stopped by `maxStates` answers `GaveUp`. The search is
/// deterministic: the same level gives the same solution and counts on every machine.
class Solver final {
public:
    /// `level` must be well formed (`LevelFile::check`).
    static SolveResult solve(const LevelData& level, const SolverOptions& options = {});
};

/// "solved", "unsolvable", "gave up" or "unsupported".
const char* solveStatusName(SolveStatus status);

} // namespace pirrowick
