#pragma once

#include "platform/Component.hpp"

namespace pirrowick {

/// A spinning loading indicator: turns about the screen axis at `rotateSpeed` degrees per second.
class Loading final : public engine::Component {
public:
    float rotateSpeed = 200.0f;

    std::unique_ptr<engine::Component> clone() const override { return std::make_unique<Loading>(*this); }

protected:
    void update() override;
};

} // namespace pirrowick
