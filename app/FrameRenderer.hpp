#pragma once

#include <memory>

#include "ImGuiLayer.hpp"
#include "SpriteBank.hpp"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Texture;

namespace pirrowick::engine {
class Engine;
}

namespace pirrowick::app {

class SceneRenderer;
class UiRenderer;

/// Draws one frame of an engine into an SDL renderer: the backdrop, the scene's renderers as the
/// camera sees them, then the UI tree on top, all through one Dear ImGui frame.
///
/// Reads the scene only. The caller clears nothing and presents afterwards. One per renderer;
/// `window` is null off screen.
class FrameRenderer final {
public:
    FrameRenderer(SDL_Renderer* renderer, SDL_Window* window, float pixelScale);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    /// Draws the engine's current state at `width` × `height` output pixels. `deltaSec` is the real
    /// time since the last drawn frame (for ImGui's caret and key repeat); `mouseScale` converts
    /// window to output coordinates.
    void render(engine::Engine& engine, int width, int height, float deltaSec, float mouseScale = 1.0f);

    ImGuiLayer& imgui() { return m_imgui; }
    SpriteBank& sprites() { return m_sprites; }
    UiRenderer& ui() { return *m_ui; }

private:
    SDL_Renderer* m_renderer;
    ImGuiLayer m_imgui;
    SpriteBank m_sprites;
    std::unique_ptr<SceneRenderer> m_scene;
    std::unique_ptr<UiRenderer> m_ui;
};

} // namespace pirrowick::app
