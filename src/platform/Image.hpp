#pragma once

#include "platform/Graphic.hpp"
#include "platform/Texture.hpp"

#include <memory>
#include <string>

namespace pirrowick::engine {

/// How much of a filled image shows.
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// A picture (by name, or a downloaded texture) tinted by its colour, or a plain coloured panel
/// when it has neither. A filled image shows only `fillAmount` (0..1) of itself.
class Image final : public Graphic {
public:
    /// The picture's name; the front end draws it by name.
    const std::string& picture() const { return m_picture; }
    void setPicture(std::string name) { m_picture = std::move(name); }
    /// A decoded texture (icons downloaded at run time); null when none.
    const std::shared_ptr<const Texture>& texture() const { return m_texture; }
    void setTexture(std::shared_ptr<const Texture> texture) { m_texture = std::move(texture); }

    bool filled() const { return m_filled; }
    void setFilled(bool filled) { m_filled = filled; }
    FillMethod fillMethod() const { return m_fillMethod; }
    void setFillMethod(FillMethod method) { m_fillMethod = method; }
    float fillAmount() const { return m_fillAmount; }
    /// Clamped to 0..1.
    void setFillAmount(float amount);

    std::unique_ptr<Component> clone() const override { return std::make_unique<Image>(*this); }

private:
    std::string m_picture;
    std::shared_ptr<const Texture> m_texture;
    bool m_filled = false;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    float m_fillAmount = 1.0f;
};

} // namespace pirrowick::engine
