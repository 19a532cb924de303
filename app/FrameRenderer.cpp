/*
 * Builds one ImGui frame from the scene and the UI tree, then turns its draw data into pixels
 * through the GPU renderer or the software rasteriser. Both routes share all the drawing code and
 * part only after the ImGui frame has ended. Only the software route fills m_pixels, which picture
 * converts.
 */
#include "FrameRenderer.hpp"

#include <SDL.h>
#include <imgui.h>

#include "Painter.hpp"
#include "ScenePainter.hpp"
#include "platform/Engine.hpp"

namespace pirrowick::app {

FrameRenderer::FrameRenderer(SDL_Window* window, SDL_Renderer* gpu, float pixelScale)
    : m_gpu(gpu), m_imgui(window, gpu, pixelScale), m_sprites(gpu) {}

void FrameRenderer::render(engine::Engine& engine, int width, int height, float deltaSec, float mouseScale,
                           bool interactive) {
    m_imgui.beginFrame(deltaSec, width, height, mouseScale);
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    // ImGui draws the background list behind its windows, which keeps the scene under the UI. It
    // belongs to the current frame, so beginFrame must come first.
    Painter background(ImGui::GetBackgroundDrawList());
    ScenePainter scenePainter(background, m_sprites, m_imgui.fonts());
    m_scene.draw(engine, scenePainter, w, h);

    // The UI tree goes into one full-screen, invisible ImGui window, so that its text fields are
    // real ImGui widgets drawn in the tree's order.
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize({w, h});
    // Pushed before Begin, which reads the padding when it sets up the window; PopStyleVar after
    // End balances it.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::Begin("UI", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoScrollWithMouse);
    Painter foreground(ImGui::GetWindowDrawList());
    m_ui.draw(engine, foreground, m_imgui.fonts(), m_sprites, w, h, interactive);
    ImGui::End();
    ImGui::PopStyleVar();
    ImDrawData* data = m_imgui.endFrame();

    if (m_gpu != nullptr) {
        SDL_SetRenderDrawColor(m_gpu, 0, 0, 0, 255);
        SDL_RenderClear(m_gpu);
        m_imgui.drawWithGpu(data);
        return;
    }
    // The buffer is refilled only when the size changes; otherwise the new frame is drawn over the
    // last one.
    if (width != m_width || height != m_height) {
        m_width = width;
        m_height = height;
        m_pixels.assign(static_cast<std::size_t>(width) * height, 0xFF000000u);
    }
    // No clear: the backdrop covers the whole frame.
    const PixelTarget target{m_pixels.data(), m_width, m_height, m_width};
    m_rasterizer.render(*data, target);
}

PngImage FrameRenderer::picture() const {
    // Before the first software frame, and with a GPU renderer, this gives an empty 0 × 0 picture.
    PngImage image;
    image.width = m_width;
    image.height = m_height;
    image.rgba.resize(m_pixels.size() * 4);
    for (std::size_t i = 0; i < m_pixels.size(); ++i) {
        const std::uint32_t p = m_pixels[i];
        // The shifts unpack the word from its high bytes down: 0xFF112233 becomes 0x11, 0x22,
        // 0x33, and the alpha is written as 255.
        image.rgba[i * 4 + 0] = static_cast<std::uint8_t>(p >> 16);
        image.rgba[i * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
        image.rgba[i * 4 + 2] = static_cast<std::uint8_t>(p);
        image.rgba[i * 4 + 3] = 255;
    }
    return image;
}

} // namespace pirrowick::app
