/*
 * Stretches the canvas rectangle over its parent and walks the element tree depth first, each
 * parent before its children. Opacity is multiplied on the way down, so no element has to search
 * its ancestors.
 */
#include "platform/Canvas.hpp"

#include "platform/CanvasGroup.hpp"
#include "platform/GameObject.hpp"
#include "platform/RectTransform.hpp"

#include <algorithm>

namespace pirrowick::engine {
namespace {

void visitTree(GameObject& o, float parentAlpha, int depth,
               const std::function<void(GameObject&, const Rect&, float, int)>& visit) {
    if (!o.activeInHierarchy()) {
        return;
    }
    const RectTransform* rt = o.getComponent<RectTransform>();
    if (rt == nullptr) {
        return;
    }
    float alpha = parentAlpha;
    // A disabled group leaves opacity unchanged; nested alphas of 0.5 and 0.4 reach the visitor as
    // 0.2.
    if (const CanvasGroup* g = o.getComponent<CanvasGroup>(); g != nullptr && g->enabled()) {
        alpha *= g->alpha();
    }
    visit(o, rt->screenRect(), alpha, depth);
    for (Transform* child : o.transform().children()) {
        visitTree(child->gameObject(), alpha, depth + 1, visit);
    }
}

} // namespace

void Canvas::awake() {
    RectTransform* rt = gameObject().getComponent<RectTransform>();
    if (rt == nullptr) {
        rt = &gameObject().addComponent<RectTransform>();
    }
    rt->stretchOverParent();
}

void Canvas::forEachElement(const std::function<void(GameObject&, const Rect&, float, int)>& visit) const {
    // Starting at 1 leaves out groups above the canvas object, which `CanvasGroup::effectiveAlpha`
    // would count.
    visitTree(gameObject(), 1.0f, 0, visit);
}

} // namespace pirrowick::engine
