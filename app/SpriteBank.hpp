#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "ColourPalette.hpp"
#include "Texture.hpp"

#include <string_view>

struct SDL_Renderer;

namespace pirrowick::engine {
class Texture;
}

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
    Disc,
    Knob,
    Plate,
    RoundPlate,
    WidePlate,
    IconMenu,
    FaceHappy,
    FaceConfused,
    FaceSad,
    Card,
    Count,
};

/// Owns every texture the renderers use.
///
/// Shapes are painted on the CPU at start-up (`SpriteCanvas`) and, with a hardware renderer, also
/// uploaded to it once; ring bodies are made per fill colour on first use and then kept, so drawing
/// a frame never creates a texture after the first frames. The bank must be destroyed before its
/// renderer. Texture pointers stay valid for the bank's life.
class SpriteBank final {
public:
    /// Ring sprites are this size, in pixels (the side view of a ring: wide and flat).
    static constexpr int kRingWidth = 192;
    static constexpr int kRingHeight = 64;
    /// The card sprite's side and its corners' radius, in pixels.
    static constexpr float kCardSide = 96.0f;
    static constexpr float kCardCorner = 28.0f;

    /// `gpu` may be null: the textures then live in memory only (software rendering).
    explicit SpriteBank(SDL_Renderer* gpu);
    ~SpriteBank();
    SpriteBank(const SpriteBank&) = delete;
    SpriteBank& operator=(const SpriteBank&) = delete;

    const Texture* get(Sprite sprite) const { return m_sprites[static_cast<std::size_t>(sprite)].get(); }
    const Texture* mark(RingMark mark) const { return m_marks[static_cast<std::size_t>(mark)].get(); }
    /// The body of a ring in this fill colour (shaded, with a highlight), made on first use.
    const Texture* ring(Rgba fill);
    /// The sprite a UI picture name stands for ("home", "settings", "undo", "sound", ...; matched
    /// by the words it contains, any case), or null when the name means nothing to the front end.
    const Texture* picture(std::string_view name) const;
    /// A picture decoded at run time (downloaded icons), copied once and kept while it lives.
    const Texture* adopt(const std::shared_ptr<const engine::Texture>& picture);

    /// A texture from a painted canvas, uploaded to `gpu` too when it is given.
    static std::unique_ptr<Texture> make(SDL_Renderer* gpu, const SpriteCanvas& canvas);
    /// Uploads a texture to a hardware renderer (its `gpu` copy), or logs why it could not.
    static void upload(SDL_Renderer* gpu, Texture& texture);

private:
    SDL_Renderer* m_gpu;
    std::array<std::unique_ptr<Texture>, static_cast<std::size_t>(Sprite::Count)> m_sprites{};
    std::array<std::unique_ptr<Texture>, 12> m_marks{};
    std::unordered_map<std::uint32_t, std::unique_ptr<Texture>> m_rings;
    struct Adopted {
        std::weak_ptr<const engine::Texture> source;
        std::unique_ptr<Texture> texture;
    };
    std::unordered_map<const engine::Texture*, Adopted> m_adopted;
};

} // namespace pirrowick::app
