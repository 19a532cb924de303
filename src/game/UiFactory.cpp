/*
 * Creates UI objects in a scene and returns references to them or to their main component.
 * `image`, `text` and `button` all go through `element`, which hangs the object under its parent
 * and places its `RectTransform` before a visual component is added. `canvas` and `panel` stretch
 * over their parent instead of taking a size.
 */
#include "game/UiFactory.hpp"

#include "platform/Button.hpp"
#include "platform/Canvas.hpp"
#include "platform/Engine.hpp"
#include "platform/Image.hpp"
#include "platform/RectTransform.hpp"
#include "platform/Text.hpp"

namespace pirrowick {

using engine::GameObject;
using engine::Vector2;

GameObject& UiFactory::canvas(engine::Engine& engine, const std::string& name, int sortOrder) {
    GameObject& object = engine.scene().createObject(name);
    object.addComponent<engine::RectTransform>().stretchOverParent();
    object.addComponent<engine::Canvas>().setSortOrder(sortOrder);
    return object;
}

GameObject& UiFactory::panel(GameObject& parent, const std::string& name, engine::Color color) {
    // The parent supplies both the scene and the transform to hang from, so no engine has to be
    // passed in.
    GameObject& object = parent.scene().createObject(name, &parent.transform());
    object.addComponent<engine::RectTransform>().stretchOverParent();
    object.addComponent<engine::Image>().setColor(color);
    return object;
}

GameObject& UiFactory::element(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 size,
                               Vector2 offset) {
    GameObject& object = parent.scene().createObject(name, &parent.transform());
    object.addComponent<engine::RectTransform>().place(anchor, size, offset);
    return object;
}

engine::Image& UiFactory::image(GameObject& parent, const std::string& name, const std::string& picture, Vector2 anchor,
                                Vector2 size, Vector2 offset) {
    engine::Image& image = element(parent, name, anchor, size, offset).addComponent<engine::Image>();
    image.setPicture(picture);
    return image;
}

engine::Text& UiFactory::text(GameObject& parent, const std::string& name, const std::string& value, Vector2 anchor,
                              Vector2 size, Vector2 offset, float fontSize) {
    engine::Text& text = element(parent, name, anchor, size, offset).addComponent<engine::Text>(value);
    text.setFontSize(fontSize);
    return text;
}

engine::Button& UiFactory::button(GameObject& parent, const std::string& name, const std::string& picture,
                                  const std::string& label, Vector2 anchor, Vector2 size, Vector2 offset,
                                  std::function<void()> handler) {
    GameObject& object = element(parent, name, anchor, size, offset);
    object.addComponent<engine::Image>().setPicture(picture);
    engine::Button& button = object.addComponent<engine::Button>();
    // With an empty label no "Label" child is created, so code that looks for that child must cope
    // with its absence.
    if (!label.empty()) {
        // The text is centred and takes the button's own size: a 200 by 60 button gets a 200 by 60
        // text box, at the default font size.
        text(object, "Label", label, Vector2{0.5f, 0.5f}, size);
    }
    // An empty `std::function` throws when it is called, so it is never bound; the button then
    // starts with no handler from here.
    if (handler) {
        button.onClick().add(std::move(handler));
    }
    return button;
}

} // namespace pirrowick
