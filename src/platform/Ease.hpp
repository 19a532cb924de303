#pragma once

namespace pirrowick::engine {

/// Easing curves for tweens. `Linear` is the default.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    OutBounce,
};

/// The eased progress for linear progress `t` in 0..1 (0 at 0, 1 at 1). Pure.
float evaluateEase(Ease ease, float t);

} // namespace pirrowick::engine
