#pragma once

#include <imgui.h>

#include "platform/Handle.hpp"

namespace pirrowick::engine {
class Component;
class Engine;
} // namespace pirrowick::engine

namespace pirrowick::app {

class UiRenderer;

/// The player's mouse on the UI: presses buttons and toggles (on release over the same control, as
/// buttons do), drags sliders and scrolls lists, by queuing UI actions with the engine.
///
/// A press that lands on a control or on an opaque panel belongs to the UI: `ownsPress` tells the
/// input bridge not to pass it to the world, so nothing behind a panel is tapped. Points are
/// output pixels with the origin at the top left.
class UiInput final {
public:
    UiInput(engine::Engine& engine, UiRenderer& ui) : m_engine(engine), m_ui(ui) {}

    /// True when a press at this point belongs to the UI.
    bool ownsPress(ImVec2 point) const;

    void pointerDown(ImVec2 point);
    void pointerMove(ImVec2 point);
    void pointerUp(ImVec2 point);
    /// Mouse wheel: `steps` up (positive) or down over a scroll list.
    void wheel(ImVec2 point, float steps);

    /// Hands hover and press state to the renderer for shading.
    void shade() const;

private:
    void dragSlider(ImVec2 point);

    engine::Engine& m_engine;
    UiRenderer& m_ui;
    engine::Handle<engine::Component> m_pressed;
    ImVec2 m_pressMin{}, m_pressMax{};
    ImVec2 m_pointer{-1e6f, -1e6f};
    ImVec2 m_lastDrag{};
    bool m_held = false;
    bool m_scrolling = false;
};

} // namespace pirrowick::app
