/*
 * Translates a level and its boards into one 64-bit word per pole and keeps positions in a single
 * canonical order, so that equal situations give equal keys. The constructor derives the token
 * table, bit widths and masks from the level, and the other methods read these without changing
 * them. `encode` builds a position from a `BoardState`, `canonicalise` restores the order after a
 * drop made in `forEachChild`, and `pack` and `unpack` carry positions to and from keys. `encode`
 * and `canonicalise` must lay the poles out alike, or one position would get two keys.
 */
#include "puzzle/rules/PackedBoard.hpp"

#include <algorithm>
#include <bit>
#include <cassert>

namespace pirrowick {
namespace {

constexpr int kRevealedTokens = kColourCount; // tokens 1 ... 12: colours in sight

int revealedToken(ColourEnum colour) { return 1 + colourValue(colour); }

// Suits the short, nearly sorted ranges here, since a drop changes only two words. Words compare
// as plain numbers: an empty pole (0) comes first, and completed poles come last because their
// flag is the highest bit in use.
void insertionSort(std::uint64_t* begin, std::uint64_t* end) {
    for (std::uint64_t* i = begin + 1; i < end; ++i) {
        const std::uint64_t value = *i;
        std::uint64_t* j = i;
        while (j > begin && *(j - 1) > value) {
            *j = *(j - 1);
            --j;
        }
        *j = value;
    }
}

} // namespace

PackedBoard::PackedBoard(const LevelData& level)
    : m_poles(static_cast<int>(level.poles.size())), m_capacity(level.capacity), m_colours(level.colours),
      m_hiddenRings(level.hiddenRings), m_blocks(level.blocks) {
    assert(m_poles <= kMaxPoles && "level has more poles than the packed form holds");
    // Entry 0 stands for the empty slot and keeps its default rule of -1, which matches no colour.
    m_tokens.resize(1 + kRevealedTokens);
    for (int c = 0; c < kColourCount; ++c) {
        Token& token = m_tokens[static_cast<std::size_t>(1 + c)];
        token.rule = c;
        token.trueColour = c;
        token.revealTo = static_cast<std::uint8_t>(1 + c);
    }
    for (std::size_t p = 0; p < level.poles.size(); ++p) {
        for (std::size_t r = 0; r < level.poles[p].size(); ++r) {
            if (!level.startsHidden(static_cast<int>(p), static_cast<int>(r))) {
                continue;
            }
            const int look = colourValue(level.hiddenAs[p][r]);
            const int truth = colourValue(level.poles[p][r]);
            if (look == truth) {
                continue; // hidden behind its own colour: plays exactly like a ring in sight
            }
            // Rings with the same look and truth share one token, which keeps the token count, and
            // so the bits per slot, small.
            const bool known = std::any_of(m_tokens.begin() + 1 + kRevealedTokens, m_tokens.end(),
                                           [&](const Token& t) { return t.rule == look && t.trueColour == truth; });
            if (!known) {
                m_tokens.push_back(Token{look, truth, true, static_cast<std::uint8_t>(1 + truth)});
            }
        }
    }
    const auto maxToken = static_cast<unsigned>(m_tokens.size() - 1);
    // The 12 colours need 4 bits, which leaves room for three hidden pairs (tokens 13 to 15). A
    // fourth pair becomes token 16 and widens every slot to 5 bits.
    m_bits = static_cast<int>(std::bit_width(maxToken));
    // The extra bit is the completed flag. With 5-bit tokens a capacity of 12 takes 61 bits and
    // fits, while 13 would take 66.
    if (m_capacity * m_bits + 1 > 64) {
        m_supported = false;
        m_unsupportedReason = "the level has " + std::to_string(m_tokens.size() - 1 - kRevealedTokens) +
                              " distinct hidden looks, too many for poles of " + std::to_string(m_capacity) +
                              " slots";
        // The masks and key size are still at their defaults here, so `supported` has to be
        // checked before positions are encoded.
        return;
    }
    m_tokenMask = (std::uint64_t{1} << m_bits) - 1;
    m_slotsMask = (std::uint64_t{1} << (m_capacity * m_bits)) - 1;
    m_completedBit = std::uint64_t{1} << (m_capacity * m_bits);
    m_wordBits = m_capacity * m_bits + 1;
    const int totalBits = m_poles * m_wordBits + static_cast<int>(m_blocks.size());
    // Rounds up to whole words: 14 poles of capacity 4 with 4-bit tokens and no blocks take 14 *
    // 17 = 238 bits, so 4 words.
    m_keyWords = std::max(1, (totalBits + 63) / 64);

    // The lower bound holds when each colour fills exactly one pole, the level needs them all, and
    // hidden rings never show a colour that is in play (so they never join a run before coming to light).
    std::array<int, kColourCount> perColour{};
    for (const auto& pole : level.poles) {
        for (const ColourEnum colour : pole) {
            ++perColour[static_cast<std::size_t>(colourValue(colour))];
        }
    }
    bool holds = true;
    for (int c = 0; c < kColourCount; ++c) {
        const int rings = perColour[static_cast<std::size_t>(c)];
        if (rings > 0) {
            m_presentColours.push_back(c);
            holds = holds && rings == m_capacity;
        }
    }
    holds = holds && static_cast<int>(m_presentColours.size()) == m_colours;
    for (std::size_t t = 1 + kRevealedTokens; t < m_tokens.size(); ++t) {
        holds = holds && perColour[static_cast<std::size_t>(m_tokens[t].rule)] == 0;
    }
    m_boundHolds = holds;
}

int PackedBoard::unreleasedBlocks(std::uint32_t released, std::array<int, kMaxPoles / 2>& blocks) const {
    int count = 0;
    for (std::size_t b = 0; b < m_blocks.size(); ++b) {
        if ((released & (1u << b)) == 0) {
            blocks[static_cast<std::size_t>(count++)] = static_cast<int>(b);
        }
    }
    return count;
}

// `releasedBefore` must be the mask under which the words were last laid out, as it tells which
// slots belonged to bars. `position.released` already holds the new mask.
void PackedBoard::canonicalise(Position& position, std::uint32_t releasedBefore) const {
    std::array<int, kMaxPoles / 2> before{};
    const int fixedBefore = unreleasedBlocks(releasedBefore, before);
    // With no bar gone, the pairs in front keep their slots and only the words behind them can be
    // out of order.
    if (position.released == releasedBefore) {
        insertionSort(position.words.data() + 2 * fixedBefore, position.words.data() + m_poles);
        return;
    }
    // A bar went: its two poles join the alike ones.
    Position laid = position;
    int fixed = 0;
    int plain = m_poles;
    std::array<std::uint64_t, kMaxPoles> freed{};
    int freedCount = 0;
    // With two bars over six poles and block 0 just released, slots 2 and 3 move to the front,
    // slots 4 and 5 follow, and the freed slots 0 and 1 go last. Sorting then starts at slot 2.
    for (int k = 0; k < fixedBefore; ++k) {
        const auto block = static_cast<std::uint32_t>(before[static_cast<std::size_t>(k)]);
        const std::uint64_t first = position.words[static_cast<std::size_t>(2 * k)];
        const std::uint64_t second = position.words[static_cast<std::size_t>(2 * k + 1)];
        if ((position.released & (1u << block)) == 0) {
            laid.words[static_cast<std::size_t>(fixed++)] = first;
            laid.words[static_cast<std::size_t>(fixed++)] = second;
        } else {
            freed[static_cast<std::size_t>(freedCount++)] = first;
            freed[static_cast<std::size_t>(freedCount++)] = second;
        }
    }
    int next = fixed;
    for (int s = 2 * fixedBefore; s < m_poles; ++s) {
        laid.words[static_cast<std::size_t>(next++)] = position.words[static_cast<std::size_t>(s)];
    }
    for (int i = 0; i < freedCount; ++i) {
        laid.words[static_cast<std::size_t>(next++)] = freed[static_cast<std::size_t>(i)];
    }
    assert(next == plain && "poles lost while laying out a position");
    (void)plain;
    insertionSort(laid.words.data() + fixed, laid.words.data() + m_poles);
    position = laid;
}

// Words are first built by the level's own pole index, because their final order depends on which
// bars are still in place.
PackedBoard::Position PackedBoard::encode(const BoardState& board) const {
    Position position;
    std::array<std::uint64_t, kMaxPoles> byPole{};
    for (int p = 0; p < m_poles; ++p) {
        std::uint64_t word = 0;
        const auto& rings = board.rings(p);
        for (std::size_t r = 0; r < rings.size(); ++r) {
            const RingState& ring = rings[r];
            int token = revealedToken(ring.colour);
            // While a ring is hidden, `colour` is its look and `secondColour` its true colour.
            // When the two are equal the plain token is used, matching the constructor, which
            // makes no pair for that case.
            if (ring.hidden && ring.colour != ring.secondColour) {
                const int look = colourValue(ring.colour);
                const int truth = colourValue(ring.secondColour);
                const auto found =
                    std::find_if(m_tokens.begin() + 1 + kRevealedTokens, m_tokens.end(),
                                 [&](const Token& t) { return t.rule == look && t.trueColour == truth; });
                assert(found != m_tokens.end() && "a hidden ring the level never had");
                token = static_cast<int>(found - m_tokens.begin());
            }
            word = withToken(word, static_cast<int>(r), token);
        }
        if (board.completed(p)) {
            word |= m_completedBit;
        }
        byPole[static_cast<std::size_t>(p)] = word;
    }
    for (std::size_t b = 0; b < m_blocks.size(); ++b) {
        if (board.released(static_cast<int>(b))) {
            position.released |= 1u << b;
        }
    }
    int next = 0;
    std::vector<bool> placed(static_cast<std::size_t>(m_poles), false);
    // Pairs go in by block number, first pole before second. `forEachChild` relies on this when it
    // finds a pole's partner by flipping the lowest bit of its slot.
    for (std::size_t b = 0; b < m_blocks.size(); ++b) {
        if ((position.released & (1u << b)) == 0) {
            for (const int pole : {m_blocks[b].first, m_blocks[b].second}) {
                position.words[static_cast<std::size_t>(next++)] = byPole[static_cast<std::size_t>(pole)];
                placed[static_cast<std::size_t>(pole)] = true;
            }
        }
    }
    const int fixed = next;
    for (int p = 0; p < m_poles; ++p) {
        if (!placed[static_cast<std::size_t>(p)]) {
            position.words[static_cast<std::size_t>(next++)] = byPole[static_cast<std::size_t>(p)];
        }
    }
    insertionSort(position.words.data() + fixed, position.words.data() + m_poles);
    return position;
}

void PackedBoard::pack(const Position& position, std::uint64_t* key) const {
    // `put` only ORs bits in, so the key has to start at zero. The unused bits at the end stay
    // zero too, which lets keys be compared as raw memory.
    std::fill(key, key + m_keyWords, 0);
    int bit = 0;
    auto put = [&](std::uint64_t value, int width) {
        const int index = bit >> 6;
        const int offset = bit & 63;
        key[index] |= value << offset;
        // With 17-bit words the pole in slot 3 starts at bit 51, so 13 bits land in this word and
        // the other 4 in the next. At offset 0 the test fails even for width 64, which avoids an
        // undefined shift by 64.
        if (offset + width > 64) {
            key[index + 1] |= value >> (64 - offset);
        }
        bit += width;
    };
    for (int p = 0; p < m_poles; ++p) {
        put(position.words[static_cast<std::size_t>(p)], m_wordBits);
    }
    if (!m_blocks.empty()) {
        put(position.released, static_cast<int>(m_blocks.size()));
    }
}

// Reads the fields in the order and widths that `pack` wrote them. Words past the level's last
// pole are left untouched.
void PackedBoard::unpack(const std::uint64_t* key, Position& position) const {
    int bit = 0;
    auto get = [&](int width) {
        const int index = bit >> 6;
        const int offset = bit & 63;
        std::uint64_t value = key[index] >> offset;
        if (offset + width > 64) {
            value |= key[index + 1] << (64 - offset);
        }
        bit += width;
        // A 64-bit field has no neighbouring bits to mask off, and building its mask would shift
        // by 64, which is undefined.
        return width == 64 ? value : value & ((std::uint64_t{1} << width) - 1);
    };
    for (int p = 0; p < m_poles; ++p) {
        position.words[static_cast<std::size_t>(p)] = get(m_wordBits);
    }
    position.released = m_blocks.empty() ? 0 : static_cast<std::uint32_t>(get(static_cast<int>(m_blocks.size())));
}

bool PackedBoard::won(const Position& position) const {
    int completed = 0;
    for (int p = 0; p < m_poles; ++p) {
        completed += isCompleted(position.words[static_cast<std::size_t>(p)]) ? 1 : 0;
    }
    return completed >= m_colours;
}

// Adds up, per colour, the merges still needed. A won position gives 0, since each colour then has
// one run that starts at the bottom of a pole.
int PackedBoard::lowerBound(const Position& position) const {
    if (!m_boundHolds) {
        return 0;
    }
    std::array<int, kColourCount> runs{};
    std::array<int, kColourCount> bottoms{};
    for (int p = 0; p < m_poles; ++p) {
        const std::uint64_t word = position.words[static_cast<std::size_t>(p)];
        const int n = count(word);
        int previous = -1; // true colour of the ring below while it is in sight, else -1
        for (int i = 0; i < n; ++i) {
            const Token& token = m_tokens[static_cast<std::size_t>(tokenAt(word, i))];
            const auto colour = static_cast<std::size_t>(token.trueColour);
            if (i == 0) {
                ++bottoms[colour];
            }
            // A hidden ring is a run of its own and also cuts the run around it: red in sight, red
            // hidden, red in sight counts as three runs.
            if (token.hidden) {
                ++runs[colour];
                previous = -1;
            } else {
                if (token.trueColour != previous) {
                    ++runs[colour];
                }
                previous = token.trueColour;
            }
        }
    }
    int bound = 0;
    for (const int c : m_presentColours) {
        const auto colour = static_cast<std::size_t>(c);
        // A colour in three runs with none at a bottom costs 3 - 1 + 1 = 3 drops; with one of them
        // at a bottom it costs 2.
        bound += runs[colour] - 1 + (bottoms[colour] == 0 ? 1 : 0);
    }
    return bound;
}

} // namespace pirrowick
