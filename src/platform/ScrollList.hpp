#pragma once

#include "platform/Component.hpp"
#include "platform/Handle.hpp"

namespace pirrowick::engine {

class RectTransform;

/// A scrolling list: its rows are the children of `content` (usually laid out by a vertical
/// `LayoutGroup` that fits its height). `normalizedPosition` is 1 at the top, 0 at the bottom.
class ScrollList final : public Component {
public:
    RectTransform* content() const { return m_content.get(); }
    void setContent(RectTransform* content) { m_content = content; }
    float normalizedPosition() const { return m_position; }
    /// Clamped to 0..1; moves the content accordingly.
    void setNormalizedPosition(float position);
    void scrollToTop() { setNormalizedPosition(1.0f); }
    /// How far the content is taller than the list (0 when it fits).
    float overflow() const;

    std::unique_ptr<Component> clone() const override { return std::make_unique<ScrollList>(*this); }
    void remapReferences(const CloneMap& map) override;

private:
    Handle<RectTransform> m_content;
    float m_position = 1.0f;
};

} // namespace pirrowick::engine
