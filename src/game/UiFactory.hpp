#pragma once

#include "platform/Color.hpp"
#include "platform/Vector2.hpp"

#include <functional>
#include <string>

namespace pirrowick::engine {
class Button;
class Engine;
class GameObject;
class Image;
class Text;
} // namespace pirrowick::engine

namespace pirrowick {

/// Small helpers the screen builders use to make retained UI elements. Every element gets a
/// `RectTransform`; positions are in pixels relative to the parent's anchored point.
class UiFactory final {
public:
    UiFactory() = delete;

    /// A root canvas stretched over the screen.
    static engine::GameObject& canvas(engine::Engine& engine, const std::string& name, int sortOrder);
    /// A panel (an `Image` with a plain colour, or a picture) stretched over its parent.
    static engine::GameObject& panel(engine::GameObject& parent, const std::string& name, engine::Color color);
    /// An element of a fixed size at `anchor` (0..1 of the parent) moved by `offset`.
    static engine::GameObject& element(engine::GameObject& parent, const std::string& name, engine::Vector2 anchor,
                                       engine::Vector2 size, engine::Vector2 offset = {});
    /// An image element with a picture name.
    static engine::Image& image(engine::GameObject& parent, const std::string& name, const std::string& picture,
                                engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 offset = {});
    /// A text element.
    static engine::Text& text(engine::GameObject& parent, const std::string& name, const std::string& value,
                              engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 offset = {},
                              float fontSize = 28.0f);
    /// A button: an image with the picture, a child "Label" text, and `onClick` bound to `handler`.
    static engine::Button& button(engine::GameObject& parent, const std::string& name, const std::string& picture,
                                  const std::string& label, engine::Vector2 anchor, engine::Vector2 size,
                                  engine::Vector2 offset, std::function<void()> handler);
};

} // namespace pirrowick
