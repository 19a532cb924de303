// Solver speed: every shipped level, and generated puzzles of 8, 10 and 12 colours (capacity 4, two
// empty poles, seeds 1 ... kSeeds), the same puzzles `pirrowick-levels generate --seed S --colours C
// --capacity 4 --empty 2` prints, so other solvers can be timed on them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "puzzle/rules/LevelFile.hpp"
#include "puzzle/rules/LevelGenerator.hpp"
#include "puzzle/rules/Solver.hpp"

using namespace pirrowick;

namespace {

// Also the upper end of the range BM_Solve12ColoursBySeed registers, so raising it adds benchmarks
// there as well as puzzles to every generated set.
constexpr int kSeeds = 25;

// A file that gives no level is left out without an error, so the "levels" counter is the place to
// see how many were really timed.
std::vector<LevelData> shippedLevels() {
    std::vector<LevelData> levels;
    const auto listing = LevelFile::list(PIRROWICK_LEVELS_DIR);
    for (const auto& file : listing.files) {
        auto loaded = LevelFile::load(file);
        if (loaded.level) {
            levels.push_back(std::move(*loaded.level));
        }
    }
    return levels;
}

// Builds the puzzles for a colour count on the first call and keeps them for the whole run, so the
// benchmarks share one set and fetch it before their timed loops. The reference stays valid
// because the outer vector never changes size. The colour count is used as an index unchecked, so
// it must lie within 0..kColourCount.
const std::vector<LevelData>& generated(int colours) {
    // One slot more than the number of colours, so that a colour count indexes its own slot
    // directly.
    static std::vector<std::vector<LevelData>> cache(kColourCount + 1);
    auto& levels = cache[static_cast<std::size_t>(colours)];
    // An empty slot means "not generated yet".
    if (levels.empty()) {
        for (int seed = 1; seed <= kSeeds; ++seed) {
            LevelGenerator::Params params;
            params.seed = static_cast<std::uint64_t>(seed);
            params.colours = colours;
            params.capacity = 4;
            params.empty = 2;
            auto result = LevelGenerator::generate(params);
            // A seed that yields no puzzle adds nothing, so the set can hold fewer than kSeeds
            // entries.
            if (result.level) {
                levels.push_back(std::move(*result.level));
            }
        }
    }
    return levels;
}

// Takes a copy because sorting would otherwise break the callers' order, where entry i belongs to
// puzzle i. An even count averages the middle two: 4, 1, 3, 2 sorts to 1, 2, 3, 4, mid is 2, and
// the result is (2 + 3) / 2 = 2.5.
double median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

void BM_SolveShippedLevels(benchmark::State& state) {
    const std::vector<LevelData> levels = shippedLevels();
    if (levels.empty()) {
        state.SkipWithError("no shipped levels found");
        return;
    }
    std::size_t explored = 0;
    for (auto _ : state) {
        // Starts again on each pass, so the counter reports the states of one pass over the levels
        // and does not grow with the iteration count.
        explored = 0;
        for (const LevelData& level : levels) {
            const SolveResult result = Solver::solve(level);
            // A search that ended without a solution would make the time meaningless.
            // SkipWithError does not leave the loop by itself, hence the return.
            if (result.status != SolveStatus::Solved) {
                state.SkipWithError("a shipped level did not solve");
                return;
            }
            explored += result.statesExplored;
            benchmark::DoNotOptimize(result.moves.data());
        }
    }
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["states"] = static_cast<double>(explored);
}
BENCHMARK(BM_SolveShippedLevels)->Unit(benchmark::kMillisecond);

/// One iteration solves every seed once; counters give the per-puzzle median and maximum, from the
/// fastest of the iterations for each puzzle.
void BM_SolveGenerated(benchmark::State& state) {
    const int colours = static_cast<int>(state.range(0));
    const std::vector<LevelData>& levels = generated(colours);
    // Larger than any real timing, so the first measurement always replaces it.
    std::vector<double> bestMs(levels.size(), 1e300);
    std::vector<double> states(levels.size(), 0.0);
    std::vector<double> moves(levels.size(), 0.0);
    for (auto _ : state) {
        for (std::size_t i = 0; i < levels.size(); ++i) {
            // The benchmark's own timer covers a whole pass over the seeds, so each puzzle is
            // timed separately here.
            const auto start = std::chrono::steady_clock::now();
            const SolveResult result = Solver::solve(levels[i]);
            const auto end = std::chrono::steady_clock::now();
            if (result.status != SolveStatus::Solved) {
                state.SkipWithError("a generated puzzle did not solve");
                return;
            }
            // Keeps the fastest run, which is the least disturbed by other work on the machine:
            // 5.1, 4.8 and 5.0 ms leave 4.8.
            bestMs[i] = std::min(bestMs[i], std::chrono::duration<double, std::milli>(end - start).count());
            states[i] = static_cast<double>(result.statesExplored);
            moves[i] = static_cast<double>(result.moves.size());
        }
    }
    state.counters["puzzles"] = static_cast<double>(levels.size());
    state.counters["median_ms"] = median(bestMs);
    // The hardest puzzle's best time, not the slowest single run.
    state.counters["max_ms"] = *std::max_element(bestMs.begin(), bestMs.end());
    state.counters["median_states"] = median(states);
    state.counters["max_states"] = *std::max_element(states.begin(), states.end());
    state.counters["median_moves"] = median(moves);
}
BENCHMARK(BM_SolveGenerated)->Arg(8)->Arg(10)->Arg(12)->Unit(benchmark::kMillisecond);

/// The same puzzles without the lower bound (breadth-first over canonical positions), for scale.
void BM_SolveGeneratedBreadthFirst(benchmark::State& state) {
    const int colours = static_cast<int>(state.range(0));
    const std::vector<LevelData>& levels = generated(colours);
    SolverOptions options;
    // The only difference from the default options that BM_SolveGenerated uses, so the state
    // counts of the two can be compared directly.
    options.useLowerBound = false;
    std::vector<double> bestMs(levels.size(), 1e300);
    std::vector<double> states(levels.size(), 0.0);
    for (auto _ : state) {
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            const SolveResult result = Solver::solve(levels[i], options);
            const auto end = std::chrono::steady_clock::now();
            bestMs[i] = std::min(bestMs[i], std::chrono::duration<double, std::milli>(end - start).count());
            states[i] = static_cast<double>(result.statesExplored);
        }
    }
    state.counters["median_ms"] = median(bestMs);
    state.counters["median_states"] = median(states);
}
// Fixed at one iteration, so every puzzle is solved once and its best time is its only time.
BENCHMARK(BM_SolveGeneratedBreadthFirst)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(1);

/// Per-puzzle detail for 12 colours: seed, optimal length, states explored.
void BM_Solve12ColoursBySeed(benchmark::State& state) {
    const std::vector<LevelData>& levels = generated(12);
    // The argument counts from 1 and the vector from 0: argument 1 reads entry 0, and 25 reads
    // entry 24.
    const auto index = static_cast<std::size_t>(state.range(0) - 1);
    if (index >= levels.size()) {
        state.SkipWithError("no such seed");
        return;
    }
    // Lives outside the loop so that the counters can read the last result once timing has ended.
    SolveResult result;
    for (auto _ : state) {
        result = Solver::solve(levels[index]);
        benchmark::DoNotOptimize(result.moves.data());
    }
    state.counters["moves"] = static_cast<double>(result.moves.size());
    state.counters["states"] = static_cast<double>(result.statesExplored);
}
BENCHMARK(BM_Solve12ColoursBySeed)->DenseRange(1, kSeeds)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
