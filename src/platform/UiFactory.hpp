#pragma once

#include "platform/Color.hpp"
#include "platform/Vector2.hpp"

#include <string>

namespace pirrowick::engine {

class Button;
class Canvas;
class GameObject;
class Image;
class InputField;
class LayoutGroup;
class PanelAnimator;
class RectTransform;
class Scene;
class ScrollList;
class Slider;
class Text;
class Toggle;
class Transform;

/// Builds the usual UI elements (for screen builders and tests). Each element is an object with a
/// `RectTransform` under `parent`, placed at the parent's centre with the given size unless said
/// otherwise; move it with its `RectTransform`.
class UiFactory final {
public:
    explicit UiFactory(Scene& scene) : m_scene(scene) {}

    /// A root canvas over the whole screen.
    Canvas& canvas(const std::string& name, int sortOrder = 0);
    /// A panel stretched over its parent, with a background image (transparent by default).
    Image& panel(const std::string& name, Transform& parent, Color background = Color::clear());
    /// The same, shown and hidden through a `PanelAnimator` (inactive at first).
    PanelAnimator& animatedPanel(const std::string& name, Transform& parent,
                                 Color background = Color::clear());
    Image& image(const std::string& name, Transform& parent, Vector2 size, Color color = Color::white());
    Text& text(const std::string& name, Transform& parent, const std::string& content,
               Vector2 size = {300, 60});
    /// A button with a background image and a "Text" child label.
    Button& button(const std::string& name, Transform& parent, const std::string& label,
                   Vector2 size = {300, 90});
    /// A field with a background image, a "Text" child and a "Placeholder" child.
    InputField& inputField(const std::string& name, Transform& parent, const std::string& id,
                           Vector2 size = {500, 80});
    Toggle& toggle(const std::string& name, Transform& parent, bool isOn, Vector2 size = {80, 80});
    Slider& slider(const std::string& name, Transform& parent, float minValue, float maxValue,
                   Vector2 size = {400, 40});
    /// A scroll list stretched over its parent, with a "Content" child laid out as a column that fits its
    /// rows.
    ScrollList& scrollList(const std::string& name, Transform& parent);

    static RectTransform& rectOf(GameObject& object);

private:
    GameObject& element(const std::string& name, Transform& parent, Vector2 size);

    Scene& m_scene;
};

} // namespace pirrowick::engine
