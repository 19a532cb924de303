#include <benchmark/benchmark.h>

#include <cmath>

#include "FrameRenderer.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/MeshRenderer.hpp"
#include "platform/ParticleEffect.hpp"

namespace {

using namespace pirrowick;
using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::MeshShape;
using engine::Vector3;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kPoles = 7;
constexpr int kRingsPerPole = 4;

const char* const kColours[] = {"Red", "Green", "Blue", "Yellow", "Pink", "Violet", "SkyBlue"};

/// A busy moment of a level: seven poles, every ring in the air spinning, confetti and star auras
/// over three completed poles, the camera of a level screen.
struct BusyLevel {
    engine::Engine engine;
    std::vector<GameObject*> rings;

    BusyLevel() {
        engine.setScreenSize({kWidth, kHeight});
        GameObject& camera = engine.scene().createObject("Main Camera");
        camera.transform().setPosition({0, 2.2f, -10});
        auto& cam = camera.addComponent<engine::Camera>();
        cam.setFieldOfView(40);
        cam.setBackgroundColor({0.25f, 0.35f, 0.65f, 1});
        auto rod = Material::create("Pole/Rod", {0.8f, 0.7f, 0.55f});
        auto base = Material::create("Pole/Base", {0.42f, 0.3f, 0.2f});
        for (int p = 0; p < kPoles; ++p) {
            const float x = (static_cast<float>(p) - (kPoles - 1) / 2.0f) * 1.4f;
            mesh("Rod", MeshShape::Cylinder, rod, {x, 1.2f, 0}, {0.12f, 2.0f, 0.12f});
            mesh("Base", MeshShape::Cube, base, {x, 0.05f, 0}, {1.1f, 0.12f, 0.5f});
            for (int k = 0; k < kRingsPerPole; ++k) {
                const std::string colour = kColours[(p + k) % 7];
                auto material = Material::create("Ring/" + colour, {0.5f + 0.07f * p, 0.3f, 0.6f - 0.05f * k});
                rings.push_back(&mesh("Ring", MeshShape::Torus, material, {x, 0.3f + 0.4f * k, 0}, {0.9f, 0.3f, 0.9f}));
            }
            if (p < 3) {
                effect("Confetti", {x, 2.3f, 0}, 2.4f);
                effect("StarAura", {x, 1.2f, 0}, 3.0f);
            }
            effect("Sparkle", {x, 0.5f, 0}, 0.5f);
        }
        engine.frame(1.0 / 120.0);
    }

    GameObject& mesh(const std::string& name, MeshShape shape, std::shared_ptr<Material> material, Vector3 at,
                     Vector3 scale) {
        GameObject& o = engine.scene().createObject(name);
        o.transform().setPosition(at);
        o.transform().setLocalScale(scale);
        o.addComponent<engine::MeshRenderer>(shape, std::move(material));
        return o;
    }
    void effect(const std::string& name, Vector3 at, float duration) {
        GameObject& o = engine.scene().createObject(name);
        o.transform().setPosition(at);
        o.addComponent<engine::ParticleEffect>(name, duration).setLoops(true);
    }

    /// Every ring flies: up and across, spinning about the vertical axis.
    void fly(int frame) {
        const float t = static_cast<float>(frame) / 120.0f;
        for (std::size_t i = 0; i < rings.size(); ++i) {
            const float phase = t * 2.0f + static_cast<float>(i) * 0.37f;
            Vector3 p = rings[i]->transform().position();
            p.y = 0.3f + 2.2f * std::abs(std::sin(phase));
            rings[i]->transform().setPosition(p);
            rings[i]->transform().setEulerAngles({0, std::fmod(t * 1440.0f + i * 30.0f, 360.0f), 0});
        }
        engine.frame(1.0 / 120.0);
    }
};

void BM_BusyLevelFrameSoftware1280x720(benchmark::State& state) {
    BusyLevel level;
    app::FrameRenderer renderer(nullptr, nullptr, 1.0f);
    int frame = 0;
    renderer.render(level.engine, kWidth, kHeight, 1.0f / 120.0f); // warm up: ring textures, buffers
    for (auto _ : state) {
        state.PauseTiming();
        level.fly(++frame);
        state.ResumeTiming();
        renderer.render(level.engine, kWidth, kHeight, 1.0f / 120.0f);
        benchmark::DoNotOptimize(renderer.pixels().data());
    }
    state.counters["quads"] = renderer.rasterizer().quadCount();
    state.counters["triangles"] = renderer.rasterizer().triangleCount();
}
BENCHMARK(BM_BusyLevelFrameSoftware1280x720)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
