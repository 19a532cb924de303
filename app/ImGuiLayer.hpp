#pragma once

#include "FontSet.hpp"
#include "Texture.hpp"

struct ImDrawData;
struct ImGuiContext;
struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace pirrowick::app {

/// One Dear ImGui context with the game's fonts, drawn either by an SDL hardware renderer or by
/// the software rasteriser.
///
/// With a window, ImGui reads keyboard, text and mouse through its SDL2 backend (`processEvent`);
/// without one (snapshots, benchmarks) nothing reaches ImGui but the frame size and time. Every size
/// is in output pixels: the caller passes the renderer's output size, not the window's. Draw
/// commands carry `Texture*` ids (the glyph atlas included). Only one layer exists at a time (Dear
/// ImGui's backends keep global state).
class ImGuiLayer final {
public:
    /// `window` and `gpu` may be null (off screen, software). `pixelScale` enlarges the fonts.
    ImGuiLayer(SDL_Window* window, SDL_Renderer* gpu, float pixelScale);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    /// Hands an SDL event to ImGui (window mode only).
    void processEvent(const SDL_Event& event);
    /// ImGui has a text field in focus and takes the keyboard.
    bool wantsKeyboard() const;

    /// Starts a frame of `deltaSec` at `width` × `height` output pixels; `mouseScale` converts
    /// window coordinates to output pixels for the mouse.
    void beginFrame(float deltaSec, int width, int height, float mouseScale);
    /// Ends the frame; the draw data stays valid until the next `beginFrame`.
    ImDrawData* endFrame();
    /// Draws the draw data with the hardware renderer (the caller clears and presents).
    void drawWithGpu(ImDrawData* data);

    const FontSet& fonts() const { return m_fonts; }
    float pixelScale() const { return m_pixelScale; }

private:
    SDL_Window* m_window;
    SDL_Renderer* m_gpu;
    ImGuiContext* m_context = nullptr;
    FontSet m_fonts;
    Texture m_glyphs; // the glyph atlas, in memory and (hardware) as the backend's texture
    float m_pixelScale;
};

} // namespace pirrowick::app
