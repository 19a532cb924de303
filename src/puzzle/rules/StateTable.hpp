#pragma once

#include <cstdint>
#include <vector>

namespace pirrowick {

/// The solver's store of positions: fixed-size packed keys in one arena, found through an
/// open-addressing hash index. Each position gets a dense id (0, 1, 2, ...) in the order it was added.
class StateTable final {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    /// `keyWords`: 64-bit words per key.
    explicit StateTable(int keyWords);

    /// The id of the key, adding it when new. `added` tells which.
    std::uint32_t findOrAdd(const std::uint64_t* key, bool& added);

    const std::uint64_t* key(std::uint32_t id) const { return &m_keys[static_cast<std::size_t>(id) * m_keyWords]; }
    std::size_t size() const { return m_hashes.size(); }

private:
    std::uint64_t hash(const std::uint64_t* key) const;
    void grow();

    int m_keyWords;
    std::vector<std::uint64_t> m_keys;
    std::vector<std::uint32_t> m_hashes; ///< low 32 bits of each key's hash, by id
    std::vector<std::uint32_t> m_index;  ///< ids, kNone for a free slot; size is a power of two
    std::size_t m_mask = 0;
};

} // namespace pirrowick
