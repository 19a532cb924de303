/*
 * Follows the two poles by comparing their positions with the last ones seen on each update. The
 * bar is written only when a pole has moved, so its own motion is otherwise left alone.
 */
#include "game/BlockBar.hpp"

#include <cmath>

#include "platform/GameObject.hpp"
#include "platform/Transform.hpp"
#include "puzzle/BlockScript.hpp"
#include "puzzle/PoleScript.hpp"

namespace pirrowick {

// Leaves both outputs untouched when it returns false.
bool BlockBar::polePositions(engine::Vector3& first, engine::Vector3& second) const {
    const BlockScript* block = gameObject().getComponent<BlockScript>();
    if (block == nullptr || !block->FirstPole || !block->SecondPole) {
        return false;
    }
    first = block->FirstPole->transform().position();
    second = block->SecondPole->transform().position();
    return true;
}

// Records the starting positions without touching the bar; if the poles are not set yet, the first
// successful `update` lays it out.
void BlockBar::start() { m_known = polePositions(m_first, m_second); }

void BlockBar::update() {
    engine::Vector3 first;
    engine::Vector3 second;
    if (!polePositions(first, second)) {
        return;
    }
    if (m_known && first == m_first && second == m_second) {
        return;
    }
    engine::Transform& bar = transform();
    engine::Vector3 at = bar.position();
    // Height is passed on as a difference, so a bar already raised by 2 stays 2 higher.
    if (m_known) {
        at.y += first.y - m_first.y;
    }
    at.x = (first.x + second.x) * 0.5f;
    bar.setPosition(at);
    engine::Vector3 scale = bar.localScale();
    // Poles at x = -2 and 1 with an overhang of 1 give a scale of 4, in either pole order.
    scale.x = std::abs(second.x - first.x) + overhang;
    bar.setLocalScale(scale);
    m_first = first;
    m_second = second;
    m_known = true;
}

} // namespace pirrowick
