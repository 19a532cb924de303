#pragma once

#include "platform/Component.hpp"
#include "platform/Rect.hpp"
#include "platform/Vector2.hpp"

namespace pirrowick::engine {

/// The layout rectangle of a UI element, relative to its parent element's rectangle.
///
/// Anchors (0..1 of the parent's rectangle) pin the element; with equal anchors, `sizeDelta` is the
/// size, with spread anchors it is added to the anchored span (anchors 0..1 and size delta 0 stretch
/// over the parent). `anchoredPosition` moves the pivot from its anchored place. The element's
/// transform scale (x, y) scales it about its pivot, and its z rotation turns it (drawn by the front
/// end). A root element (or one whose parent has no `RectTransform`) lays out in the whole screen.
class RectTransform final : public Component {
public:
    Vector2 anchorMin() const { return m_anchorMin; }
    Vector2 anchorMax() const { return m_anchorMax; }
    void setAnchors(Vector2 min, Vector2 max) {
        m_anchorMin = min;
        m_anchorMax = max;
    }
    Vector2 pivot() const { return m_pivot; }
    void setPivot(Vector2 p) { m_pivot = p; }
    Vector2 sizeDelta() const { return m_sizeDelta; }
    void setSizeDelta(Vector2 s) { m_sizeDelta = s; }
    Vector2 anchoredPosition() const { return m_anchoredPosition; }
    void setAnchoredPosition(Vector2 p) { m_anchoredPosition = p; }

    /// Stretches over the whole parent: anchors (0, 0)..(1, 1), no extra size, no offset.
    void stretchOverParent();
    /// A fixed size centred on a point of the parent (anchors and pivot at `anchor`).
    void place(Vector2 anchor, Vector2 size, Vector2 offset = {});

    /// The rectangle in the element's own (unscaled) frame, pivot at the origin.
    Rect rect() const;
    /// The rectangle on the screen in pixels (origin bottom-left), scales included.
    Rect screenRect() const;
    /// The accumulated scale of this element on the screen.
    Vector2 screenScale() const;

    std::unique_ptr<Component> clone() const override { return std::make_unique<RectTransform>(*this); }

private:
    struct Frame {
        Rect local;     ///< In the parent's frame coordinates (unscaled).
        Vector2 offset; ///< Screen point = offset + local point × scale.
        Vector2 scale;
    };
    Frame frame() const;

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
    Vector2 m_anchoredPosition{};
};

} // namespace pirrowick::engine
