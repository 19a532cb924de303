#pragma once

#include "platform/Component.hpp"
#include "platform/Rect.hpp"

#include <functional>

namespace pirrowick::engine {

class GameObject;

/// The root of a retained UI tree in screen space. Its object carries a `RectTransform` that the
/// canvas stretches over the screen; elements below it are drawn in sibling order (later on top),
/// canvases by `sortOrder` (higher on top).
class Canvas final : public Component {
public:
    int sortOrder() const { return m_sortOrder; }
    void setSortOrder(int order) { m_sortOrder = order; }

    /// Visits every active element below (and including) the canvas object in drawing order, with
    /// its screen rectangle, its opacity (the product of the `CanvasGroup` alphas above it) and
    /// its depth (0 for the canvas). Elements without a `RectTransform` are skipped with their
    /// subtree.
    void
    forEachElement(const std::function<void(GameObject&, const Rect&, float alpha, int depth)>& visit) const;

    std::unique_ptr<Component> clone() const override { return std::make_unique<Canvas>(*this); }

protected:
    void awake() override;

private:
    int m_sortOrder = 0;
};

} // namespace pirrowick::engine
