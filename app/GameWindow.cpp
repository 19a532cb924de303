#include "GameWindow.hpp"

#include <cmath>

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "AddressOpener.hpp"
#include "AudioBridge.hpp"
#include "FrameRenderer.hpp"
#include "InputBridge.hpp"
#include "SoundBank.hpp"
#include "UiInput.hpp"
#include "platform/AppServices.hpp"
#include "platform/Log.hpp"
#include "platform/prefs/SqlitePreferences.hpp"


namespace pirrowick::app {

namespace {

using engine::Log;

constexpr int kDefaultFrameRate = 60; // when the game asks for none
constexpr double kLongestFrameSec = 0.1; // a stall does not leap the game ahead
// The shortest side the game lays out for: a smaller window shows the same layout drawn smaller,
// so that its buttons do not crowd out the board.
constexpr float kSmallestScreenSide = 600.0f;

/// Engine screen units per window unit for a window of this size (1 unless it is small).
float screenScaleFor(int windowW, int windowH) {
    const float side = static_cast<float>(std::max(1, std::min(windowW, windowH)));
    return std::max(1.0f, kSmallestScreenSide / side);
}

int scaled(int windowUnits, float scale) { return static_cast<int>(std::lround(static_cast<float>(windowUnits) * scale)); }

/// Waits until `deadline` (performance counter ticks): sleeps all of it but the last quarter
/// millisecond (the timer's usual overshoot), which it spins, so a frame starts on time without
/// keeping a core busy.
void waitUntil(Uint64 deadline) {
    constexpr double kSpinMs = 0.25;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    for (;;) {
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now >= deadline) {
            return;
        }
        const double leftMs = static_cast<double>(deadline - now) * 1000.0 / static_cast<double>(frequency);
        if (leftMs > kSpinMs) {
            std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>((leftMs - kSpinMs) * 1000.0)));
        }
    }
}

/// True when an accelerated renderer is OpenGL on one of Mesa's CPU rasterisers (llvmpipe, softpipe,
/// swrast), as on a desktop or virtual display without a graphics card.
bool drawsOnACpuRasteriser(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        std::string_view(info.name).rfind("opengl", 0) != 0) {
        return false;
    }
    // The renderer's context is current on this thread once it is made.
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) {
        return false;
    }
    const unsigned char* name = getString(kGlRenderer);
    if (name == nullptr) {
        return false;
    }
    const std::string_view glRenderer(reinterpret_cast<const char*>(name));
    Log::debug("frontend: OpenGL renderer '" + std::string(glRenderer) + "'");
    for (const std::string_view cpu : {"llvmpipe", "softpipe", "swrast"}) {
        if (glRenderer.find(cpu) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

/// The window, its renderer and, without acceleration, the texture the software frames go through.
struct Display {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool accelerated = false;
    SDL_Texture* frame = nullptr; // software frames only
    int frameWidth = 0;
    int frameHeight = 0;

    ~Display() {
        if (frame != nullptr) {
            SDL_DestroyTexture(frame);
        }
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
    }

    void present(const FrameRenderer& drawn) {
        if (!accelerated) {
            if (frame == nullptr || frameWidth != drawn.width() || frameHeight != drawn.height()) {
                if (frame != nullptr) {
                    SDL_DestroyTexture(frame);
                }
                frameWidth = drawn.width();
                frameHeight = drawn.height();
                frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                          frameWidth, frameHeight);
            }
            if (frame != nullptr) {
                SDL_UpdateTexture(frame, nullptr, drawn.pixels().data(), frameWidth * 4);
                SDL_RenderCopy(renderer, frame, nullptr, nullptr);
            }
        }
        SDL_RenderPresent(renderer);
    }
};

} // namespace

