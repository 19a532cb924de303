#pragma once

namespace pirrowick {

/// One drop: the run lifted from pole `from` goes to pole `to` (0-based indices into the level's poles).
/// As taps: a first tap on `from`, then a second tap on `to`.
struct Move {
    int from = 0;
    int to = 0;

    bool operator==(const Move&) const = default;
};

} // namespace pirrowick
