#pragma once

#include "platform/Color.hpp"
#include "platform/Component.hpp"

namespace pirrowick::engine {

/// Something drawn in a UI element's rectangle, with a colour (its alpha is the opacity).
class Graphic : public Component {
public:
    Color color() const { return m_color; }
    void setColor(Color c) { m_color = c; }

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

private:
    Color m_color = Color::white();
};

} // namespace pirrowick::engine
