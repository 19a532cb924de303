#pragma once

#include "game/LevelLayout.hpp"
#include "platform/Component.hpp"
#include "platform/Handle.hpp"
#include "platform/Rect.hpp"
#include "platform/Vector2.hpp"

namespace pirrowick::engine {
class GameObject;
}

namespace pirrowick {

/// Keeps a level's board framed by the orthographic camera on its object: centred in the band of
/// the screen the in-level buttons leave free (`LevelUiBuilder::boardBand`), as large as fits.
/// It frames the starting layout until the extra pole is called in, then the layout with it, and
/// frames again whenever the screen size changes (a resized window). Only the camera moves: the
/// poles and rings keep their world positions.
class BoardFraming final : public engine::Component {
public:
    /// The camera's view for a board in a band: half the view's height (the orthographic size)
    /// and the point the camera looks at (x, y).
    struct View {
        float halfHeight = 1.0f;
        engine::Vector2 centre{};
    };

    LevelLayout::Bounds startBoard;      ///< the poles as the level starts (set in the scene)
    LevelLayout::Bounds calledInBoard;   ///< the poles once the extra pole is in (set in the scene)
    engine::Handle<engine::GameObject> extraPole; ///< null when the level has none (set in the scene)

    /// The view that shows `board` as large as fits in `band` (screen pixels, origin bottom-left)
    /// of a screen of `screen` pixels, its centre on the band's centre. A degenerate band or board
    /// gives a view of the board over the whole screen.
    static View fit(const LevelLayout::Bounds& board, engine::Rect band, engine::Vector2 screen);

    /// Frames again now if the screen size or the extra pole's state changed since the last time.
    void refresh();

    /// Lives on the extra pole: frames the board again the moment the pole is called in, so the
    /// frame that shows the new layout already shows it framed.
    class CallInWatch final : public engine::Component {
    public:
        engine::Handle<BoardFraming> framing; ///< set in the scene

    protected:
        void onEnable() override;
    };

protected:
    void awake() override;
    void update() override;

private:
    engine::Vector2 m_framedScreen{-1.0f, -1.0f};
    bool m_framedCalledIn = false;
};

} // namespace pirrowick
