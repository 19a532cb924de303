/*
 * Works out an object's fade and lock state by walking from it up to the root on each query.
 * Nothing is cached, so changes to groups or parents need no refresh.
 */
#include "platform/CanvasGroup.hpp"

#include "platform/GameObject.hpp"

#include <algorithm>

namespace pirrowick::engine {

void CanvasGroup::setAlpha(float alpha) {
    // With alpha held to 0..1, nested groups can dim a subtree but not brighten it.
    m_alpha = std::clamp(alpha, 0.0f, 1.0f);
}

float CanvasGroup::effectiveAlpha(const GameObject& object) {
    float a = 1.0f;
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (const CanvasGroup* g = t->gameObject().getComponent<CanvasGroup>();
            g != nullptr && g->enabled()) {
            a *= g->alpha();
        }
    }
    return a;
}

bool CanvasGroup::allowsInteraction(const GameObject& object) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (const CanvasGroup* g = t->gameObject().getComponent<CanvasGroup>();
            g != nullptr && g->enabled() && !g->interactable()) {
            return false;
        }
    }
    return true;
}

} // namespace pirrowick::engine
