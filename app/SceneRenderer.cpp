#include "SceneRenderer.hpp"

#include "ScenePainter.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"

namespace pirrowick::app {

void SceneRenderer::draw(engine::Engine& engine, ScenePainter& painter, float width, float height) {
    Rgba background{0.1f, 0.1f, 0.15f, 1.0f};
    if (const engine::Camera* camera = engine.scene().mainCamera()) {
        const engine::Color c = camera->backgroundColor();
        background = {c.r, c.g, c.b, 1.0f};
    }
    // Lighter at the top, darker at the bottom.
    painter.backdrop({width, height}, Rgba::mix(background, Rgba{1, 1, 1, 1}, 0.12f), background.scaled(0.7f));
}

} // namespace pirrowick::app
