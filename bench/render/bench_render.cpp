#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "FrameRenderer.hpp"
#include "GameSetup.hpp"
#include "platform/Engine.hpp"
#include "platform/FrameDriver.hpp"
#include "platform/Log.hpp"
#include "platform/prefs/MemoryPreferences.hpp"
#include "puzzle/PoleScript.hpp"
#include "puzzle/Ring_Movement.hpp"

namespace {

using namespace pirrowick;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kBusiestLevel = 116; // the shipped level with the most rings: 13 poles, 44 rings
constexpr int kConfettiEveryFrames = 150;

/// The busiest shipped level at its busiest: every ring in the air, spinning about the vertical
/// axis, and the confetti and star aura of every pole playing (as at the end of a won level).
class BusyLevel {
public:
    BusyLevel() : m_session(std::make_unique<engine::MemoryPreferences>(), kWidth, kHeight) {
        if (!m_session.start(m_game.setup(), app::StartPoint{kBusiestLevel})) {
            return;
        }
        engine::FrameDriver(engine()).stepFrames(10);
        engine().scene().forEachComponent<PoleScript>([this](PoleScript& pole) {
            m_poles.push_back(&pole);
            for (const auto& ring : pole.Rings) {
                if (ring) {
                    m_rings.push_back(&ring->transform());
                }
            }
        });
    }

    engine::Engine& engine() { return m_session.engine(); }
    std::size_t ringCount() const { return m_rings.size(); }

    /// One frame later: the rings move on, the effects replay now and then.
    void advance() {
        ++m_frame;
        const float t = static_cast<float>(m_frame) / 120.0f;
        for (std::size_t i = 0; i < m_rings.size(); ++i) {
            engine::Transform& ring = *m_rings[i];
            engine::Vector3 p = ring.position();
            p.y += 0.02f * std::sin(t * 3.0f + static_cast<float>(i));
            ring.setPosition(p);
            ring.setEulerAngles({0, std::fmod(t * 1440.0f + static_cast<float>(i) * 30.0f, 360.0f), 0});
        }
        if (m_frame % kConfettiEveryFrames == 1) {
            for (PoleScript* pole : m_poles) {
                for (const auto& effect : {pole->Confetti, pole->StarAura}) {
                    if (effect) {
                        effect->setActive(false);
                        effect->setActive(true);
                    }
                }
            }
        }
        engine().frame(1.0 / 120.0);
    }

private:
    engine::LogCapture m_quiet{true};
    app::GameSetup m_game;
    app::GameSession m_session;
    std::vector<PoleScript*> m_poles;
    std::vector<engine::Transform*> m_rings;
    long m_frame = 0;
};

void BM_BusyLevelFrameSoftware1280x720(benchmark::State& state) {
    BusyLevel level;
    if (level.ringCount() == 0) {
        state.SkipWithError("the busy level did not load");
        return;
    }
    app::FrameRenderer renderer(nullptr, nullptr, 1.0f);
    for (int i = 0; i < 3; ++i) { // warm up: ring textures and buffers are made once
        level.advance();
        renderer.render(level.engine(), kWidth, kHeight, 1.0f / 120.0f);
    }
    for (auto _ : state) {
        state.PauseTiming();
        level.advance();
        state.ResumeTiming();
        renderer.render(level.engine(), kWidth, kHeight, 1.0f / 120.0f);
        benchmark::DoNotOptimize(renderer.pixels().data());
    }
    state.counters["rings"] = static_cast<double>(level.ringCount());
    state.counters["quads"] = renderer.rasterizer().quadCount();
    state.counters["triangles"] = renderer.rasterizer().triangleCount();
}
BENCHMARK(BM_BusyLevelFrameSoftware1280x720)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
