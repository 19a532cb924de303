/*
 * Advances a 64-bit state by one multiply and add per draw and scrambles the old state into 32
 * bits of output.
 */
#include "puzzle/rules/Pcg32.hpp"

#include <cassert>

namespace pirrowick {

Pcg32::Pcg32(std::uint64_t seed, std::uint64_t stream) : m_increment((stream << 1u) | 1u) {
    next();
    m_state += seed;
    next();
}

std::uint32_t Pcg32::next() {
    const std::uint64_t old = m_state;
    m_state = old * 6364136223846793005ull + m_increment;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a left shift by 32 into 0 when the rotation is 0.
    return (xorShifted >> rotation) | (xorShifted << ((0u - rotation) & 31u));
}

std::uint32_t Pcg32::below(std::uint32_t bound) {
    assert(bound >= 1 && "below() needs a bound of at least 1");
    // For bound 3 this is 1, so only the value 0 is redrawn.
    const std::uint32_t threshold = (0u - bound) % bound;
    while (true) {
        const std::uint32_t value = next();
        if (value >= threshold) {
            return value % bound;
        }
    }
}

} // namespace pirrowick
