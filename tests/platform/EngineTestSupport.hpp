/*
 * Gives the engine tests a component that logs its own lifecycle as lines of text in a shared
 * list. A handler with a hook writes its line first and then runs the hook, so whatever the hook
 * causes appears after the line that led to it. The list is held by shared pointer, which lets a
 * test read it after the component is gone.
 */
#pragma once

#include "platform/Component.hpp"
#include "platform/Engine.hpp"
#include "platform/FrameDriver.hpp"
#include "platform/GameObject.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pirrowick::engine::testing {

/// A shared journal of what happened, in order.
using Journal = std::vector<std::string>;

/// Writes every handler call into a journal as "<tag>.<handler>", with the frame count.
class Recorder final : public Component {
public:
    Recorder(std::shared_ptr<Journal> journal, std::string tag)
        : m_journal(std::move(journal)), m_tag(std::move(tag)) {}

    // Hooks are optional: an empty one is skipped.
    std::function<void(Recorder&)> onAwake;
    std::function<void(Recorder&)> onStart;
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onFixed;
    // Silences the "fixed" and "update" lines only; onFixed and onUpdate still run.
    bool logUpdates = true;

    // The copy shares the journal and has the same tag and hooks, so its lines look just like
    // those of the original.
    std::unique_ptr<Component> clone() const override { return std::make_unique<Recorder>(*this); }

protected:
    void awake() override {
        note("awake");
        if (onAwake) {
            onAwake(*this);
        }
    }
    void onEnable() override { note("enable"); }
    void start() override {
        note("start");
        if (onStart) {
            onStart(*this);
        }
    }
    void fixedUpdate() override {
        if (logUpdates) {
            note("fixed");
        }
        if (onFixed) {
            onFixed(*this);
        }
    }
    void update() override {
        if (logUpdates) {
            note("update");
        }
        if (onUpdate) {
            onUpdate(*this);
        }
    }
    void onPointerDown() override { note("pointerDown"); }
    void onApplicationFocus(bool f) override { note(f ? "focus" : "unfocus"); }
    void onApplicationPause(bool p) override { note(p ? "pause" : "resume"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

private:
    void note(const std::string& what) {
        // With tag "a", the start handler in frame 1 gives "a.start@1"; "@0" marks things done
        // before the first step. The journal pointer must not be null.
        m_journal->push_back(m_tag + "." + what + "@" + std::to_string(engine().time().frameCount()));
    }

    std::shared_ptr<Journal> m_journal;
    std::string m_tag;
};

} // namespace pirrowick::engine::testing
