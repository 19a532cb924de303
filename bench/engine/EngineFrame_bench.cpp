// Cost of one engine frame with a level's worth of objects, of pointer picking and of a UI walk.
#include "platform/BoxCollider.hpp"
#include "platform/Button.hpp"
#include "platform/Camera.hpp"
#include "platform/Canvas.hpp"
#include "platform/CapsuleCollider.hpp"
#include "platform/Engine.hpp"
#include "platform/FrameDriver.hpp"
#include "platform/MeshRenderer.hpp"
#include "platform/TaskWaits.hpp"
#include "platform/Text.hpp"
#include "platform/UiFactory.hpp"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
} // namespace

// Counts heap allocations, to show that a steady frame allocates nothing. The replacement pair
// uses malloc and free; g++ cannot see that they match once inlined, hence the pragma.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace pirrowick::engine;

namespace {

struct Spinner final : Component {
    float angle = 0.0f;
    void update() override {
        angle += 90.0f * engine().time().deltaTime();
        transform().setLocalEulerAngles({0.0f, angle, 0.0f});
    }
};

struct Pulser final : Component {
    Task pulse() {
        for (;;) {
            co_await WaitSeconds(0.25f);
            tweens().scale(transform(), 1.1f, 0.1f).onComplete([this] {
                tweens().scale(transform(), 1.0f, 0.1f);
            });
        }
    }
    void start() override { startTask(pulse()); }
};

/// `objects` poles-and-rings objects: each with a renderer, a collider and a spinning component;
/// one in four also runs a task that starts tweens.
void buildScene(Engine& engine, int objects) {
    auto material = Material::create("ring");
    GameObject& cam = engine.scene().createObject("Camera");
    cam.transform().setPosition({0, 0, -20});
    cam.addComponent<Camera>();
    for (int i = 0; i < objects; ++i) {
        GameObject& o = engine.scene().createObject("Object" + std::to_string(i));
        o.transform().setPosition(
            {static_cast<float>(i % 20) - 10.0f, static_cast<float>(i / 20) - 5.0f, 0.0f});
        o.addComponent<MeshRenderer>(MeshShape::Torus, material);
        o.addComponent<CapsuleCollider>().setRadius(0.3f);
        o.addComponent<Spinner>();
        if (i % 4 == 0) {
            o.addComponent<Pulser>();
        }
    }
}

void BM_Frame(benchmark::State& state) {
    Engine engine;
    FrameDriver driver(engine);
    buildScene(engine, static_cast<int>(state.range(0)));
    driver.stepFrames(120); // past the start-up
    for (auto _ : state) {
        driver.step();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Frame)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

/// Only per-frame components (no tasks starting tweens): the allocations per frame are reported.
void BM_SteadyFrameAllocations(benchmark::State& state) {
    Engine engine;
    FrameDriver driver(engine);
    auto material = Material::create("ring");
    for (int i = 0; i < 300; ++i) {
        GameObject& o = engine.scene().createObject("Object");
        o.addComponent<MeshRenderer>(MeshShape::Torus, material);
        o.addComponent<Spinner>();
    }
    driver.stepFrames(10);
    const long before = g_allocations.load();
    for (auto _ : state) {
        driver.step();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteadyFrameAllocations)->Unit(benchmark::kMicrosecond);

void BM_FrameWithPointerDown(benchmark::State& state) {
    Engine engine;
    FrameDriver driver(engine);
    buildScene(engine, static_cast<int>(state.range(0)));
    driver.stepFrames(120);
    for (auto _ : state) {
        driver.tapScreen({360.0f, 640.0f});
    }
}
BENCHMARK(BM_FrameWithPointerDown)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_CanvasWalk(benchmark::State& state) {
    Engine engine;
    UiFactory ui(engine.scene());
    Canvas& canvas = ui.canvas("Menu");
    for (int i = 0; i < 50; ++i) {
        Button& b = ui.button("Button" + std::to_string(i), canvas.transform(), "Label");
        ui.text("Caption", b.transform(), "caption");
    }
    for (auto _ : state) {
        int n = 0;
        canvas.forEachElement([&n](GameObject&, const Rect& r, float, int) { n += r.width > 0 ? 1 : 0; });
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_CanvasWalk)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
