/*
 * Keeps a field's text within its UTF-16 limit and tells listeners, by id, when it has changed.
 * Typing, clearing and submitting first ask `isUsable()` and return false without effect when it
 * fails; the setters skip that check.
 */
#include "platform/InputField.hpp"

#include "platform/Utf16.hpp"

namespace pirrowick::engine {

void InputField::setTextWithoutNotify(std::string_view text) {
    m_text = m_characterLimit > 0 ? Utf16::truncate(text, m_characterLimit) : std::string(text);
}

void InputField::setText(std::string_view text) {
    const std::string before = m_text;
    setTextWithoutNotify(text);
    // Compared after the cut: with limit 3 and "abc" stored, setting "abcd" raises nothing.
    if (m_text != before) {
        m_onValueChanged.invoke(m_id);
    }
}

void InputField::setCharacterLimit(std::size_t units) {
    m_characterLimit = units;
    if (units > 0 && Utf16::length(m_text) > units) {
        // Cuts the stored text without raising `onValueChanged`.
        m_text = Utf16::truncate(m_text, units);
    }
}

std::string InputField::displayText() const {
    if (m_contentType != ContentType::Password) {
        return m_text;
    }
    return std::string(Utf16::characterCount(m_text), '*');
}

bool InputField::type(std::string_view characters) {
    if (!isUsable()) {
        return false;
    }
    while (!characters.empty()) {
        const std::string_view ch = Utf16::firstCharacter(characters);
        characters.remove_prefix(ch.size());
        if (m_contentType == ContentType::IntegerNumber) {
            const bool digit = ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9';
            // Emptiness is tested anew per character, so "-5-" typed into an empty field gives
            // "-5".
            const bool leadingMinus = ch == "-" && m_text.empty();
            if (!digit && !leadingMinus) {
                continue;
            }
        }
        if (m_characterLimit > 0 && Utf16::length(m_text) + Utf16::length(ch) > m_characterLimit) {
            // Skips rather than stops: with one unit left, a two-unit emoji is dropped, yet a
            // following "a" still fits.
            continue;
        }
        m_text.append(ch);
        m_onValueChanged.invoke(m_id);
    }
    return true;
}

bool InputField::clear() {
    if (!isUsable()) {
        return false;
    }
    setText("");
    return true;
}

bool InputField::submit() {
    if (!isUsable()) {
        return false;
    }
    m_onEndEdit.invoke(m_id);
    return true;
}

std::unique_ptr<Component> InputField::clone() const {
    // Built afresh instead of copy-constructed, so the clone starts without the original's event
    // handlers.
    auto copy = std::make_unique<InputField>();
    copy->setInteractable(interactable());
    copy->setEnabled(enabled());
    copy->m_id = m_id;
    copy->m_text = m_text;
    copy->m_characterLimit = m_characterLimit;
    copy->m_contentType = m_contentType;
    copy->m_placeholder = m_placeholder;
    return copy;
}

} // namespace pirrowick::engine
