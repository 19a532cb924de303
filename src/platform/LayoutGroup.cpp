/*
 * Places the children of a layout element one after another by rewriting their anchors, pivot,
 * size and position from a running cursor. `rebuildNow` walks a subtree depth first, so the sizes
 * a group reads from its children are already final.
 */
#include "platform/LayoutGroup.hpp"

#include "platform/GameObject.hpp"
#include "platform/RectTransform.hpp"

namespace pirrowick::engine {

void LayoutGroup::rebuild() {
    RectTransform* own = gameObject().getComponent<RectTransform>();
    if (own == nullptr) {
        return;
    }
    const bool vertical = m_axis == LayoutAxis::Vertical;
    float cursor = vertical ? m_padding.top : m_padding.left;
    bool any = false;
    for (Transform* child : transform().children()) {
        GameObject& c = child->gameObject();
        RectTransform* rt = c.getComponent<RectTransform>();
        if (!c.activeSelf() || rt == nullptr) {
            continue;
        }
        // Must be read before the anchors change, because the rect depends on them.
        const Vector2 size = rt->rect().size();
        if (vertical) {
            rt->setAnchors({0.0f, 1.0f}, {m_controlChildSize ? 1.0f : 0.0f, 1.0f});
            rt->setPivot({0.0f, 1.0f});
            // Across stretched anchors the delta is added to the parent's width: paddings of 10
            // and 10 give -20, so a 200 wide parent yields 180.
            rt->setSizeDelta({m_controlChildSize ? -(m_padding.left + m_padding.right) : size.x, size.y});
            rt->setAnchoredPosition({m_padding.left, -cursor});
            cursor += size.y + m_spacing;
        } else {
            rt->setAnchors({0.0f, m_controlChildSize ? 0.0f : 1.0f}, {0.0f, 1.0f});
            rt->setPivot({0.0f, 1.0f});
            rt->setSizeDelta({size.x, m_controlChildSize ? -(m_padding.top + m_padding.bottom) : size.y});
            rt->setAnchoredPosition({cursor, -m_padding.top});
            cursor += size.x + m_spacing;
        }
        any = true;
    }
    if (any) {
        // Takes back the gap after the last child. Heights 30 and 20, spacing 5 and padding 10 at
        // both ends run 10, 45, 70, then 65, and 75 with the bottom padding.
        cursor -= m_spacing;
    }
    cursor += vertical ? m_padding.bottom : m_padding.right;
    if (m_fitContent) {
        const Vector2 sd = own->sizeDelta();
        const Vector2 span = own->rect().size() - sd; // the part the anchors give
        // Subtracting the anchors' share makes the final size equal the cursor, however the
        // element is anchored.
        own->setSizeDelta(vertical ? Vector2{sd.x, cursor - span.y} : Vector2{cursor - span.x, sd.y});
    }
}

namespace {

void rebuildTree(GameObject& o) {
    for (Transform* child : o.transform().children()) {
        rebuildTree(child->gameObject());
    }
    if (LayoutGroup* g = o.getComponent<LayoutGroup>(); g != nullptr && g->enabled()) {
        g->rebuild();
    }
}

} // namespace

void LayoutGroup::rebuildNow(GameObject& root) {
    rebuildTree(root);
}

} // namespace pirrowick::engine
