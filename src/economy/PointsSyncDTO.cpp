#include "economy/PointsSyncDTO.hpp"

#include <limits>

namespace pirrowick {

std::int32_t PointsSyncDTO::GetTotalPoints() const {
    // Summed wide: two large batches must not wrap around into a wrong or negative total.
    const std::int64_t total = static_cast<std::int64_t>(Points) + SurveyPoints;
    if (total < 0) {
        return 0;
    }
    if (total > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(total);
}

} // namespace pirrowick
