/*
 * Places a cursor object at the pointer in each update and swaps its picture on press and release.
 * start() takes the image from the first child; without one the object still follows the pointer.
 */
#include "puzzle/HandUI.hpp"

#include "platform/Engine.hpp"
#include "platform/Image.hpp"
#include "platform/Input.hpp"
#include "platform/RectTransform.hpp"

namespace pirrowick {

void HandUI::start() {
    if (transform().childCount() > 0) {
        handTransform = transform().child(0);
        hand = handTransform->gameObject().getComponent<engine::Image>();
    }
}

void HandUI::update() {
    const engine::Input& input = engine().input();
    if (auto* rect = gameObject().getComponent<engine::RectTransform>()) {
        // With both anchors at the parent's origin, the position below counts from that corner.
        rect->setAnchors(engine::Vector2{0.0f, 0.0f}, engine::Vector2{0.0f, 0.0f});
        rect->setAnchoredPosition(input.pointerPosition() + offset);
    }
    if (!hand) {
        return;
    }
    if (input.pointerWentDown()) {
        hand->setPicture(click);
    } else if (input.pointerWentUp()) {
        hand->setPicture(idle);
    }
}

} // namespace pirrowick
