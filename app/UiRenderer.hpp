#pragma once

#include <imgui.h>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Handle.hpp"

namespace pirrowick::engine {
class Canvas;
class Component;
class Engine;
class GameObject;
class InputField;
struct Rect;
} // namespace pirrowick::engine

namespace pirrowick::app {

class FontSet;
class Painter;
class SpriteBank;
struct Texture;

/// Draws the retained UI tree every frame: every canvas by its sort order, every element of it in
/// sibling order — panels and images (colour, picture, fill), texts, buttons, input fields (masked
/// for passwords), toggles, sliders and scroll lists (their rows clipped to the list) — with the
/// opacity of the groups above them.
///
/// In a window (`interactive`), input fields become Dear ImGui text boxes the player types into,
/// and the renderer lists where each control and each opaque plain panel lies (`controls()`),
/// topmost last, for `UiInput` to route the pointer; pictures without a control (icons, the hand
/// cursor) let the pointer through. It changes nothing in the scene itself: what the player
/// does reaches the game as queued UI actions.
class UiRenderer final {
public:
    enum class ControlKind { Button, Toggle, Slider, Field, Scroll, Blocker };
    struct Control {
        ControlKind kind;
        engine::Handle<engine::Component> target; ///< null for a plain panel that only blocks
        ImVec2 min;
        ImVec2 max;
        bool contains(ImVec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
    };

    void draw(engine::Engine& engine, Painter& painter, const FontSet& fonts, SpriteBank& sprites, float width,
              float height, bool interactive);

    const std::vector<Control>& controls() const { return m_controls; }
    /// The topmost control or panel under a point (screen pixels, origin top left), or null.
    const Control* controlAt(ImVec2 point) const;

    /// A text field has the keyboard.
    bool editingText() const { return m_editing != nullptr; }

    /// The pointer as the player sees it, for hover and press shading.
    void setPointer(ImVec2 position, bool held, const engine::Component* pressed);

    /// Whether the pointer is over the screen (a mouse inside the window, a finger down, a scripted
    /// tap). Elements that follow the pointer (the tutorial's hand cursor) are drawn only then:
    /// before the pointer has been anywhere they would stand at the screen's corner.
    void setPointerPresent(bool present) { m_pointerPresent = present; }
    /// The last frame drew an element that follows the pointer (a window then hides its own cursor).
    bool drewPointerFollower() const { return m_drewFollower; }

private:
    struct Clip {
        int depth;
        ImVec2 min, max;
    };

    void drawElement(engine::Engine& engine, engine::GameObject& object, const engine::Rect& rect, float alpha,
                     int depth);
    void drawField(engine::Engine& engine, engine::InputField& field, ImVec2 min, ImVec2 max, float alpha);

    // Set for the duration of `draw`.
    Painter* m_painter = nullptr;
    const FontSet* m_fonts = nullptr;
    SpriteBank* m_sprites = nullptr;
    float m_height = 0;
    float m_scale = 1; // output pixels per engine screen unit
    bool m_interactive = false;

    std::vector<Control> m_controls;
    std::vector<Clip> m_clips;
    std::vector<engine::Canvas*> m_canvases;
    std::unordered_map<const engine::InputField*, std::string> m_fieldBuffers;
    ImVec2 m_pointer{-1e6f, -1e6f};
    bool m_held = false;
    bool m_pointerPresent = true;
    bool m_drewFollower = false;
    int m_skipBelowDepth = -1; // while >= 0, elements deeper than this are not drawn
    const engine::Component* m_pressed = nullptr;
    int m_fieldCounter = 0;
    const Texture* m_face = nullptr; // the current element's plate, for hover shading
    ImVec2 m_faceMin{}, m_faceMax{};
    const engine::InputField* m_editing = nullptr;    // the field being typed into (last frame)
    const engine::InputField* m_editingNow = nullptr; // ... and in this frame
};

} // namespace pirrowick::app