int GameWindow::run(const AppOptions& options, const GameSession::Setup& setup) {
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::cerr << "pirrowick: cannot start the display (" << SDL_GetError() << ")\n";
        return 1;
    }
    // With no reachable desktop, SDL falls back to drawing off screen: a window nobody sees. Refuse
    // that (unless it was asked for by name), so a player gets a plain message instead.
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") &&
        (requested == nullptr || driver != requested)) {
        const char* x = std::getenv("DISPLAY");
        std::cerr << "pirrowick: no desktop display could be opened (DISPLAY=" << (x != nullptr ? x : "")
                  << "); the game needs a desktop session\n";
        SDL_Quit();
        return 1;
    }
    int status = 0;
    {
        Display display;
        display.window = SDL_CreateWindow("Pirrowick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                          options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (display.window == nullptr) {
            std::cerr << "pirrowick: cannot open the window (" << SDL_GetError() << ")\n";
            SDL_Quit();
            return 1;
        }
        if (!options.software) {
            display.renderer = SDL_CreateRenderer(display.window, -1, SDL_RENDERER_ACCELERATED);
        }
        if (display.renderer != nullptr && !options.gpu && drawsOnACpuRasteriser(display.renderer)) {
            // No graphics card behind it: our own rasteriser draws the same frames for a fraction of
            // the processor time that a general-purpose software GL takes.
            Log::debug("frontend: the GPU renderer is a CPU rasteriser; drawing in software instead");
            SDL_DestroyRenderer(display.renderer);
            display.renderer = nullptr;
        }
        if (display.renderer != nullptr) {
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(display.renderer, &info);
            display.accelerated = (info.flags & SDL_RENDERER_SOFTWARE) == 0;
            Log::debug(std::string("frontend: drawing with the '") + info.name + "' renderer");
        } else {
            // Software frames go straight to the window's own framebuffer (shared memory with the
            // display server), not through one more GL renderer that SDL would put behind it.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            display.renderer = SDL_CreateRenderer(display.window, -1, SDL_RENDERER_SOFTWARE);
            Log::debug("frontend: drawing in software");
        }
        if (display.renderer == nullptr) {
            std::cerr << "pirrowick: cannot draw into the window (" << SDL_GetError() << ")\n";
            SDL_Quit();
            return 1;
        }

        int windowW = 0, windowH = 0, outputW = 0, outputH = 0;
        SDL_GetWindowSize(display.window, &windowW, &windowH);
        SDL_GetRendererOutputSize(display.renderer, &outputW, &outputH);
        const float pixelScale = std::max(1.0f, static_cast<float>(outputW) / static_cast<float>(std::max(1, windowW)));

        // The engine's screen is the window's logical size; it is drawn at the output's density.
        float screenScale = screenScaleFor(windowW, windowH);
        GameSession session(std::make_unique<engine::SqlitePreferences>(engine::SqlitePreferences::defaultPath()),
                            scaled(windowW, screenScale), scaled(windowH, screenScale));
        FrameRenderer renderer(display.window, display.accelerated ? display.renderer : nullptr, pixelScale);
        InputBridge input(session.engine());
        input.setSizes(windowW, windowH, outputW, outputH, screenScale);
        UiInput uiInput(session.engine(), renderer.ui());
        input.setGate([&uiInput](float x, float y) { return uiInput.ownsPress({x, y}); });
        const std::unique_ptr<SoundBank> sounds = SoundBank::open();
        AudioBridge audio(sounds.get());
        engine::AppServices& app = session.engine().app();
        app.setClipboardBackend(
            [] {
                char* text = SDL_GetClipboardText();
                std::string copy = text != nullptr ? text : "";
                SDL_free(text);
                return copy;
            },
            [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
        AddressOpener opener;
        app.setUrlOpener([&opener](const std::string& address) { opener.open(address); });
        if (!session.start(setup, StartPoint{})) {
            std::cerr << "pirrowick: the game has no start screen\n";
            status = 1;
        }

        const Uint64 frequency = SDL_GetPerformanceFrequency();
        Uint64 last = SDL_GetPerformanceCounter();
        Uint64 deadline = last;
        long frames = 0;
        bool cursorHidden = false;
        bool running = status == 0;
        while (running) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                renderer.imgui().processEvent(event);
                if (event.type == SDL_QUIT) {
                    running = false;
                } else if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                                             event.window.event == SDL_WINDOWEVENT_RESIZED)) {
                    SDL_GetWindowSize(display.window, &windowW, &windowH);
                    SDL_GetRendererOutputSize(display.renderer, &outputW, &outputH);
                    screenScale = screenScaleFor(windowW, windowH);
                    input.setSizes(windowW, windowH, outputW, outputH, screenScale);
                    session.setScreenSize(scaled(windowW, screenScale), scaled(windowH, screenScale));
                }
                const float scale = static_cast<float>(outputW) / static_cast<float>(std::max(1, windowW));
                switch (event.type) {
                case SDL_MOUSEBUTTONDOWN:
                    if (event.button.button == SDL_BUTTON_LEFT) {
                        uiInput.pointerDown({event.button.x * scale, event.button.y * scale});
                    }
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (event.button.button == SDL_BUTTON_LEFT) {
                        uiInput.pointerUp({event.button.x * scale, event.button.y * scale});
                    }
                    break;
                case SDL_MOUSEMOTION:
                    uiInput.pointerMove({event.motion.x * scale, event.motion.y * scale});
                    break;
                case SDL_MOUSEWHEEL: {
                    int mx = 0, my = 0;
                    SDL_GetMouseState(&mx, &my);
                    uiInput.wheel({mx * scale, my * scale}, event.wheel.preciseY);
                    break;
                }
                default:
                    break;
                }
                input.handle(event);
            }
            if (!running) {
                break;
            }

            const Uint64 now = SDL_GetPerformanceCounter();
            const double dt = std::min(kLongestFrameSec, static_cast<double>(now - last) / static_cast<double>(frequency));
            last = now;
            session.engine().frame(dt);
            audio.sync(session.engine());
            if (session.engine().app().quitRequested()) {
                running = false;
            }
            uiInput.shade();
            opener.reap();

            const float mouseScale = static_cast<float>(outputW) / static_cast<float>(std::max(1, windowW));
            renderer.ui().setPointerPresent(SDL_GetMouseFocus() == display.window ||
                                            session.engine().input().touchCount() > 0);
            renderer.render(session.engine(), outputW, outputH, static_cast<float>(dt), mouseScale, true);
            // The hand cursor stands for the pointer: the system's arrow would be a second one.
            if (const bool hide = renderer.ui().drewPointerFollower(); hide != cursorHidden) {
                SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
                cursorHidden = hide;
            }
            display.present(renderer);

            ++frames;
            if (options.quitAfterFrames && frames >= *options.quitAfterFrames) {
                running = false;
            }
            const int target = session.engine().time().targetFrameRate();
            const double frameSec = 1.0 / static_cast<double>(target > 0 ? target : kDefaultFrameRate);
            deadline += static_cast<Uint64>(frameSec * static_cast<double>(frequency));
            const Uint64 after = SDL_GetPerformanceCounter();
            if (deadline < after) {
                deadline = after; // running late: start the next frame at once, do not catch up
            } else {
                waitUntil(deadline);
            }
        }
        Log::debug("frontend: " + std::to_string(frames) + " frames shown");
        // The renderer's textures go before the SDL renderer (Display is destroyed last).
    }
    SDL_Quit();
    return status;
}

} // namespace pirrowick::app
