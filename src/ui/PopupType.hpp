#pragma once

#include <cstdint>

namespace pirrowick {

/// What a popup shows besides its title.
enum class PopupType : std::int32_t {
    /// The rating block (a star slider) with LATER and RATE IT; no body text.
    Rating = 0,
    /// The body text with OK and CLOSE.
    Info = 1,
    /// The body text with OK and NO.
    Question = 2,
};

} // namespace pirrowick
