#pragma once

#include "platform/Vector3.hpp"

#include <cstdint>

namespace pirrowick::engine {

/// The engine's one random generator (PCG32): seedable, and the same sequence on every machine.
///
/// Ranges follow the usual engine convention: the integer range includes `min` and excludes
/// `max`; the float range includes both ends. An empty or reversed range gives `min`.
class Random final {
public:
    static constexpr std::uint64_t kDefaultSeed = 0x853c49e6748fea9bULL;

    explicit Random(std::uint64_t seed = kDefaultSeed) { setSeed(seed); }

    void setSeed(std::uint64_t seed);

    /// min ≤ result < max.
    int range(int min, int max);
    /// min ≤ result ≤ max.
    float range(float min, float max);
    /// 0 ≤ result ≤ 1.
    float value();
    /// A point on the unit sphere, uniformly spread.
    Vector3 onUnitSphere();
    /// The next raw 32 bits.
    std::uint32_t nextUint();

private:
    std::uint64_t m_state = 0;
    std::uint64_t m_increment = 0;
};

} // namespace pirrowick::engine
