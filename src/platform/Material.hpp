#pragma once

#include "platform/Color.hpp"

#include <memory>
#include <string>
#include <utility>

namespace pirrowick::engine {

/// What a renderer looks like: a name (the front end picks its look by name), a colour and an
/// optional picture name. Shared between renderers through `std::shared_ptr`; a renderer's
/// `material()` makes it a per-instance copy first.
class Material final {
public:
    Material() = default;
    explicit Material(std::string name, Color color = Color::white())
        : m_name(std::move(name)), m_color(color) {}

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    Color color() const { return m_color; }
    void setColor(Color color) { m_color = color; }
    const std::string& picture() const { return m_picture; }
    void setPicture(std::string picture) { m_picture = std::move(picture); }

    static std::shared_ptr<Material> create(std::string name, Color color = Color::white()) {
        return std::make_shared<Material>(std::move(name), color);
    }

private:
    std::string m_name;
    Color m_color = Color::white();
    std::string m_picture;
};

} // namespace pirrowick::engine
