#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "puzzle/rules/BoardState.hpp"
#include "puzzle/rules/LevelData.hpp"

namespace pirrowick {

/// The board of one level in the compact form the solver searches: each pole is one 64-bit word and a
/// position is stored as a short key of packed words. It plays exactly the rules of `BoardState`, and
/// its positions are canonical: poles that are alike (no bar over them, or a released one) are
/// interchangeable and kept sorted, so positions that differ only by the order of such poles are one
/// position. Poles under a bar keep their places, since each bar ties two given poles together.
///
/// A pole word holds one token per ring, bottom ring in the lowest bits, 0 for an empty slot, and a
/// completed flag above the slots. Tokens: 1 + colour value for a ring whose colour is in sight; from 13
/// on, one token per (look, true colour) pair of the level's hidden rings.
class PackedBoard final {
public:
    static constexpr int kMaxPoles = 24;

    /// A position, unpacked: `words` in canonical order (poles under a bar first, by block, then the
    /// alike poles sorted), `released` one bit per block.
    struct Position {
        std::array<std::uint64_t, kMaxPoles> words{};
        std::uint32_t released = 0;

        bool operator==(const Position&) const = default;
    };

    /// `level` must be well formed (`LevelFile::check`).
    explicit PackedBoard(const LevelData& level);

    /// False when the level does not fit the packed form (too many distinct hidden looks for its
    /// capacity); `unsupportedReason` says why.
    bool supported() const { return m_supported; }
    const std::string& unsupportedReason() const { return m_unsupportedReason; }

    /// 64-bit words per packed key.
    int keyWords() const { return m_keyWords; }

    /// The canonical position of a board of this level.
    Position encode(const BoardState& board) const;
    void pack(const Position& position, std::uint64_t* key) const;
    void unpack(const std::uint64_t* key, Position& position) const;

    /// True when the position has won the level (`colours` completed poles).
    bool won(const Position& position) const;

    /// A lower bound on the drops still needed to win, never above the true number and falling by at
    /// most one per drop (so a best-first search with it finds a shortest solution). Per colour: the
    /// colour's runs in sight plus its hidden rings, less one, plus one when no ring of it lies at the
    /// bottom of a pole (some drop must then land it on an empty pole, merging nothing). It holds for
    /// levels where every colour fills exactly one pole and no hidden ring's look is a true colour of
    /// the level; for other levels it is 0.
    int lowerBound(const Position& position) const;
    bool hasLowerBound() const { return m_boundHolds; }

    /// Calls `visit(child)` for every position one drop away, skipping drops that only repeat another
    /// drop between alike poles. Children are canonical.
    template <class Visit> void forEachChild(const Position& position, Visit&& visit) const;

private:
    struct Token {
        int rule = -1;      ///< colour value the rules compare
        int trueColour = -1;
        bool hidden = false;
        std::uint8_t revealTo = 0; ///< token once revealed
    };

    int tokenAt(std::uint64_t word, int slot) const {
        return static_cast<int>((word >> (slot * m_bits)) & m_tokenMask);
    }
    std::uint64_t withToken(std::uint64_t word, int slot, int token) const {
        const int shift = slot * m_bits;
        return (word & ~(m_tokenMask << shift)) | (static_cast<std::uint64_t>(token) << shift);
    }
    int count(std::uint64_t word) const {
        const std::uint64_t rings = word & m_slotsMask;
        return rings == 0 ? 0 : (63 - std::countl_zero(rings)) / m_bits + 1;
    }
    bool isCompleted(std::uint64_t word) const { return (word & m_completedBit) != 0; }
    /// Blocks still in place, in block order; their poles take slots 2k and 2k+1.
    int unreleasedBlocks(std::uint32_t released, std::array<int, kMaxPoles / 2>& blocks) const;
    void canonicalise(Position& position, std::uint32_t releasedBefore) const;

