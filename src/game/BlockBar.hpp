#pragma once

#include "platform/Component.hpp"
#include "platform/Vector3.hpp"

namespace pirrowick {

/// The look of a block: keeps the bar over the two poles its `BlockScript` spans when the poles move
/// (the extra pole's call-in lays the board out again). The bar moves with its first pole and
/// stretches from one pole to the other; motion of its own (the rise when the block is released)
/// is kept, since only the poles' movement is passed on.
class BlockBar final : public engine::Component {
public:
    /// The bar's length beyond the distance between the two poles (a base's width).
    float overhang = 1.0f;

protected:
    void start() override;
    void update() override;

private:
    bool polePositions(engine::Vector3& first, engine::Vector3& second) const;

    engine::Vector3 m_first;
    engine::Vector3 m_second;
    bool m_known = false;
};

} // namespace pirrowick
