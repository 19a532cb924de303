#pragma once

#include "platform/Event.hpp"
#include "platform/Selectable.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace pirrowick::engine {

enum class ContentType { Standard, Email, Password, IntegerNumber };

/// A single-line text field.
///
/// Each field carries an `id` (set by the screen builder, e.g. "LOGIN_EMAIL"); its change event
/// passes that id to the handlers, which read `text()` themselves. Every change of the text (typing
/// or `setText`) raises `onValueChanged` after the text has changed; `onEndEdit` is raised when
/// editing ends (submit). `characterLimit` counts UTF-16 code units (0: no limit). A password
/// field shows one '*' per character (`displayText`); its text stays available to the game.
class InputField final : public Selectable {
public:
    const std::string& id() const { return m_id; }
    void setId(std::string id) { m_id = std::move(id); }

    const std::string& text() const { return m_text; }
    /// Replaces the text (cut to the limit); raises `onValueChanged` when it changed.
    void setText(std::string_view text);
    void setTextWithoutNotify(std::string_view text);

    std::size_t characterLimit() const { return m_characterLimit; }
    void setCharacterLimit(std::size_t units);
    ContentType contentType() const { return m_contentType; }
    void setContentType(ContentType type) { m_contentType = type; }
    const std::string& placeholder() const { return m_placeholder; }
    void setPlaceholder(std::string text) { m_placeholder = std::move(text); }
    /// What the field shows: the text, masked for passwords.
    std::string displayText() const;

    /// Raised with the field's id after each change of the text.
    Event<const std::string&>& onValueChanged() { return m_onValueChanged; }
    /// Raised with the field's id when editing ends.
    Event<const std::string&>& onEndEdit() { return m_onEndEdit; }

    /// A player's typing: appends the characters one at a time (each one raises `onValueChanged`),
    /// dropping those past the limit and, for number fields, those that are not digits (or a
    /// leading minus). Returns false (nothing typed) when the field is not usable.
    bool type(std::string_view characters);
    /// A player's select-all and delete; raises `onValueChanged` when there was text.
    bool clear();
    /// A player's submit: raises `onEndEdit`.
    bool submit();

    std::unique_ptr<Component> clone() const override;

private:
    std::string m_id;
    std::string m_text;
    std::size_t m_characterLimit = 0;
    ContentType m_contentType = ContentType::Standard;
    std::string m_placeholder;
    Event<const std::string&> m_onValueChanged;
    Event<const std::string&> m_onEndEdit;
};

} // namespace pirrowick::engine