    bool m_supported = true;
    std::string m_unsupportedReason;
    int m_poles = 0;
    int m_capacity = 4;
    int m_colours = 0;
    bool m_hiddenRings = false;
    int m_bits = 4;
    std::uint64_t m_tokenMask = 0xF;
    std::uint64_t m_slotsMask = 0;
    std::uint64_t m_completedBit = 0;
    int m_wordBits = 0;
    int m_keyWords = 1;
    std::vector<LevelBlock> m_blocks;
    std::vector<Token> m_tokens;
    std::vector<int> m_presentColours; ///< true colours on the board, for the lower bound
    bool m_boundHolds = false;
};

template <class Visit> void PackedBoard::forEachChild(const Position& position, Visit&& visit) const {
    std::array<int, kMaxPoles / 2> blocks{};
    const int fixedBlocks = unreleasedBlocks(position.released, blocks);
    const int plainStart = 2 * fixedBlocks;
    std::array<int, kMaxPoles> floors{}; // rings beneath the bar, per slot; 0 for alike poles
    for (int k = 0; k < fixedBlocks; ++k) {
        const int beneath = m_blocks[static_cast<std::size_t>(blocks[static_cast<std::size_t>(k)])].index + 1;
        floors[static_cast<std::size_t>(2 * k)] = beneath;
        floors[static_cast<std::size_t>(2 * k + 1)] = beneath;
    }
    const auto& words = position.words;
    for (int s = 0; s < m_poles; ++s) {
        const std::uint64_t ws = words[static_cast<std::size_t>(s)];
        if (isCompleted(ws)) {
            continue;
        }
        if (s > plainStart && ws == words[static_cast<std::size_t>(s - 1)]) {
            continue; // an alike pole just before offers the same drops
        }
        const int n = count(ws);
        const int floor = floors[static_cast<std::size_t>(s)];
        if (n == 0 || n == floor) {
            continue;
        }
        const int top = tokenAt(ws, n - 1);
        const int rule = m_tokens[static_cast<std::size_t>(top)].rule;
        int run = 1;
        for (int i = n - 2; i >= floor; --i) {
            if (m_tokens[static_cast<std::size_t>(tokenAt(ws, i))].rule != rule) {
                break;
            }
            ++run;
        }
        for (int t = 0; t < m_poles; ++t) {
            if (t == s) {
                continue;
            }
            const std::uint64_t wt = words[static_cast<std::size_t>(t)];
            if (isCompleted(wt)) {
                continue;
            }
            if (t > plainStart && t - 1 != s && wt == words[static_cast<std::size_t>(t - 1)]) {
                continue;
            }
            const int m = count(wt);
            if (m == m_capacity) {
                continue;
            }
            const bool accepts = m == 0 || (t < plainStart && m == floors[static_cast<std::size_t>(t)]) ||
                                 m_tokens[static_cast<std::size_t>(tokenAt(wt, m - 1))].rule == rule;
            if (!accepts) {
                continue;
            }
            const int moving = std::min(run, m_capacity - m);
            Position child = position;
            std::uint64_t source = ws;
            std::uint64_t target = wt;
            for (int i = 0; i < moving; ++i) {
                target = withToken(target, m + i, tokenAt(source, n - 1 - i));
                source = withToken(source, n - 1 - i, 0);
            }
            const int left = n - moving;
            if (m_hiddenRings && left > 0) {
                const Token& below = m_tokens[static_cast<std::size_t>(tokenAt(source, left - 1))];
                if (below.hidden) {
                    source = withToken(source, left - 1, below.revealTo);
                }
            }
            if (m + moving == m_capacity) {
                const int bottomRule = m_tokens[static_cast<std::size_t>(tokenAt(target, 0))].rule;
                bool oneColour = true;
                for (int i = 1; i < m_capacity && oneColour; ++i) {
                    oneColour = m_tokens[static_cast<std::size_t>(tokenAt(target, i))].rule == bottomRule;
                }
                if (oneColour) {
                    target |= m_completedBit;
                }
            }
            child.words[static_cast<std::size_t>(s)] = source;
            child.words[static_cast<std::size_t>(t)] = target;
            const std::uint32_t releasedBefore = child.released;
            if (s < plainStart && left == floor) {
                const int partner = s ^ 1;
                if (count(child.words[static_cast<std::size_t>(partner)]) == floor) {
                    child.released |= 1u << blocks[static_cast<std::size_t>(s / 2)];
                }
            }
            canonicalise(child, releasedBefore);
            visit(child);
        }
    }
}

} // namespace pirrowick
