/*
 * Assembles UI elements out of scene objects and components. Fixed-size elements go through
 * `element`, which creates the object and centres it; canvases, panels, scroll lists and inner
 * children are created directly and stretched instead. The builders then add components, set
 * starting values and return the main component by reference, from which the caller reaches the
 * object.
 */
#include "platform/UiFactory.hpp"

#include "platform/Button.hpp"
#include "platform/Canvas.hpp"
#include "platform/CanvasGroup.hpp"
#include "platform/Image.hpp"
#include "platform/InputField.hpp"
#include "platform/LayoutGroup.hpp"
#include "platform/PanelAnimator.hpp"
#include "platform/RectTransform.hpp"
#include "platform/Scene.hpp"
#include "platform/ScrollList.hpp"
#include "platform/Slider.hpp"
#include "platform/Text.hpp"
#include "platform/Toggle.hpp"

namespace pirrowick::engine {

// Returns the object's existing `RectTransform`, or adds one if there is none, so calling it again
// on the same object gives the same component.
RectTransform& UiFactory::rectOf(GameObject& object) {
    RectTransform* rt = object.getComponent<RectTransform>();
    return rt != nullptr ? *rt : object.addComponent<RectTransform>();
}

GameObject& UiFactory::element(const std::string& name, Transform& parent, Vector2 size) {
    GameObject& o = m_scene.createObject(name, &parent);
    // An anchor of (0.5, 0.5) is the middle of the parent on both axes.
    rectOf(o).place({0.5f, 0.5f}, size);
    return o;
}

Canvas& UiFactory::canvas(const std::string& name, int sortOrder) {
    GameObject& o = m_scene.createObject(name);
    rectOf(o).stretchOverParent();
    Canvas& c = o.addComponent<Canvas>();
    c.setSortOrder(sortOrder);
    return c;
}

Image& UiFactory::panel(const std::string& name, Transform& parent, Color background) {
    GameObject& o = m_scene.createObject(name, &parent);
    rectOf(o).stretchOverParent();
    Image& img = o.addComponent<Image>();
    img.setColor(background);
    return img;
}

PanelAnimator& UiFactory::animatedPanel(const std::string& name, Transform& parent, Color background) {
    Image& img = panel(name, parent, background);
    // The group is added and the object deactivated before the animator is attached, so the
    // animator joins an object that is already inactive and has its `CanvasGroup`.
    img.gameObject().addComponent<CanvasGroup>();
    img.gameObject().setActive(false);
    return img.gameObject().addComponent<PanelAnimator>();
}

Image& UiFactory::image(const std::string& name, Transform& parent, Vector2 size, Color color) {
    Image& img = element(name, parent, size).addComponent<Image>();
    img.setColor(color);
    return img;
}

Text& UiFactory::text(const std::string& name, Transform& parent, const std::string& content, Vector2 size) {
    return element(name, parent, size).addComponent<Text>(content);
}

Button& UiFactory::button(const std::string& name, Transform& parent, const std::string& label,
                          Vector2 size) {
    GameObject& o = element(name, parent, size);
    o.addComponent<Image>();
    Button& b = o.addComponent<Button>();
    // The label is a child object of its own, stretched over the button, so it follows the
    // button's size when that is changed later.
    GameObject& t = m_scene.createObject("Text", &o.transform());
    rectOf(t).stretchOverParent();
    Text& txt = t.addComponent<Text>(label);
    txt.setColor(Color::black());
    return b;
}

InputField& UiFactory::inputField(const std::string& name, Transform& parent, const std::string& id,
                                  Vector2 size) {
    GameObject& o = element(name, parent, size);
    o.addComponent<Image>();
    InputField& f = o.addComponent<InputField>();
    f.setId(id);
    // Children are created in this order, "Placeholder" before "Text", and are told apart by these
    // names; both start with no content passed.
    for (const char* child : {"Placeholder", "Text"}) {
        GameObject& c = m_scene.createObject(child, &o.transform());
        rectOf(c).stretchOverParent();
        Text& t = c.addComponent<Text>();
        t.setAlignment(TextAlignment::Left);
        t.setColor(Color::black());
    }
    return f;
}

Toggle& UiFactory::toggle(const std::string& name, Transform& parent, bool isOn, Vector2 size) {
    GameObject& o = element(name, parent, size);
    o.addComponent<Image>();
    Toggle& t = o.addComponent<Toggle>();
    // The starting state is set without notifying, so building a toggle does not count as a change
    // by the player.
    t.setIsOnWithoutNotify(isOn);
    return t;
}

Slider& UiFactory::slider(const std::string& name, Transform& parent, float minValue, float maxValue,
                          Vector2 size) {
    GameObject& o = element(name, parent, size);
    o.addComponent<Image>();
    Slider& s = o.addComponent<Slider>();
    // The range is set before the value, so that the starting value is applied against the final
    // limits.
    s.setRange(minValue, maxValue);
    s.setValueWithoutNotify(minValue);
    return s;
}

ScrollList& UiFactory::scrollList(const std::string& name, Transform& parent) {
    GameObject& o = m_scene.createObject(name, &parent);
    rectOf(o).stretchOverParent();
    ScrollList& list = o.addComponent<ScrollList>();
    GameObject& content = m_scene.createObject("Content", &o.transform());
    RectTransform& rt = rectOf(content);
    // Both anchors sit at y = 1 while x runs from 0 to 1, tying the content to one full-width edge
    // of the list. The pivot at y = 1 keeps that edge in place when the height changes.
    rt.setAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rt.setPivot({0.5f, 1.0f});
    rt.setSizeDelta({0.0f, 0.0f});
    auto& layout = content.addComponent<LayoutGroup>(LayoutAxis::Vertical);
    // The content starts with a zero size delta; its height comes from the layout, which fits it
    // to the rows.
    layout.setFitsContent(true);
    list.setContent(&rt);
    return list;
}

} // namespace pirrowick::engine
