/*
 * Checks, solves and generates puzzle level files from a list of arguments, writing to the two
 * streams it is given. The first argument picks the command, and the rest are parsed into one
 * options object against that command's own lists of permitted names. Solving and validating both
 * load a file, then search it; validating also replays the found moves on the rules model, so the
 * solver's answer is not taken on its word. Bad arguments are thrown from wherever they are
 * noticed and turned into status 2 at the entry point, while a level that fails is reported on the
 * error stream with status 1.
 */
#include "LevelsCli.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iomanip>
#include <map>
#include <optional>
#include <sstream>

#include "puzzle/rules/BoardState.hpp"
#include "puzzle/rules/LevelFile.hpp"
#include "puzzle/rules/LevelGenerator.hpp"
#include "puzzle/rules/Solver.hpp"

namespace pirrowick {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr double kDefaultTapIntervalSec = 2.0;

constexpr const char* kUsage =
    "usage: pirrowick-levels validate DIR\n"
    "       pirrowick-levels solve FILE [--taps] [--interval SEC] [--breadth-first]\n"
    "       pirrowick-levels generate --seed S --colours C --capacity K --empty E [--hidden] [--blocks B]\n"
    "                                 [--extra N] [--training] [--out FILE]\n"
    "every command takes --max-states N\n";

// Thrown from option parsing or from a command, and caught only in runLevelsCli, which prints the
// message with the usage text and returns 2. It has no base class, so a handler for std::exception
// would not catch it.
struct UsageError {
    std::string message;
};

/// Options of one command: `--name value` pairs, `--flag`s and positional words.
class Options final {
public:
    // Reads args from index first on, so the caller can step over the command word. A name must be
    // in valued or flags, otherwise parsing stops with a UsageError. For {"solve", "a.json",
    // "--interval", "3"} with first = 1, the positional list becomes {"a.json"} and
    // m_values["interval"] becomes "3".
    Options(const std::vector<std::string>& args, std::size_t first,
            std::initializer_list<const char*> valued, std::initializer_list<const char*> flags) {
        for (std::size_t i = first; i < args.size(); ++i) {
            const std::string& arg = args[i];
            // Only a leading double dash marks an option, so a word such as "-x" counts as
            // positional.
            if (arg.rfind("--", 0) != 0) {
                m_positional.push_back(arg);
                continue;
            }
            const std::string name = arg.substr(2);
            if (std::find(valued.begin(), valued.end(), name) != valued.end()) {
                if (i + 1 >= args.size()) {
                    throw UsageError{arg + " needs a value"};
                }
                // The next word is taken as the value whatever it looks like, even if it starts
                // with "--". The increment keeps the loop from reading it again, and a repeated
                // option keeps its last value.
                m_values[name] = args[++i];
            } else if (std::find(flags.begin(), flags.end(), name) != flags.end()) {
                m_flags.push_back(name);
            } else {
                throw UsageError{"unknown option " + arg};
            }
        }
    }

    const std::vector<std::string>& positional() const { return m_positional; }
    bool flag(const std::string& name) const {
        return std::find(m_flags.begin(), m_flags.end(), name) != m_flags.end();
    }
    // Nullopt means the option was not given, which differs from an option given with an empty
    // value.
    std::optional<std::string> value(const std::string& name) const {
        const auto it = m_values.find(name);
        return it == m_values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }

    // Returns fallback when the option is absent, unless required is set. Text that is present
    // must be a whole unsigned decimal number.
    std::uint64_t number(const std::string& name, std::uint64_t fallback, bool required = false) const {
        const auto text = value(name);
        if (!text) {
            if (required) {
                throw UsageError{"--" + name + " is required"};
            }
            return fallback;
        }
        std::uint64_t parsed = 0;
        const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), parsed);
        // Both tests are needed: ec catches empty text, a sign and values beyond 64 bits, while
        // the end check catches trailing characters. "12x" parses as 12 but stops at the x, so it
        // is refused.
        if (ec != std::errc() || end != text->data() + text->size()) {
            throw UsageError{"--" + name + " must be a whole number, not \"" + *text + "\""};
        }
        return parsed;
    }

    // Bounds the value to 1,000,000 before narrowing, so the cast to int cannot overflow. The
    // fallback passes through the same check and must not be negative: -1 would turn into a huge
    // unsigned number and be refused as too large.
    int smallNumber(const std::string& name, int fallback, bool required = false) const {
        const std::uint64_t parsed = number(name, static_cast<std::uint64_t>(fallback), required);
        if (parsed > 1'000'000) {
            throw UsageError{"--" + name + " is too large"};
        }
        return static_cast<int>(parsed);
    }

private:
    std::vector<std::string> m_positional;
    std::map<std::string, std::string> m_values;
    std::vector<std::string> m_flags;
};

