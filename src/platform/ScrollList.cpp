/*
 * Turns a 0..1 scroll position into a vertical offset of the content inside the list.
 */
#include "platform/ScrollList.hpp"

#include "platform/CloneMap.hpp"
#include "platform/GameObject.hpp"
#include "platform/RectTransform.hpp"

#include <algorithm>

namespace pirrowick::engine {

float ScrollList::overflow() const {
    const RectTransform* own = gameObject().getComponent<RectTransform>();
    if (own == nullptr || !m_content) {
        return 0.0f;
    }
    return std::max(0.0f, m_content->rect().height - own->rect().height);
}

void ScrollList::setNormalizedPosition(float position) {
    m_position = std::clamp(position, 0.0f, 1.0f);
    if (m_content) {
        const Vector2 p = m_content->anchoredPosition();
        // Content 500 high in a list 300 high overflows by 200, so position 0.25 gives y 150 and
        // position 1 gives 0.
        m_content->setAnchoredPosition({p.x, (1.0f - m_position) * overflow()});
    }
}

void ScrollList::remapReferences(const CloneMap& map) {
    map.remap(m_content);
}

} // namespace pirrowick::engine
