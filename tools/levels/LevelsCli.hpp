#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace pirrowick {

/// The `pirrowick-levels` command line, callable from tests. `args` are the arguments after the
/// program name. Returns the exit status: 0 success, 1 a level failed (malformed, unsolvable, or
/// the search gave up), 2 a usage error.
///
///   validate DIR            every level file in DIR parses and is solvable without the extra pole;
///                           one line per level: file, colours, rings, moves, states explored
///   solve FILE [--taps] [--interval SEC] [--breadth-first]
///                           a shortest solution as `from->to` lines, then `moves N`; with --taps, as a
///                           replay script instead (`<seconds> tap <pole>`, taps SEC apart, default 2);
///                           --breadth-first searches without the lower bound (a check: same length)
///   generate --seed S --colours C --capacity K --empty E [--hidden] [--blocks B] [--extra N]
///            [--training] [--out FILE]
///                           a new solvable level file, the same for the same arguments on any machine
/// Every command takes `--max-states N` (positions kept before the search gives up).
int runLevelsCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace pirrowick