// The solver's own default limit serves as the fallback, so leaving out --max-states changes
// nothing.
SolverOptions solverOptions(const Options& options) {
    SolverOptions solver;
    solver.maxStates = static_cast<std::size_t>(options.number("max-states", solver.maxStates));
    if (solver.maxStates == 0) {
        throw UsageError{"--max-states must be at least 1"};
    }
    return solver;
}

/// Plays the solution on the rules model: it must win, and only with its last drop.
std::optional<std::string> replayFault(const LevelData& level, const std::vector<Move>& moves) {
    BoardState board(level);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        if (board.won()) {
            return "won before drop " + std::to_string(i + 1);
        }
        // A drop that moves no rings is illegal here, even if later drops would still win.
        if (board.apply(moves[i]).moved == 0) {
            return "drop " + std::to_string(i + 1) + " (" + std::to_string(moves[i].from) + "->" +
                   std::to_string(moves[i].to) + ") is not a move";
        }
    }
    if (!board.won()) {
        return "the solution does not win";
    }
    return std::nullopt;
}

/// The guide lets the player tap only its first pole, then only its second: the level must be won by
/// that one drop.
std::optional<std::string> guideFault(const LevelData& level) {
    if (!level.guide) {
        return std::nullopt;
    }
    BoardState board(level);
    if (board.apply(level.guide->first, level.guide->second).moved == 0 || !board.won()) {
        return "the guide's drop " + std::to_string(level.guide->first) + "->" +
               std::to_string(level.guide->second) + " does not win the level";
    }
    return std::nullopt;
}

// Meant for results other than Solved; the closing return only completes the function. The switch
// has no default, which lets a compiler warn when a new status is added but not handled.
std::string failureText(const SolveResult& result) {
    switch (result.status) {
    case SolveStatus::Unsolvable:
        return "unsolvable: no sequence of drops wins (" + std::to_string(result.statesExplored) +
               " states explored, all of them)";
    // Giving up proves nothing about the level, so the text keeps it apart from Unsolvable, where
    // the search ran out of states to try.
    case SolveStatus::GaveUp:
        return "gave up after " + std::to_string(result.statesStored) +
               " states (raise --max-states); solvability unknown";
    case SolveStatus::Unsupported:
        return "the solver cannot take this level: " + result.detail;
    case SolveStatus::Solved:
        break;
    }
    return "solved";
}

// Takes each file through load, solve, replay and guide check, in that order, because each stage
// relies on the one before. The first fault ends that file's checks, so a level adds at most one
// to failed, and the loop goes on so that one run reports every bad file.
int validate(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.positional().size() != 1) {
        throw UsageError{"validate takes one folder"};
    }
    const SolverOptions solver = solverOptions(options);
    const auto listing = LevelFile::list(options.positional()[0]);
    if (listing.error) {
        err << *listing.error << "\n";
        return kExitFailed;
    }
    // An empty folder is a failure; otherwise a mistyped path could pass as "0 levels valid".
    if (listing.files.empty()) {
        err << options.positional()[0] << ": no level files (*.json)\n";
        return kExitFailed;
    }
    int failed = 0;
    for (const auto& file : listing.files) {
        const std::string name = file.filename().string();
        const auto loaded = LevelFile::load(file);
        if (loaded.error) {
            err << *loaded.error << "\n";
            ++failed;
            continue;
        }
        const LevelData& level = *loaded.level;
        const SolveResult result = Solver::solve(level, solver);
        if (result.status != SolveStatus::Solved) {
            err << name << ": " << failureText(result) << "\n";
            ++failed;
            continue;
        }
        if (const auto fault = replayFault(level, result.moves)) {
            err << name << ": " << *fault << "\n";
            ++failed;
            continue;
        }
        if (const auto fault = guideFault(level)) {
            err << name << ": " << *fault << "\n";
            ++failed;
            continue;
        }
        out << name << " colours " << level.colours << " rings " << level.ringCount() << " moves "
            << result.moves.size() << " states " << result.statesExplored << "\n";
    }
    const auto total = static_cast<int>(listing.files.size());
    if (failed > 0) {
        err << failed << " of " << total << " levels failed\n";
        return kExitFailed;
    }
    out << total << " levels valid\n";
    return kExitOk;
}

