#pragma once

#include "platform/AsyncOperation.hpp"
#include "platform/Event.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pirrowick::engine {

class Engine;
class GameObject;

/// Builds one screen's objects (the screen builders of the game).
using ScreenBuilder = std::function<void(Engine&)>;

/// The build list of screens and the screen changes.
///
/// Build index 0 is the start screen, the levels follow, the level map comes last (the game's
/// builders decide). Loading a screen destroys every object not kept across screens, then runs the
/// new screen's builder inside a `BuildScope` (so its components awake after it has finished).
/// Inside a frame the switch is applied at the end of the frame; outside one, at once. Kept
/// objects (`keep`) survive every switch; what they own (tasks, tweens) runs on.
class Screens final {
public:
    explicit Screens(Engine& engine) : m_engine(engine) {}
    Screens(const Screens&) = delete;
    Screens& operator=(const Screens&) = delete;

    /// Appends a screen to the build list; returns its build index.
    int add(std::string name, ScreenBuilder builder);
    /// The number of screens in the build.
    int count() const { return static_cast<int>(m_entries.size()); }
    /// The build index of the screen shown, -1 before the first load.
    int currentIndex() const { return m_current; }
    /// The name of a screen (empty for an unknown index) and the index of a name (-1 if absent).
    std::string nameOf(int buildIndex) const;
    int indexOf(const std::string& name) const;

    /// Loads a screen by build index. An unknown index is refused with an error (nothing changes).
    /// A second request before the switch replaces the first.
    void load(int buildIndex);
    /// The same, reporting progress; the switch follows one frame after the request's frame.
    AsyncOperation loadAsync(int buildIndex);

    /// Keeps an object (its whole hierarchy, from its root) across screen changes.
    void keep(GameObject& object);
    bool isKept(const GameObject& object) const;

    /// Raised after a screen has been built (and its components have awoken), with its index.
    Event<int>& screenLoaded() { return m_screenLoaded; }

    /// The end-of-frame step of `Engine::frame`.
    void applyPending();

private:
    struct Entry {
        std::string name;
        ScreenBuilder builder;
    };
    struct Request {
        int buildIndex = -1;
        bool async = false;
        bool loadingFrameDone = false;
        AsyncOperation operation;
    };

    bool validIndex(int buildIndex) const;
    void replacePending(Request request);
    void switchTo(int buildIndex);

    Engine& m_engine;
    std::vector<Entry> m_entries;
    int m_current = -1;
    std::optional<Request> m_pending;
    Event<int> m_screenLoaded;
};

} // namespace pirrowick::engine
