#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>

#include "ColourPalette.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace pirrowick::app {

/// The pictures the front end draws with, painted once when the bank is made.
enum class Sprite {
    Pole,
    Base,
    Block,
    Glow,
    Puff,
    Sparkle,
    Star,
    Check,
    CrossSign,
    FullSign,
    Platform,
    Hand,
    HandPressed,
    IconHome,
    IconSettings,
    IconUndo,
    IconRestart,
    IconSkip,
    IconExtraPole,
    IconAd,
    IconSound,
    IconVibration,
    IconPlay,
    IconMap,
    IconClose,
    Spinner,
    Count,
};

/// Owns every texture the renderers use, made for one SDL renderer.
///
/// Shapes are painted on the CPU at start-up (`SpriteCanvas`) and uploaded once; ring bodies are
/// made per fill colour on first use and then kept, so drawing a frame never creates a texture.
/// The bank must be destroyed before its renderer.
class SpriteBank final {
public:
    /// Ring sprites are this size, in pixels (the side view of a ring: wide and flat).
    static constexpr int kRingWidth = 192;
    static constexpr int kRingHeight = 64;

    explicit SpriteBank(SDL_Renderer* renderer);
    ~SpriteBank();
    SpriteBank(const SpriteBank&) = delete;
    SpriteBank& operator=(const SpriteBank&) = delete;

    SDL_Texture* get(Sprite sprite) const { return m_sprites[static_cast<std::size_t>(sprite)]; }
    SDL_Texture* mark(RingMark mark) const { return m_marks[static_cast<std::size_t>(mark)]; }
    /// The body of a ring in this fill colour (shaded, with a highlight), made on first use.
    SDL_Texture* ring(Rgba fill);

    /// A texture from a painted canvas (blended, nearest-neighbour scaling). Owned by the caller.
    static SDL_Texture* upload(SDL_Renderer* renderer, const SpriteCanvas& canvas);

private:
    SDL_Renderer* m_renderer;
    std::array<SDL_Texture*, static_cast<std::size_t>(Sprite::Count)> m_sprites{};
    std::array<SDL_Texture*, 12> m_marks{};
    std::unordered_map<std::uint32_t, SDL_Texture*> m_rings;
};

} // namespace pirrowick::app
