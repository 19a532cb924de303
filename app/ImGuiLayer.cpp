#include "ImGuiLayer.hpp"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

namespace pirrowick::app {

ImGuiLayer::ImGuiLayer(SDL_Window* window, SDL_Renderer* gpu, float pixelScale)
    : m_window(window), m_gpu(gpu), m_pixelScale(pixelScale) {
    IMGUI_CHECKVERSION();
    m_context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini next to the player's files
    io.LogFilename = nullptr;
    ImGuiStyle& style = ImGui::GetStyle();
    ImGui::StyleColorsDark(&style);
    style.WindowRounding = 0.0f; // square corners: plain fills in software
    style.FrameRounding = 0.0f;
    style.GrabRounding = 0.0f;
    style.ScrollbarRounding = 0.0f;
    style.PopupRounding = 0.0f;
    style.ChildRounding = 0.0f;
    style.WindowBorderSize = 0.0f;
    style.AntiAliasedFill = false;
    style.ScaleAllSizes(pixelScale);
    m_fonts.build(pixelScale);

    // The glyph atlas as a texture of our own: white with coverage in alpha.
    unsigned char* rgba = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&rgba, &width, &height);
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const unsigned char* p = rgba + i * 4;
        argb[i] = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
    m_glyphs = Texture::fromStraight(width, height, argb);

    if (m_window != nullptr) {
        ImGui_ImplSDL2_InitForSDLRenderer(m_window);
    }
    if (m_gpu != nullptr) {
        ImGui_ImplSDLRenderer_Init(m_gpu);
        ImGui_ImplSDLRenderer_CreateDeviceObjects(); // the backend's copy of the glyph atlas
        m_glyphs.gpu = static_cast<SDL_Texture*>(io.Fonts->TexID);
    }
    io.Fonts->SetTexID(&m_glyphs);
}

ImGuiLayer::~ImGuiLayer() {
    if (m_gpu != nullptr) {
        ImGui_ImplSDLRenderer_Shutdown();
    }
    if (m_window != nullptr) {
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext(m_context);
}

void ImGuiLayer::processEvent(const SDL_Event& event) {
    if (m_window != nullptr) {
        ImGui_ImplSDL2_ProcessEvent(&event);
    }
}

bool ImGuiLayer::wantsKeyboard() const {
    return ImGui::GetIO().WantTextInput;
}

void ImGuiLayer::beginFrame(float deltaSec, int width, int height, float mouseScale) {
    if (m_window != nullptr) {
        ImGui_ImplSDL2_NewFrame();
    }
    ImGuiIO& io = ImGui::GetIO();
    // Work in output pixels: the SDL2 backend sets window sizes and a framebuffer scale, which
    // are replaced here so that ImGui, the scene and the UI share one coordinate system.
    if (m_window != nullptr && mouseScale != 1.0f && io.MousePos.x > -1e6f) {
        io.MousePos = {io.MousePos.x * mouseScale, io.MousePos.y * mouseScale};
    }
    io.DisplaySize = {static_cast<float>(width), static_cast<float>(height)};
    io.DisplayFramebufferScale = {1.0f, 1.0f};
    io.DeltaTime = deltaSec > 0.0f ? deltaSec : 1.0f / 120.0f;
    ImGui::NewFrame();
}

ImDrawData* ImGuiLayer::endFrame() {
    ImGui::Render();
    return ImGui::GetDrawData();
}

void ImGuiLayer::drawWithGpu(ImDrawData* data) {
    if (m_gpu == nullptr || data == nullptr) {
        return;
    }
    // The commands carry our textures; the SDL backend wants its own texture handles.
    for (int n = 0; n < data->CmdListsCount; ++n) {
        for (ImDrawCmd& cmd : data->CmdLists[n]->CmdBuffer) {
            const auto* texture = static_cast<const Texture*>(cmd.TextureId);
            cmd.TextureId = texture != nullptr ? static_cast<ImTextureID>(texture->gpu) : nullptr;
        }
    }
    ImGui_ImplSDLRenderer_RenderDrawData(data);
}

} // namespace pirrowick::app
