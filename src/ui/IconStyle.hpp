#pragma once

#include <cstdint>

namespace pirrowick {

/// The face a popup shows beside its message.
enum class IconStyle : std::int32_t {
    HAPPY = 0,
    CONFUSED = 1,
    SAD = 2,
    /// No icon: the icon panel stays hidden.
    NONE = 3,
};

} // namespace pirrowick
