/*
 * A 64-bit state steps through a linear recurrence, and each output scrambles the state from
 * before the step. The other draws all go through nextUint, so a result depends on the seed and on
 * the number and order of earlier calls.
 */
#include "platform/Random.hpp"

#include <cmath>
#include <numbers>

namespace pirrowick::engine {

void Random::setSeed(std::uint64_t seed) {
    m_state = 0;
    // The increment must be odd for the recurrence to run through its full period.
    m_increment = (seed << 1u) | 1u;
    nextUint();
    m_state += seed;
    nextUint();
}

std::uint32_t Random::nextUint() {
    const std::uint64_t old = m_state;
    m_state = old * 6364136223846793005ULL + m_increment;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // Rotates right; the mask keeps the left shift below 32, so rot 0 gives shift 0 and rot 5
    // gives 27.
    return (xorshifted >> rot) | (xorshifted << ((~rot + 1u) & 31u));
}

int Random::range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // Widened first because max - min can overflow int. For span 10 the limit is 4294967290, so
    // six raw values are redrawn.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Unbiased: reject the top values that would make some results more likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t r = 0;
    do {
        r = nextUint();
    } while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float Random::value() {
    return static_cast<float>(static_cast<double>(nextUint()) / 4294967295.0);
}

float Random::range(float min, float max) {
    if (max <= min) {
        return min;
    }
    const float v = min + (max - min) * value();
    return v > max ? max : v;
}

Vector3 Random::onUnitSphere() {
    // Equal steps in z cut equal areas from the sphere, so uniform z and angle spread evenly.
    const float z = range(-1.0f, 1.0f);
    const float angle = range(0.0f, 2.0f * std::numbers::pi_v<float>);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

} // namespace pirrowick::engine
