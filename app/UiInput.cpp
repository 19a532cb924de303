/*
 * Turns pointer events into queued UI actions and list scrolling, using the control rectangles the
 * renderer recorded in its last draw. A press picks the topmost control and keeps its target and
 * rectangle; moves and the release then act on that target, wherever the pointer has gone. The
 * release clears the press.
 */
#include "UiInput.hpp"

#include <algorithm>

#include "UiRenderer.hpp"
#include "platform/Button.hpp"
#include "platform/Engine.hpp"
#include "platform/RectTransform.hpp"
#include "platform/ScrollList.hpp"
#include "platform/Slider.hpp"
#include "platform/Toggle.hpp"
#include "platform/UiEvents.hpp"

namespace pirrowick::app {

namespace {

constexpr float kWheelStepPx = 60.0f; // one wheel notch scrolls this far

} // namespace

bool UiInput::ownsPress(ImVec2 point) const {
    return m_ui.controlAt(point) != nullptr;
}

void UiInput::pointerDown(ImVec2 point) {
    m_pointer = point;
    m_held = true;
    m_pressed.reset();
    m_scrolling = false;
    const UiRenderer::Control* control = m_ui.controlAt(point);
    if (control == nullptr) {
        return;
    }
    // The target and bounds are copied because the control lives in a list that the next draw
    // rebuilds. A plain panel has no target, so later moves do nothing.
    m_pressed = control->target;
    m_pressMin = control->min;
    m_pressMax = control->max;
    if (control->kind == UiRenderer::ControlKind::Slider) {
        // A slider jumps to the pointer at once, without waiting for a move.
        dragSlider(point);
    } else if (control->kind == UiRenderer::ControlKind::Scroll) {
        m_scrolling = true;
        m_lastDrag = point;
    }
}

void UiInput::pointerMove(ImVec2 point) {
    m_pointer = point;
    if (!m_held || !m_pressed) {
        return;
    }
    if (dynamic_cast<engine::Slider*>(m_pressed.get()) != nullptr) {
        dragSlider(point);
    } else if (m_scrolling) {
        if (auto* list = dynamic_cast<engine::ScrollList*>(m_pressed.get())) {
            const float overflow = list->overflow();
            // The change is the movement since the last event over the overflow: 40 up with an
            // overflow of 400 lowers the position by 0.1. A list that fits has nothing to divide
            // by.
            if (overflow > 0.0f) {
                // Dragging the rows up shows what lies further down.
                list->setNormalizedPosition(list->normalizedPosition() + (point.y - m_lastDrag.y) / overflow);
            }
        }
        m_lastDrag = point;
    }
}

void UiInput::pointerUp(ImVec2 point) {
    m_pointer = point;
    // Tested against the bounds from the time of the press, so sliding off before release cancels
    // it.
    const bool inside = point.x >= m_pressMin.x && point.x < m_pressMax.x && point.y >= m_pressMin.y && point.y < m_pressMax.y;
    if (m_held && inside) {
        if (auto* button = dynamic_cast<engine::Button*>(m_pressed.get())) {
            m_engine.ui().queuePress(*button);
        } else if (auto* toggle = dynamic_cast<engine::Toggle*>(m_pressed.get())) {
            m_engine.ui().queueToggle(*toggle);
        }
    }
    m_held = false;
    m_scrolling = false;
    m_pressed.reset();
}

void UiInput::wheel(ImVec2 point, float steps) {
    const UiRenderer::Control* control = nullptr;
    // Only lists are looked at, so buttons or panels drawn over the rows do not stop the wheel.
    for (const auto& c : m_ui.controls()) {
        if (c.kind == UiRenderer::ControlKind::Scroll && c.contains(point)) {
            control = &c; // the innermost list drawn last
        }
    }
    if (control == nullptr) {
        return;
    }
    if (auto* list = dynamic_cast<engine::ScrollList*>(control->target.get())) {
        const float overflow = list->overflow();
        if (overflow > 0.0f) {
            list->setNormalizedPosition(list->normalizedPosition() + steps * kWheelStepPx / overflow);
        }
    }
}

void UiInput::dragSlider(ImVec2 point) {
    auto* slider = dynamic_cast<engine::Slider*>(m_pressed.get());
    if (slider == nullptr || m_pressMax.x <= m_pressMin.x) {
        return;
    }
    // On a track from 100 to 300, a pointer at 150 gives 0.25, which is 2.5 for a range of 0 to
    // 10. Beyond the ends the value stays at its limit.
    const float t = std::clamp((point.x - m_pressMin.x) / (m_pressMax.x - m_pressMin.x), 0.0f, 1.0f);
    m_engine.ui().queueSlider(*slider, slider->minValue() + t * (slider->maxValue() - slider->minValue()));
}

void UiInput::shade() const {
    m_ui.setPointer(m_pointer, m_held, m_pressed.get());
}

} // namespace pirrowick::app
