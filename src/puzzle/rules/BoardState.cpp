/*
 * Plays the ring puzzle's rules on plain stacks, without time or display. `movable` combines what
 * the source can lift with what the target accepts, and both `apply` and `legalMoves` rely on it,
 * so listed and played moves agree. `apply` shifts the rings, then settles reveal, bar release and
 * completion. Poles refer to their bar by index into a shared block list, so releasing it frees
 * both poles at once.
 */
#include "puzzle/rules/BoardState.hpp"

#include <algorithm>
#include <cassert>

namespace pirrowick {

BoardState::BoardState(const LevelData& level)
    : m_capacity(level.capacity), m_colours(level.colours), m_hiddenRings(level.hiddenRings) {
    m_poles.resize(level.poles.size());
    for (std::size_t p = 0; p < level.poles.size(); ++p) {
        const auto& colours = level.poles[p];
        for (std::size_t r = 0; r < colours.size(); ++r) {
            RingState ring;
            ring.colour = colours[r];
            ring.secondColour = colours[r];
            if (level.startsHidden(static_cast<int>(p), static_cast<int>(r))) {
                // Hiding swaps the two colours: the rules see what the level gives hidden rings.
                ring.colour = level.hiddenAs[p][r];
                ring.secondColour = colours[r];
                ring.hidden = true;
            }
            m_poles[p].rings.push_back(ring);
        }
    }
    for (std::size_t b = 0; b < level.blocks.size(); ++b) {
        const LevelBlock& block = level.blocks[b];
        // Both poles store the same block index; nothing here checks the pole numbers, which must
        // be in range.
        m_blocks.push_back(Block{block.first, block.second, block.index, false});
        m_poles[static_cast<std::size_t>(block.first)].block = static_cast<int>(b);
        m_poles[static_cast<std::size_t>(block.second)].block = static_cast<int>(b);
    }
}

const std::vector<RingState>& BoardState::rings(int pole) const {
    assert(validPole(pole) && "pole index out of range");
    return m_poles[static_cast<std::size_t>(pole)].rings;
}

bool BoardState::completed(int pole) const {
    return validPole(pole) && m_poles[static_cast<std::size_t>(pole)].completed;
}

bool BoardState::blocked(int pole) const {
    if (!validPole(pole)) {
        return false;
    }
    const int block = m_poles[static_cast<std::size_t>(pole)].block;
    // A released block stays attached to its poles, so the flag decides, not the index alone.
    return block >= 0 && !m_blocks[static_cast<std::size_t>(block)].released;
}

int BoardState::blockedIndex(int pole) const {
    if (!validPole(pole)) {
        return -1;
    }
    const int block = m_poles[static_cast<std::size_t>(pole)].block;
    // The index is still returned after release; callers that care about a standing bar test
    // `blocked` first.
    return block >= 0 ? m_blocks[static_cast<std::size_t>(block)].index : -1;
}

bool BoardState::released(int block) const {
    return block >= 0 && block < static_cast<int>(m_blocks.size()) &&
           m_blocks[static_cast<std::size_t>(block)].released;
}

bool BoardState::clearAboveBar(int pole) const {
    // With index 1, rings 0 and 1 lie beneath the bar, so two rings means clear. Without a bar the
    // index is -1, and only an empty pole passes.
    return static_cast<int>(rings(pole).size()) == blockedIndex(pole) + 1;
}

int BoardState::runLength(int pole) const {
    if (!validPole(pole) || completed(pole)) {
        return 0;
    }
    const auto& stack = rings(pole);
    const int count = static_cast<int>(stack.size());
    if (count == 0 || (blocked(pole) && clearAboveBar(pole))) {
        return 0;
    }
    const ColourEnum top = stack.back().colour;
    int run = 1;
    // The floor keeps the count from reaching under the bar. With index 1 and four rings of one
    // colour, the floor is 2 and the run is 2, not 4.
    const int floor = blocked(pole) ? blockedIndex(pole) + 1 : 0;
    for (int i = count - 2; i >= floor; --i) {
        if (stack[static_cast<std::size_t>(i)].colour != top) {
            break;
        }
        ++run;
    }
    return run;
}

int BoardState::freePlaces(int pole, ColourEnum liftedColour) const {
    if (!validPole(pole) || completed(pole)) {
        return 0;
    }
    const auto& stack = rings(pole);
    const int count = static_cast<int>(stack.size());
    // Fullness is tested before the bar and colour cases, so a full pole refuses even a matching
    // ring.
    if (count == m_capacity) {
        return 0;
    }
    if (count == 0) {
        return m_capacity;
    }
    if (blocked(pole) && clearAboveBar(pole)) {
        return m_capacity - count; // the bar acts as an empty floor and takes any colour
    }
    if (stack.back().colour == liftedColour) {
        return m_capacity - count;
    }
    return 0;
}

int BoardState::movable(int from, int to) const {
    if (!validPole(from) || !validPole(to) || from == to) {
        return 0;
    }
    const int run = runLength(from);
    if (run == 0) {
        return 0;
    }
    // A non-zero run guarantees a top ring, so `back()` is valid here. A run of 3 onto a matching
    // pole with 2 free places moves 2, leaving one behind.
    return std::min(run, freePlaces(to, rings(from).back().colour));
}

BoardState::Outcome BoardState::apply(int from, int to) {
    Outcome outcome;
    // The count is fixed before any ring moves, since both stacks change in the loop and would
    // give another answer.
    const int moving = movable(from, to);
    if (moving <= 0) {
        return outcome;
    }
    auto& source = m_poles[static_cast<std::size_t>(from)];
    auto& target = m_poles[static_cast<std::size_t>(to)];

    // The rings leave top ring first and are stacked in that order, so the run lands reversed.
    for (int i = 0; i < moving; ++i) {
        target.rings.push_back(source.rings.back());
        source.rings.pop_back();
    }
    outcome.moved = moving;

    // The landing reveals the ring now on top of the source.
    if (m_hiddenRings && !source.rings.empty() && source.rings.back().hidden) {
        RingState& ring = source.rings.back();
        // Comparisons use `colour`, so from the next move on the ring counts with its true colour.
        // Only one ring is revealed per drop, even if the one below is hidden too.
        ring.colour = ring.secondColour;
        ring.hidden = false;
        outcome.revealed = true;
    }

    // Rings left a blocked pole: the bar goes once both of its poles are clear above it.
    if (blocked(from) && clearAboveBar(from)) {
        Block& block = m_blocks[static_cast<std::size_t>(source.block)];
        const int other = block.first == from ? block.second : block.first;
        // If both bars' indexes are 1 and the source is down to 2 rings while the other pole has
        // 3, the bar stays; it goes when a later drop brings that other pole to 2.
        if (clearAboveBar(other)) {
            block.released = true;
            outcome.releasedBlock = source.block;
        }
    }

    // Completion: exactly a full pole of one colour.
    const auto& stack = target.rings;
    // At least one ring has just landed, so `front()` exists. Rings beneath a bar are compared as
    // well, and a hidden ring counts with the colour it shows.
    const bool oneColour = std::all_of(stack.begin(), stack.end(),
                                       [&](const RingState& r) { return r.colour == stack.front().colour; });
    if (static_cast<int>(stack.size()) == m_capacity && oneColour) {
        target.completed = true;
        // A completed pole neither lifts nor takes rings, so it cannot enter this list twice, and
        // its size can serve as the win count.
        m_completionOrder.push_back(to);
        outcome.completedTarget = true;
    }
    return outcome;
}

std::vector<Move> BoardState::legalMoves() const {
    std::vector<Move> moves;
    for (int from = 0; from < poleCount(); ++from) {
        // Skips the inner loop for poles that lift nothing; `movable` itself rules out a pole
        // paired with itself.
        if (runLength(from) == 0) {
            continue;
        }
        for (int to = 0; to < poleCount(); ++to) {
            if (movable(from, to) > 0) {
                moves.push_back(Move{from, to});
            }
        }
    }
    return moves;
}

} // namespace pirrowick
