#pragma once

#include "platform/Component.hpp"

namespace pirrowick::engine {

class GameObject;

enum class LayoutAxis { Vertical, Horizontal };

struct LayoutPadding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

/// Lays out the active children of its element in a column (from the top) or a row (from the
/// left), `spacing` apart; inactive children take no room, so hiding a row closes the gap. With
/// `controlChildWidth` (column) or `controlChildHeight` (row) the children stretch across; with
/// `fitContent` the element's own size follows its content along the axis.
/// The layout is rebuilt every frame and at once by `rebuildNow`.
class LayoutGroup final : public Component {
public:
    explicit LayoutGroup(LayoutAxis axis = LayoutAxis::Vertical) : m_axis(axis) {}

    LayoutAxis axis() const { return m_axis; }
    float spacing() const { return m_spacing; }
    void setSpacing(float s) { m_spacing = s; }
    LayoutPadding padding() const { return m_padding; }
    void setPadding(LayoutPadding p) { m_padding = p; }
    bool controlsChildSize() const { return m_controlChildSize; }
    void setControlsChildSize(bool control) { m_controlChildSize = control; }
    bool fitsContent() const { return m_fitContent; }
    void setFitsContent(bool fit) { m_fitContent = fit; }

    /// Lays out this group's children now.
    void rebuild();
    /// Rebuilds every layout group in the subtree of `root` at once, innermost first, so that
    /// nested groups that fit their content are measured before their parents place them.
    static void rebuildNow(GameObject& root);

    std::unique_ptr<Component> clone() const override { return std::make_unique<LayoutGroup>(*this); }

protected:
    void update() override { rebuild(); }

private:
    LayoutAxis m_axis;
    float m_spacing = 0.0f;
    LayoutPadding m_padding;
    bool m_controlChildSize = true;
    bool m_fitContent = false;
};

} // namespace pirrowick::engine
