/*
 * Drives a panel's visibility with two real-time tweens, one on the transform's scale and one on
 * the alpha of its `CanvasGroup`. Each request records the wanted state, stops the running tweens
 * and starts from the current values. The alpha tween's completion finishes the job: it raises the
 * event and, for a hide, deactivates the object.
 */
#include "platform/PanelAnimator.hpp"

#include "platform/CanvasGroup.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"

namespace pirrowick::engine {

// Adds the group on first need, so a panel works without one being set up.
CanvasGroup& PanelAnimator::group() {
    CanvasGroup* g = gameObject().getComponent<CanvasGroup>();
    return g != nullptr ? *g : gameObject().addComponent<CanvasGroup>();
}

void PanelAnimator::stopAnimation() {
    Tweens& t = engine().tweens();
    t.kill(transform());
    // The fade is registered under the group's address, so the scale's kill alone would leave it
    // running.
    t.kill(static_cast<const void*>(&group()));
}

bool PanelAnimator::isAnimating() const {
    const CanvasGroup* g = gameObject().getComponent<CanvasGroup>();
    // Only the fade is looked up. A missing group means no animation, and this const query does
    // not add one.
    return g != nullptr && engine().tweens().isTweening(static_cast<const void*>(g));
}

void PanelAnimator::show() {
    // Set before activation, so handlers run by `setActive` already see `isShown()` as true.
    m_shown = true;
    CanvasGroup& g = group();
    stopAnimation();
    // Only an inactive panel jumps to the hidden look. One caught halfway through a hide, say at
    // alpha 0.4, is still active and fades on from 0.4.
    if (!gameObject().activeSelf()) {
        g.setAlpha(0.0f);
        transform().setLocalScale(Vector3::one() * m_hiddenScale);
        gameObject().setActive(true);
    }
    if (m_duration <= 0.0f) {
        showImmediately();
        return;
    }
    Tweens& t = engine().tweens();
    t.scale(transform(), 1.0f, m_duration).setClock(TweenClock::Real).setEase(Ease::OutQuad);
    t.value(&g, &g, g.alpha(), 1.0f, m_duration, [&g](float a) { g.setAlpha(a); })
        .setClock(TweenClock::Real)
        .onComplete([self = Handle<PanelAnimator>(this)] {
            // The handle guards against the animator being destroyed before the tween completes.
            if (self) {
                self->m_onShown.invoke();
            }
        });
}

void PanelAnimator::hide() {
    m_shown = false;
    if (!gameObject().activeSelf()) {
        // Already inactive: nothing is animated and `onHidden` is not raised.
        return;
    }
    CanvasGroup& g = group();
    stopAnimation();
    if (m_duration <= 0.0f) {
        hideImmediately();
        return;
    }
    Tweens& t = engine().tweens();
    t.scale(transform(), m_hiddenScale, m_duration).setClock(TweenClock::Real).setEase(Ease::InQuad);
    t.value(&g, &g, g.alpha(), 0.0f, m_duration, [&g](float a) { g.setAlpha(a); })
        .setClock(TweenClock::Real)
        .onComplete([self = Handle<PanelAnimator>(this)] {
            if (self) {
                self->gameObject().setActive(false);
                // Back to full scale, so the inactive panel does not keep the shrunken size.
                self->transform().setLocalScale(Vector3::one());
                self->m_onHidden.invoke();
            }
        });
}

void PanelAnimator::showImmediately() {
    m_shown = true;
    stopAnimation();
    group().setAlpha(1.0f);
    transform().setLocalScale(Vector3::one());
    gameObject().setActive(true);
    m_onShown.invoke();
}

void PanelAnimator::hideImmediately() {
    m_shown = false;
    stopAnimation();
    group().setAlpha(1.0f);
    transform().setLocalScale(Vector3::one());
    gameObject().setActive(false);
    m_onHidden.invoke();
}

std::unique_ptr<Component> PanelAnimator::clone() const {
    // Event handlers and running tweens stay with the original.
    auto copy = std::make_unique<PanelAnimator>();
    copy->m_duration = m_duration;
    copy->m_hiddenScale = m_hiddenScale;
    copy->m_shown = m_shown;
    copy->setEnabled(enabled());
    return copy;
}

} // namespace pirrowick::engine
