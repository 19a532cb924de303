#pragma once

#include <cstdint>
#include <vector>

#include "ImGuiLayer.hpp"
#include "PngImage.hpp"
#include "SceneRenderer.hpp"
#include "SoftRasterizer.hpp"
#include "SpriteBank.hpp"
#include "UiRenderer.hpp"

struct SDL_Renderer;
struct SDL_Window;

namespace pirrowick::engine {
class Engine;
}

namespace pirrowick::app {

/// Draws one frame of an engine: the scene as the camera sees it, then the UI tree on top, all in
/// one Dear ImGui frame.
///
/// Two ways to put it on pixels: with a hardware SDL renderer (`gpu`), through ImGui's SDL backend
/// (the caller presents); without one, with the software rasteriser into `pixels()` (snapshots,
/// benchmarks, and windows without acceleration). Reads the scene only.
class FrameRenderer final {
public:
    /// `window` may be null (nothing reaches ImGui from the keyboard then); `gpu` null means software.
    FrameRenderer(SDL_Window* window, SDL_Renderer* gpu, float pixelScale);
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    /// Draws the engine's current state at `width` × `height` output pixels. `deltaSec` is the real
    /// time since the last drawn frame; `mouseScale` converts window to output coordinates.
    /// With `interactive`, input fields take typing (a window); off screen nothing is typed.
    void render(engine::Engine& engine, int width, int height, float deltaSec, float mouseScale = 1.0f,
                bool interactive = false);

    bool software() const { return m_gpu == nullptr; }
    /// The last software frame: 0xFFRRGGBB words, `width()` per row.
    const std::vector<std::uint32_t>& pixels() const { return m_pixels; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    /// The last software frame as a picture.
    PngImage picture() const;

    ImGuiLayer& imgui() { return m_imgui; }
    SpriteBank& sprites() { return m_sprites; }
    UiRenderer& ui() { return m_ui; }
    const SoftRasterizer& rasterizer() const { return m_rasterizer; }

private:
    SDL_Renderer* m_gpu;
    ImGuiLayer m_imgui;
    SpriteBank m_sprites;
    SceneRenderer m_scene;
    UiRenderer m_ui;
    SoftRasterizer m_rasterizer;
    std::vector<std::uint32_t> m_pixels;
    int m_width = 0;
    int m_height = 0;
};

} // namespace pirrowick::app
