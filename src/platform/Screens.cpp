/*
 * Keeps the build list of screens and carries out the changes between them. A request made inside
 * a frame waits in m_pending until applyPending runs, while load outside a frame goes straight to
 * switchTo. There is one pending place, so the latest request wins. Both ways end in switchTo,
 * which clears the old screen, runs the builder and then raises the loaded event.
 */
#include "platform/Screens.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"

namespace pirrowick::engine {

namespace {

// Shown by an async operation from the first applyPending until the second one switches and sets
// 1.
constexpr float kReadyProgress = 0.9f;

} // namespace

int Screens::add(std::string name, ScreenBuilder builder) {
    m_entries.push_back({std::move(name), std::move(builder)});
    return count() - 1;
}

std::string Screens::nameOf(int buildIndex) const {
    return validIndex(buildIndex) ? m_entries[static_cast<std::size_t>(buildIndex)].name : std::string{};
}

int Screens::indexOf(const std::string& name) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool Screens::validIndex(int buildIndex) const {
    return buildIndex >= 0 && buildIndex < count();
}

// An async request that loses its place is marked failed, so its holder does not wait for a done
// that never comes.
void Screens::replacePending(Request request) {
    if (m_pending && m_pending->async) {
        m_pending->operation.state().failed = true;
    }
    m_pending = std::move(request);
}

void Screens::load(int buildIndex) {
    if (!validIndex(buildIndex)) {
        Log::error("Screens: no screen at build index " + std::to_string(buildIndex) + " (the build has " +
                   std::to_string(count()) + ")");
        return;
    }
    if (!m_engine.inFrame()) {
        if (m_pending && m_pending->async) {
            m_pending->operation.state().failed = true;
        }
        // Dropped so that an older request cannot replace this screen at a later applyPending.
        m_pending.reset();
        switchTo(buildIndex);
        return;
    }
    Request r;
    r.buildIndex = buildIndex;
    replacePending(std::move(r));
}

AsyncOperation Screens::loadAsync(int buildIndex) {
    AsyncOperation op;
    op.state().buildIndex = buildIndex;
    if (!validIndex(buildIndex)) {
        Log::error("Screens: no screen at build index " + std::to_string(buildIndex) + " (the build has " +
                   std::to_string(count()) + ")");
        op.state().failed = true;
        return op;
    }
    Request r;
    r.buildIndex = buildIndex;
    r.async = true;
    r.operation = op;
    replacePending(std::move(r));
    return op;
}

void Screens::keep(GameObject& object) {
    GameObject& root = object.transform().root().gameObject();
    if (&root != &object) {
        Log::warning("Screens: '" + object.name() + "' is not a root object; its root '" + root.name() +
                     "' is kept instead");
    }
    root.m_keptAcrossScreens = true;
}

bool Screens::isKept(const GameObject& object) const {
    // Reads the flag of the root, where keep puts it, so every object below a kept root counts as
    // kept.
    return const_cast<GameObject&>(object).transform().root().gameObject().m_keptAcrossScreens;
}

void Screens::applyPending() {
    if (!m_pending) {
        return;
    }
    if (m_pending->async && !m_pending->loadingFrameDone) {
        m_pending->loadingFrameDone = true;
        m_pending->operation.state().progress = kReadyProgress;
        return;
    }
    // Taken out before the switch, so a request stored while the builder or a listener runs is not
    // wiped.
    Request r = std::move(*m_pending);
    m_pending.reset();
    switchTo(r.buildIndex);
    if (r.async) {
        r.operation.state().progress = 1.0f;
        r.operation.state().done = true;
    }
}

void Screens::switchTo(int buildIndex) {
    Scene& scene = m_engine.scene();
    scene.destroyScreenObjects();
    scene.flushDestroyed();
    m_current = buildIndex;
    {
        // The inner block closes this scope before the flush and the event below, so listeners run
        // after it has ended.
        BuildScope build(scene);
        const ScreenBuilder& builder = m_entries[static_cast<std::size_t>(buildIndex)].builder;
        // Calling an empty std::function would throw; such a screen just opens with nothing built.
        if (builder) {
            builder(m_engine);
        }
    }
    // A new screen's copy of a kept object may remove itself right away.
    scene.flushDestroyed();
    m_screenLoaded.invoke(buildIndex);
}

} // namespace pirrowick::engine
