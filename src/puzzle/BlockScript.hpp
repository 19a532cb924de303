#pragma once

#include "platform/Component.hpp"

#include <cstdint>

namespace pirrowick {

class PoleScript;

/// A bar over two poles that locks their rings at stack indices 0 ... `index` until both poles are
/// clear above it. When created it writes itself into both poles.
class BlockScript final : public engine::Component {
public:
    engine::Handle<PoleScript> FirstPole;
    engine::Handle<PoleScript> SecondPole;
    std::int32_t index = 0; ///< stack index of the highest ring beneath the bar, on both poles

protected:
    void awake() override;
};

} // namespace pirrowick
