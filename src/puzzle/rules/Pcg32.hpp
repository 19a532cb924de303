#pragma once

#include <cstdint>

namespace pirrowick {

/// The generator's own random numbers, fully specified so that a seed gives the same levels on every
/// machine and library version: PCG32 (XSH RR: 64-bit state, 32-bit output, multiplier
/// 6364136223846793005), seeded as pcg32_srandom_r(seed, stream). `below` draws without bias by
/// rejection: values under (2^32 mod n) are redrawn, the rest are taken modulo n.
class Pcg32 final {
public:
    static constexpr std::uint64_t kDefaultStream = 0x5049524Full;

    explicit Pcg32(std::uint64_t seed, std::uint64_t stream = kDefaultStream);

    /// The next 32-bit value.
    std::uint32_t next();

    /// A value in 0 ... bound - 1; `bound` must be at least 1.
    std::uint32_t below(std::uint32_t bound);

    /// Fisher-Yates shuffle: for i from size - 1 down to 1, swap element i with element below(i + 1).
    template <class T> void shuffle(T* items, std::size_t size) {
        for (std::size_t i = size; i > 1; --i) {
            const std::size_t j = below(static_cast<std::uint32_t>(i));
            T swapped = items[i - 1];
            items[i - 1] = items[j];
            items[j] = swapped;
        }
    }

private:
    std::uint64_t m_state = 0;
    std::uint64_t m_increment = 0;
};

} // namespace pirrowick
