#pragma once

namespace pirrowick::engine {
class Engine;
}

namespace pirrowick::app {

class ScenePainter;

/// Draws the world as the main camera sees it: the backdrop in the camera's colour, then every
/// active renderer by its kind and material, back to front.
///
/// Reads the scene only; remembers nothing that changes what a frame shows, so any frame can be
/// drawn on its own (snapshots).
class SceneRenderer final {
public:
    void draw(engine::Engine& engine, ScenePainter& painter, float width, float height);
};

} // namespace pirrowick::app
