/*
 * Holds the string, size and alignment that a UI label is drawn with; the setters only store their
 * value, so no layout or check happens here.
 */
#pragma once

#include "platform/Graphic.hpp"

#include <string>
#include <utility>

namespace pirrowick::engine {

enum class TextAlignment { Left, Center, Right };

/// A text label in a UI element's rectangle. Texts are UTF-8.
class Text final : public Graphic {
public:
    Text() = default;
    explicit Text(std::string text) : m_text(std::move(text)) {}

    const std::string& text() const { return m_text; }
    void setText(std::string text) { m_text = std::move(text); }
    float fontSize() const { return m_fontSize; }
    void setFontSize(float size) { m_fontSize = size; }
    TextAlignment alignment() const { return m_alignment; }
    void setAlignment(TextAlignment a) { m_alignment = a; }

    // The copy constructor brings the string, size and alignment along, so a field added later is
    // cloned without touching this line.
    std::unique_ptr<Component> clone() const override { return std::make_unique<Text>(*this); }

private:
    std::string m_text;
    float m_fontSize = 28.0f;
    TextAlignment m_alignment = TextAlignment::Center;
};

} // namespace pirrowick::engine
