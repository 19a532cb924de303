/*
 * Fits the board into the screen band left for it by setting the camera's size and position.
 * `refresh` runs on waking, on each update and when the watch is enabled, but reframes only after
 * the screen size or the extra pole's state has changed.
 */
#include "game/BoardFraming.hpp"

#include "game/LevelUiBuilder.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"

#include <algorithm>

namespace pirrowick {

// Example: a 10 by 5 board in a 1000 by 1000 band starting at y = 600 on a 1000 by 2000 screen
// gives scale 100 and half height 10. The band's centre is 100 pixels above the screen's, so the
// view centre lies 1 unit below the board's.
BoardFraming::View BoardFraming::fit(const LevelLayout::Bounds& board, engine::Rect band, engine::Vector2 screen) {
    if (band.width <= 1.0f || band.height <= 1.0f) {
        band = engine::Rect{0.0f, 0.0f, screen.x, screen.y};
    }
    // The lower limits keep the divisions below from dividing by zero for an empty board.
    const float width = std::max(board.width(), 0.01f);
    const float height = std::max(board.height(), 0.01f);
    // Pixels per world unit: the board fills the band's height or its width, whichever binds.
    const float scale = std::max(std::min(band.width / width, band.height / height), 0.01f);
    View view;
    view.halfHeight = std::max(screen.y, 1.0f) * 0.5f / scale;
    // The board's centre lands on the band's centre.
    const engine::Vector2 bandCentre = band.center();
    view.centre = engine::Vector2{board.centreX() - (bandCentre.x - screen.x * 0.5f) / scale,
                                  board.centreY() - (bandCentre.y - screen.y * 0.5f) / scale};
    return view;
}

void BoardFraming::awake() { refresh(); }

void BoardFraming::update() { refresh(); }

void BoardFraming::refresh() {
    const engine::Vector2 screen = engine().screenSize();
    const bool calledIn = extraPole && extraPole->activeInHierarchy();
    if (screen == m_framedScreen && calledIn == m_framedCalledIn) {
        return;
    }
    auto* camera = gameObject().getComponent<engine::Camera>();
    // Returns before the new state is recorded, so a later call tries again once a camera exists.
    if (camera == nullptr) {
        return;
    }
    m_framedScreen = screen;
    m_framedCalledIn = calledIn;
    const View view = fit(calledIn ? calledInBoard : startBoard, LevelUiBuilder::boardBand(screen), screen);
    camera->setOrthographicSize(view.halfHeight);
    const engine::Vector3 at = transform().position();
    // Only x and y follow the board; the camera keeps its depth.
    transform().setPosition(engine::Vector3{view.centre.x, view.centre.y, at.z});
}

// Reframes at once instead of waiting for the next `update`, which then finds nothing changed.
void BoardFraming::CallInWatch::onEnable() {
    if (framing) {
        framing->refresh();
    }
}

} // namespace pirrowick
