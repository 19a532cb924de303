#pragma once

#include "platform/Color.hpp"
#include "platform/Component.hpp"

#include <string>
#include <utility>

namespace pirrowick::engine {

/// Text drawn in world space (numbers on platforms), centred on the object, facing the camera.
class TextMesh final : public Component {
public:
    const std::string& text() const { return m_text; }
    void setText(std::string text) { m_text = std::move(text); }
    Color color() const { return m_color; }
    void setColor(Color c) { m_color = c; }
    /// Height of a line in world units.
    float characterSize() const { return m_characterSize; }
    void setCharacterSize(float size) { m_characterSize = size; }

    std::unique_ptr<Component> clone() const override { return std::make_unique<TextMesh>(*this); }

private:
    std::string m_text;
    Color m_color = Color::white();
    float m_characterSize = 0.5f;
};

} // namespace pirrowick::engine
