/*
 * Limits the fill fraction before storing it: 1.5 becomes 1.
 */
#include "platform/Image.hpp"

#include <algorithm>

namespace pirrowick::engine {

void Image::setFillAmount(float amount) {
    m_fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

} // namespace pirrowick::engine
