/*
 * Makes random levels by dealing shuffled rings onto poles and keeping the first deal the solver
 * can solve. Parameters are checked once up front, and the drawing code relies on those limits for
 * its indexing and for its loop to end. One random sequence, started from the seed, feeds the
 * shuffles and bar positions of successive attempts. The result holds the level with its solution,
 * or an error once the attempts run out.
 */
#include "puzzle/rules/LevelGenerator.hpp"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

#include "puzzle/rules/LevelFile.hpp"
#include "puzzle/rules/Pcg32.hpp"

namespace pirrowick {
namespace {

// A level takes its colours from the front. Black stands last, so it appears only with all 12
// colours, which checkParams refuses for hidden rings.
constexpr std::array<ColourEnum, kColourCount> kPalette = {
    ColourEnum::Red,     ColourEnum::Green,  ColourEnum::Blue, ColourEnum::Yellow,    ColourEnum::Pink,
    ColourEnum::Violet,  ColourEnum::SkyBlue, ColourEnum::Gold, ColourEnum::Purple,   ColourEnum::DarkGreen,
    ColourEnum::Silver,  ColourEnum::black};

LevelData drawCandidate(const LevelGenerator::Params& params, Pcg32& random) {
    const int colours = params.colours;
    const int capacity = params.capacity;
    std::vector<ColourEnum> rings;
    for (int c = 0; c < colours; ++c) {
        rings.insert(rings.end(), static_cast<std::size_t>(capacity), kPalette[static_cast<std::size_t>(c)]);
    }
    std::vector<std::vector<ColourEnum>> poles;
    while (true) {
        // Deals again until no pole starts in a single colour. Pole p takes the slice from p *
        // capacity: with capacity 4, pole 1 gets rings 4 to 7.
        random.shuffle(rings.data(), rings.size());
        poles.clear();
        bool sortedPole = false;
        for (int p = 0; p < colours; ++p) {
            const auto begin = rings.begin() + static_cast<std::ptrdiff_t>(p * capacity);
            poles.emplace_back(begin, begin + capacity);
            sortedPole = sortedPole || std::all_of(begin, begin + capacity, [&](ColourEnum c) { return c == *begin; });
        }
        // With one colour or one slot per pole, each deal has single-coloured poles, so without
        // these two exceptions the loop would never end.
        if (!sortedPole || colours == 1 || capacity == 1) {
            break;
        }
    }
    LevelData level;
    level.capacity = capacity;
    level.colours = colours;
    level.training = params.training;
    level.hiddenRings = params.hiddenRings;
    level.extraPole = params.extraPole;
    level.poles = std::move(poles);
    // Appends the empty poles after the filled ones. It must precede the hiddenAs loop, which
    // needs one row per pole.
    level.poles.resize(static_cast<std::size_t>(colours + params.empty));
    for (const auto& pole : level.poles) {
        level.hiddenAs.emplace_back(pole.size(), ColourEnum::black);
    }
    if (params.blocks > 0) {
        std::vector<int> order(static_cast<std::size_t>(colours));
        std::iota(order.begin(), order.end(), 0);
        random.shuffle(order.data(), order.size());
        // Takes neighbouring pairs from a shuffled list of the filled poles, so no pole gets two
        // bars: two blocks use order[0] to order[3].
        for (int b = 0; b < params.blocks; ++b) {
            const int a = order[static_cast<std::size_t>(2 * b)];
            const int c = order[static_cast<std::size_t>(2 * b + 1)];
            // The bound is at least 1, since checkParams refuses blocks when capacity is below 2.
            const int index = static_cast<int>(random.below(static_cast<std::uint32_t>(capacity - 1)));
            level.blocks.push_back(LevelBlock{std::min(a, c), std::max(a, c), index});
        }
    }
    return level;
}

} // namespace

std::optional<std::string> LevelGenerator::checkParams(const Params& params) {
    if (params.colours < 1 || params.colours > kColourCount) {
        return "colours must be from 1 to " + std::to_string(kColourCount);
    }
    if (params.capacity < 1 || params.capacity > LevelFile::kMaxCapacity) {
        return "capacity must be from 1 to " + std::to_string(LevelFile::kMaxCapacity);
    }
    // The colour test has already passed here, so the upper limit in the message cannot be
    // negative: 12 colours leave room for 12 empty poles.
    if (params.empty < 0 || params.colours + params.empty > LevelFile::kMaxPoles) {
        return "empty must be from 0 to " + std::to_string(LevelFile::kMaxPoles - params.colours) +
               " (at most " + std::to_string(LevelFile::kMaxPoles) + " poles)";
    }
    if (params.hiddenRings && params.colours > kColourCount - 1) {
        return "hidden rings look black, so a level with hidden rings has at most " +
               std::to_string(kColourCount - 1) + " colours";
    }
    if (params.blocks < 0 || 2 * params.blocks > params.colours) {
        return "blocks must be from 0 to " + std::to_string(params.colours / 2) +
               " (each bar spans two filled poles)";
    }
    if (params.blocks > 0 && params.capacity < 2) {
        return "blocks need a capacity of at least 2";
    }
    if (params.extraPole < 0 || params.extraPole >= params.capacity) {
        return "extraPole must be from 0 to " + std::to_string(params.capacity - 1);
    }
    if (params.maxAttempts < 1) {
        return "attempts must be at least 1";
    }
    return std::nullopt;
}

LevelGenerator::Result LevelGenerator::generate(const Params& params) {
    Result result;
    if (auto fault = checkParams(params)) {
        result.error = *fault;
        return result;
    }
    // Created once, outside the loop. Seeding it again for each attempt would draw the same
    // candidate every time.
    Pcg32 random(params.seed);
    for (int attempt = 1; attempt <= params.maxAttempts; ++attempt) {
        LevelData candidate = drawCandidate(params, random);
        result.attempts = attempt;
        SolveResult solution = Solver::solve(candidate, params.solver);
        // Any status other than Solved discards the candidate, whatever the reason the solver
        // stopped.
        if (solution.status == SolveStatus::Solved) {
            result.level = std::move(candidate);
            result.solution = std::move(solution);
            return result;
        }
    }
    result.error = "no solvable level in " + std::to_string(params.maxAttempts) + " attempts";
    return result;
}

} // namespace pirrowick
