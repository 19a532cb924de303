// The cost of the board at play: one frame of a large level while moves land, and a whole scripted
// replay of a shipped level (build, every frame, the outcome).
#include "backend/EncryptedSave.hpp"
#include "game/GameBuildList.hpp"
#include "game/LevelScreenBuilder.hpp"
#include "platform/Engine.hpp"
#include "platform/FrameDriver.hpp"
#include "platform/Log.hpp"
#include "platform/Screens.hpp"
#include "platform/prefs/MemoryPreferences.hpp"
#include "puzzle/GameuUIController.hpp"
#include "puzzle/rules/LevelFile.hpp"
#include "puzzle/rules/Solver.hpp"
#include "replay/ReplayRunner.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace pirrowick;

LevelData loadLevel(const char* name) {
    LevelFile::Result result = LevelFile::load(std::string(PIRROWICK_LEVELS_DIR) + "/" + name);
    if (!result.level) {
        throw std::runtime_error(*result.error);
    }
    return *result.level;
}

/// One frame of the last shipped level (11 colours, 13 poles) while rings fly and land.
void BM_FrameWhileMovesLand(benchmark::State& state) {
    engine::LogCapture quiet(true);
    const LevelData level = loadLevel("level-160.json");
    const SolveResult solved = Solver::solve(level);
    engine::MemoryPreferences prefs;
    EncryptedSave::bind(&prefs);
    GameuUIController::resetStatics();
    engine::Engine engine;
    engine.setPreferences(&prefs);
    GameBuildList::install(engine, {level});
    engine.screens().load(1);
    GameuUIController::instance->SetMenu(false);
    engine::FrameDriver driver(engine);
    driver.step();
    std::size_t next = 0;
    int frame = 0;
    for (auto _ : state) {
        if (next == solved.moves.size() * 2) {
            // Solved: start the level again, off the clock.
            state.PauseTiming();
            engine.screens().load(1);
            GameuUIController::instance->SetMenu(false);
            driver.step();
            driver.step();
            next = 0;
            state.ResumeTiming();
        }
        // A tap every 20 frames (a drop every 40) keeps several flights in the air.
        if (frame % 20 == 0) {
            const Move& move = solved.moves[next / 2];
            const int pole = next % 2 == 0 ? move.from : move.to;
            driver.tap(*engine.scene().find(LevelScreenBuilder::poleName(pole)));
            ++next;
        } else {
            driver.step();
        }
        ++frame;
    }
    EncryptedSave::reset();
    GameuUIController::resetStatics();
}
BENCHMARK(BM_FrameWhileMovesLand);

/// A whole replay of a shipped level's shortest solution, taps two seconds apart.
void BM_ReplayShippedLevel(benchmark::State& state) {
    const LevelData level = loadLevel(state.range(0) == 0 ? "level-061.json" : "level-160.json");
    const SolveResult solved = Solver::solve(level);
    std::vector<ReplayCommand> commands;
    double at = 1.0;
    int line = 1;
    for (const Move& move : solved.moves) {
        commands.push_back({at, ReplayAction::Tap, move.from, line++});
        commands.push_back({at + 2.0, ReplayAction::Tap, move.to, line++});
        at += 4.0;
    }
    for (auto _ : state) {
        engine::MemoryPreferences prefs;
        const ReplayOutcome outcome = ReplayRunner::run(level, commands, prefs, {});
        benchmark::DoNotOptimize(outcome.won);
    }
    state.counters["moves"] = static_cast<double>(solved.moves.size());
    state.counters["gameSeconds"] = at + 10.0;
}
BENCHMARK(BM_ReplayShippedLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
