/*
 * Interns fixed-size keys. The probe in findOrAdd either meets an equal key and returns its id, or
 * stops at a free slot, which then takes the next id. Nothing is removed, so a free slot proves
 * the key is absent. Growth rebuilds the index alone: ids stay valid, but pointers from key() may
 * dangle after an addition.
 */
#include "puzzle/rules/StateTable.hpp"

#include <algorithm>
#include <cstring>

namespace pirrowick {
namespace {

constexpr std::size_t kInitialSlots = 1 << 12;

std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x;
}

} // namespace

StateTable::StateTable(int keyWords) : m_keyWords(keyWords), m_index(kInitialSlots, kNone), m_mask(kInitialSlots - 1) {}

std::uint64_t StateTable::hash(const std::uint64_t* key) const {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < m_keyWords; ++i) {
        h = mix(h ^ key[i]);
    }
    return h;
}

std::uint32_t StateTable::findOrAdd(const std::uint64_t* key, bool& added) {
    const std::uint64_t h = hash(key);
    const auto shortHash = static_cast<std::uint32_t>(h);
    const std::size_t bytes = static_cast<std::size_t>(m_keyWords) * sizeof(std::uint64_t);
    std::size_t slot = static_cast<std::size_t>(h >> 20) & m_mask;
    while (true) {
        const std::uint32_t id = m_index[slot];
        if (id == kNone) {
            break;
        }
        if (m_hashes[id] == shortHash && std::memcmp(this->key(id), key, bytes) == 0) {
            added = false;
            return id;
        }
        slot = (slot + 1) & m_mask;
    }
    const auto id = static_cast<std::uint32_t>(m_hashes.size());
    m_hashes.push_back(shortHash);
    m_keys.insert(m_keys.end(), key, key + m_keyWords);
    m_index[slot] = id;
    added = true;
    // Keeps half of the slots free so that the probe loop must end: with 4096 slots, the 2049th
    // key gives 4098 > 4096 and doubles the index.
    if (m_hashes.size() * 2 > m_index.size()) {
        grow();
    }
    return id;
}

void StateTable::grow() {
    std::vector<std::uint32_t> index(m_index.size() * 2, kNone);
    const std::size_t mask = index.size() - 1;
    for (std::uint32_t id = 0; id < m_hashes.size(); ++id) {
        // Needs the full hash again: 8192 slots use bits 20 to 32, and m_hashes stops at bit 31.
        std::size_t slot = static_cast<std::size_t>(hash(key(id)) >> 20) & mask;
        while (index[slot] != kNone) {
            slot = (slot + 1) & mask;
        }
        index[slot] = id;
    }
    m_index = std::move(index);
    m_mask = mask;
}

} // namespace pirrowick
