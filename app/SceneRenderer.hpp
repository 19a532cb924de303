#pragma once

#include <string_view>
#include <vector>

#include "platform/Vector3.hpp"

namespace pirrowick::engine {
class Camera;
class Engine;
class MeshRenderer;
class ParticleEffect;
class TextMesh;
} // namespace pirrowick::engine

namespace pirrowick::app {

class ScenePainter;

/// Draws the world as the main camera sees it: the backdrop in the camera's colour, then every
/// visible renderer, world text and playing effect, far to near.
///
/// What a renderer looks like follows its material's name (see src/game/README.md): "Ring/<colour>"
/// rings with their colour's mark, "Ring/Hidden" the dark hidden ring, "Ring/QuestionMark" the
/// question mark, "Pole/Rod" and "Pole/Base" the pole, "Block/Bar" the bar over two poles,
/// "ExtraPole/Slot" a slot marker, "Hint/..." the tutorial marks and hand, "Map/..." the level map's
/// pieces; anything else is drawn as its shape in its material's colour. Effects are drawn by name
/// from their play time. Reads the scene only and keeps nothing between frames that changes what a
/// frame shows, so any frame can be drawn on its own (snapshots).
class SceneRenderer final {
public:
    /// `width` × `height`: the output in pixels; the engine's screen size maps onto it (on a
    /// high-density display one screen unit covers several pixels).
    void draw(engine::Engine& engine, ScenePainter& painter, float width, float height);

    /// The look a material name asks for.
    enum class Look {
        Shape,
        Ring,
        HiddenRing,
        QuestionMark,
        PoleRod,
        PoleBase,
        BlockBar,
        Slot,
        HintTick,
        HintCross,
        HintFull,
        Hand,
        Platform,
        CheckMark,
        PlayerRing,
    };
    static Look lookFor(std::string_view materialName);

private:
    struct Item {
        float depth = 0;
        int order = 0;
        const engine::MeshRenderer* mesh = nullptr;
        const engine::TextMesh* text = nullptr;
        const engine::ParticleEffect* effect = nullptr;
    };

    void drawMesh(const engine::MeshRenderer& mesh, ScenePainter& painter) const;
    void drawText(const engine::TextMesh& text, ScenePainter& painter) const;
    void drawEffect(const engine::ParticleEffect& effect, ScenePainter& painter) const;

    struct Projected {
        float x = 0, y = 0;       // centre, screen pixels from the top left
        float rightX = 0, rightY = 0; // half the object's x axis on screen
        float upX = 0, upY = 0;       // half its y axis on screen (pointing up on screen: negative y)
        float depth = 0;
        bool visible = false;
    };
    /// Where a point with half-axes of the given world lengths lands on screen.
    Projected project(engine::Vector3 centre, engine::Vector3 right, engine::Vector3 up) const;
    /// Pixels per world unit at a point (for effect sizes).
    float unitAt(engine::Vector3 point) const;

    const engine::Camera* m_camera = nullptr;
    float m_height = 0;
    float m_scale = 1; // output pixels per engine screen unit
    std::vector<Item> m_items; // reused every frame
};

} // namespace pirrowick::app
