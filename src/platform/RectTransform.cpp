/*
 * Computes UI rectangles by recursion towards the root: frame() takes the parent's frame, folds in
 * the parent's scale, then lays this element out from its anchors. Nothing is cached, so each
 * query walks the ancestors again and sees their current values. The element's own scale is not
 * part of frame(); screenRect and screenScale apply it afterwards.
 */
#include "platform/RectTransform.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"

namespace pirrowick::engine {

void RectTransform::stretchOverParent() {
    m_anchorMin = {0.0f, 0.0f};
    m_anchorMax = {1.0f, 1.0f};
    m_sizeDelta = {};
    m_anchoredPosition = {};
}

void RectTransform::place(Vector2 anchor, Vector2 size, Vector2 offset) {
    m_anchorMin = anchor;
    m_anchorMax = anchor;
    m_pivot = anchor;
    m_sizeDelta = size;
    m_anchoredPosition = offset;
}

RectTransform::Frame RectTransform::frame() const {
    Frame parent{};
    const Transform* p = transform().parent();
    // A parent without a RectTransform ends the walk: layout falls back to the screen, and scales
    // from that parent upwards are ignored.
    const RectTransform* parentRect = p != nullptr ? p->gameObject().getComponent<RectTransform>() : nullptr;
    if (parentRect != nullptr) {
        const Frame pf = parentRect->frame();
        const Vector3 ps = p->localScale();
        // The parent's own frame: its local rectangle, mapped through its scale about its pivot.
        const Vector2 pivotPt = pf.local.min() + pf.local.size().scaled(parentRect->m_pivot);
        const Vector2 s{ps.x, ps.y};
        parent.local = pf.local;
        parent.scale = pf.scale.scaled(s);
        // The extra offset keeps the pivot in place: with pivot 100, outer scale 1 and s 2 it adds
        // -100, and 100 × 2 - 100 is 100 again.
        parent.offset = pf.offset + pivotPt.scaled(pf.scale).scaled(Vector2{1.0f - s.x, 1.0f - s.y});
    } else {
        const Vector2 screen = engine().screenSize();
        parent.local = {0.0f, 0.0f, screen.x, screen.y};
        parent.offset = {};
        parent.scale = {1.0f, 1.0f};
    }
    const Rect& P = parent.local;
    const Vector2 aMin = P.min() + P.size().scaled(m_anchorMin);
    const Vector2 aMax = P.min() + P.size().scaled(m_anchorMax);
    // In a parent 800 wide, anchors 0.25..0.75 span 400, and a size delta of -20 gives 380.
    const Vector2 size = (aMax - aMin) + m_sizeDelta;
    const Vector2 pivotPt = aMin + (aMax - aMin).scaled(m_pivot) + m_anchoredPosition;
    const Vector2 lo = pivotPt - size.scaled(m_pivot);
    return {{lo.x, lo.y, size.x, size.y}, parent.offset, parent.scale};
}

Rect RectTransform::rect() const {
    const Frame f = frame();
    return {-m_pivot.x * f.local.width, -m_pivot.y * f.local.height, f.local.width, f.local.height};
}

Rect RectTransform::screenRect() const {
    const Frame f = frame();
    const Vector3 s3 = transform().localScale();
    const Vector2 s{s3.x, s3.y};
    const Vector2 pivotPt = f.local.min() + f.local.size().scaled(m_pivot);
    // The same pivot-preserving step as in frame(), now for the element's own scale.
    const Vector2 offset = f.offset + pivotPt.scaled(f.scale).scaled(Vector2{1.0f - s.x, 1.0f - s.y});
    const Vector2 scale = f.scale.scaled(s);
    const Vector2 lo = offset + f.local.min().scaled(scale);
    return {lo.x, lo.y, f.local.width * scale.x, f.local.height * scale.y};
}

Vector2 RectTransform::screenScale() const {
    const Vector3 s = transform().localScale();
    return frame().scale.scaled({s.x, s.y});
}

} // namespace pirrowick::engine