// Prints the moves on out and the state count on err, so the output can be piped onward without
// the statistics mixed in.
int solve(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.positional().size() != 1) {
        throw UsageError{"solve takes one level file"};
    }
    double interval = kDefaultTapIntervalSec;
    if (const auto text = options.value("interval")) {
        std::istringstream in(*text);
        in >> interval;
        // The eof test refuses trailing text such as "2s", and the negated comparison would refuse
        // a NaN as well as zero and negatives. The upper bound is 3600 seconds.
        if (!in || !in.eof() || !(interval > 0.0) || interval > 3600.0) {
            throw UsageError{"--interval must be a number of seconds above 0, not \"" + *text + "\""};
        }
    }
    SolverOptions solver = solverOptions(options);
    // Affects only how the search is guided; the limit from --max-states still applies.
    solver.useLowerBound = !options.flag("breadth-first");
    const auto loaded = LevelFile::load(options.positional()[0]);
    if (loaded.error) {
        err << *loaded.error << "\n";
        return kExitFailed;
    }
    SolveResult result = Solver::solve(*loaded.level, solver);
    if (result.status != SolveStatus::Solved) {
        err << options.positional()[0] << ": " << failureText(result) << "\n";
        return kExitFailed;
    }
    const auto& guide = loaded.level->guide;
    // Several single drops may win, and the solver may return one that the guide blocks. The
    // guide's drop replaces it only after guideFault confirms that it wins, so the printed
    // solution stays valid and can be played.
    if (guide && result.moves.size() == 1 && !guideFault(*loaded.level)) {
        result.moves = {Move{guide->first, guide->second}}; // the only drop the guide allows
    }
    // With an interval of 2, the drops 0->2 and 1->2 become taps at 2.000, 4.000, 6.000 and 8.000
    // on poles 0, 2, 1 and 2.
    if (options.flag("taps")) {
        // First tap at `interval`, then one tap every `interval`: two taps per drop.
        double at = interval;
        out << std::fixed << std::setprecision(3);
        for (const Move& move : result.moves) {
            out << at << " tap " << move.from << "\n";
            at += interval;
            out << at << " tap " << move.to << "\n";
            at += interval;
        }
    } else {
        for (const Move& move : result.moves) {
            out << move.from << "->" << move.to << "\n";
        }
        out << "moves " << result.moves.size() << "\n";
    }
    err << "states explored " << result.statesExplored << "\n";
    return kExitOk;
}

// Collects the parameters, has them checked, then generates. Parameters that checkParams refuses
// are a usage error (status 2), while a search that finds no level is a failure (status 1).
int generate(const Options& options, std::ostream& out, std::ostream& err) {
    if (!options.positional().empty()) {
        throw UsageError{"generate takes only options, not \"" + options.positional()[0] + "\""};
    }
    LevelGenerator::Params params;
    // The seed keeps the full 64-bit range; the other numbers go through smallNumber and its
    // limit.
    params.seed = options.number("seed", 0, true);
    params.colours = options.smallNumber("colours", 0, true);
    params.capacity = options.smallNumber("capacity", 0, true);
    params.empty = options.smallNumber("empty", 0, true);
    params.hiddenRings = options.flag("hidden");
    params.training = options.flag("training");
    params.blocks = options.smallNumber("blocks", 0);
    params.extraPole = options.smallNumber("extra", 0);
    params.maxAttempts = options.smallNumber("attempts", params.maxAttempts);
    params.solver = solverOptions(options);
    if (const auto fault = LevelGenerator::checkParams(params)) {
        throw UsageError{*fault};
    }
    const auto result = LevelGenerator::generate(params);
    if (result.error) {
        err << "generate: " << *result.error << "\n";
        return kExitFailed;
    }
    const std::string text = LevelFile::write(*result.level);
    if (const auto path = options.value("out")) {
        // Binary mode keeps line breaks as written, so the file has the same bytes on each
        // platform.
        std::ofstream file(*path, std::ios::binary | std::ios::trunc);
        file << text;
        // Closing flushes the buffer, so the check below also sees write errors that appear only
        // then, such as a full disk.
        file.close();
        if (!file) {
            err << *path << ": cannot be written\n";
            return kExitFailed;
        }
    } else {
        out << text;
    }
    // Goes to err because out may be carrying the level text itself.
    err << "solvable in " << result.solution.moves.size() << " moves (" << result.solution.statesExplored
        << " states explored), candidate " << result.attempts << "\n";
    return kExitOk;
}

} // namespace

// Help that was asked for goes to out with status 0, while a call without arguments gets the same
// text on err with status 2. Testing for empty first is what makes reading args[0] valid.
int runLevelsCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args[0] == "help" || args[0] == "--help") {
        (args.empty() ? err : out) << kUsage;
        return args.empty() ? kExitUsage : kExitOk;
    }
    // The Options objects are built inside this block, so parsing errors take the same route as
    // those thrown by the commands.
    try {
        const std::string& command = args[0];
        if (command == "validate") {
            return validate(Options(args, 1, {"max-states"}, {}), out, err);
        }
        if (command == "solve") {
            return solve(Options(args, 1, {"max-states", "interval"}, {"taps", "breadth-first"}), out, err);
        }
        if (command == "generate") {
            return generate(Options(args, 1,
                                    {"seed", "colours", "capacity", "empty", "blocks", "extra", "attempts",
                                     "out", "max-states"},
                                    {"hidden", "training"}),
                            out, err);
        }
        throw UsageError{"unknown command \"" + command + "\""};
    } catch (const UsageError& usage) {
        err << "pirrowick-levels: " << usage.message << "\n" << kUsage;
        return kExitUsage;
    }
}

} // namespace pirrowick
