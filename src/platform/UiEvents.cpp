/*
 * Turns queued control actions into calls on the controls. The queue methods append a record
 * holding a handle to the control, and `dispatch` later walks the records in order, resolves the
 * handle, casts it to the type its kind implies and writes the outcome through the caller's flag.
 */
#include "platform/UiEvents.hpp"

#include "platform/Button.hpp"
#include "platform/InputField.hpp"
#include "platform/Slider.hpp"
#include "platform/Toggle.hpp"

namespace pirrowick::engine {

void UiEvents::queuePress(Button& button, bool* delivered) {
    m_queue.push_back({Kind::Press, Handle<Component>(button), {}, 0.0f, false, delivered});
}

void UiEvents::queueToggle(Toggle& toggle, bool* delivered) {
    m_queue.push_back({Kind::Toggle, Handle<Component>(toggle), {}, 0.0f, false, delivered});
}

void UiEvents::queueSlider(Slider& slider, float value, bool* delivered) {
    m_queue.push_back({Kind::Slider, Handle<Component>(slider), {}, value, false, delivered});
}

void UiEvents::queueType(InputField& field, std::string characters, bool replace, bool* delivered) {
    m_queue.push_back(
        {Kind::Type, Handle<Component>(field), std::move(characters), 0.0f, replace, delivered});
}

void UiEvents::queueSubmit(InputField& field, bool* delivered) {
    m_queue.push_back({Kind::Submit, Handle<Component>(field), {}, 0.0f, false, delivered});
}

void UiEvents::dispatch() {
    // The swap leaves `m_queue` empty for the loop, so an action queued by a control's callback
    // waits for the next dispatch instead of growing the vector being walked.
    m_running.swap(m_queue);
    for (Action& a : m_running) {
        bool ok = false;
        // A control that is gone gives null here; `ok` then stays false and is still reported
        // below.
        if (Component* c = a.target.get()) {
            switch (a.kind) {
            case Kind::Press:
                ok = static_cast<Button*>(c)->press();
                break;
            case Kind::Toggle:
                ok = static_cast<Toggle*>(c)->press();
                break;
            case Kind::Slider:
                ok = static_cast<Slider*>(c)->drag(a.value);
                break;
            case Kind::Type: {
                auto* field = static_cast<InputField*>(c);
                ok = field->isUsable();
                // Usability is checked before clearing, so a refused action leaves the field's old
                // text in place.
                if (ok) {
                    if (a.replace) {
                        field->clear();
                    }
                    field->type(a.text);
                }
                break;
            }
            case Kind::Submit:
                ok = static_cast<InputField*>(c)->submit();
                break;
            }
        }
        if (a.delivered != nullptr) {
            *a.delivered = ok;
        }
    }
    m_running.clear();
}

} // namespace pirrowick::engine
