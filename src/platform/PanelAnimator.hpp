#pragma once

#include "platform/Component.hpp"
#include "platform/Event.hpp"

namespace pirrowick::engine {

class CanvasGroup;

/// Shows and hides a panel with a short animation (the panel show/hide animation of menus,
/// popups and loading overlays).
///
/// `show()` activates the panel at once (its `onEnable` handlers run inside the call) and then
/// grows and fades it in; `hide()` shrinks and fades it out and deactivates it when that ends.
/// Both run on real time, so they work while game time is stopped. A `show` during a hide (or
/// the other way round) takes over from where the panel is. `isShown()` tells the state asked
/// for last; `onShown` / `onHidden` are raised when an animation ends.
class PanelAnimator final : public Component {
public:
    /// Length of each animation; 0 switches at once.
    float durationSec() const { return m_duration; }
    void setDurationSec(float seconds) { m_duration = seconds < 0.0f ? 0.0f : seconds; }
    /// The scale the panel grows from and shrinks to.
    float hiddenScale() const { return m_hiddenScale; }
    void setHiddenScale(float scale) { m_hiddenScale = scale; }

    void show();
    void hide();
    void showImmediately();
    void hideImmediately();
    bool isShown() const { return m_shown; }
    bool isAnimating() const;

    Event<>& onShown() { return m_onShown; }
    Event<>& onHidden() { return m_onHidden; }

    std::unique_ptr<Component> clone() const override;

private:
    CanvasGroup& group();
    void stopAnimation();

    float m_duration = 0.2f;
    float m_hiddenScale = 0.85f;
    bool m_shown = false;
    Event<> m_onShown;
    Event<> m_onHidden;
};

} // namespace pirrowick::engine
