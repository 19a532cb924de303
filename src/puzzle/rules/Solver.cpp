/*
 * Searches the canonical positions of a level for a shortest win, then turns the result into drops
 * between real poles. `StateTable` gives each distinct position an id, `nodes` holds the search
 * data under the same id, and `OpenQueue` decides which id is expanded next. Once a goal is found,
 * the parent links are followed back to the start, and `replayPath` walks the chain forward on
 * `BoardState`, because canonical positions no longer tell which of several alike poles was used.
 */
#include "puzzle/rules/Solver.hpp"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "puzzle/rules/BoardState.hpp"
#include "puzzle/rules/PackedBoard.hpp"
#include "puzzle/rules/StateTable.hpp"

namespace pirrowick {
namespace {

// Lives at the index equal to the position's id in the table. A `parent` of `kNone` marks the
// start and ends the walk back from the goal.
struct Node {
    std::uint32_t parent = StateTable::kNone;
    std::uint16_t g = 0; ///< drops from the start
    std::uint16_t h = 0; ///< lower bound to the win
    bool closed = false;
};

/// Open positions by (f = g + h, then h), smallest first; last in, first out within one bucket.
class OpenQueue final {
public:
    void push(int f, int h, std::uint32_t id) {
        if (static_cast<std::size_t>(f) >= m_levels.size()) {
            m_levels.resize(static_cast<std::size_t>(f) + 1);
        }
        // Taken only after the resize, which may move the levels in memory.
        Level& level = m_levels[static_cast<std::size_t>(f)];
        if (static_cast<std::size_t>(h) >= level.byH.size()) {
            level.byH.resize(static_cast<std::size_t>(h) + 1);
        }
        level.byH[static_cast<std::size_t>(h)].push_back(id);
        level.minH = std::min(level.minH, h);
        ++level.size;
        // A push below the current level has to pull the cursor back, or `pop` would pass the
        // entry by.
        m_f = std::min(m_f, f);
        ++m_size;
    }

    bool empty() const { return m_size == 0; }

    /// Takes the best entry; `f` receives its f value.
    std::uint32_t pop(int& f) {
        // Needs a non-empty queue: otherwise no level has entries and the scan would run off the
        // end.
        while (m_levels[static_cast<std::size_t>(m_f)].size == 0) {
            ++m_f;
        }
        Level& level = m_levels[static_cast<std::size_t>(m_f)];
        while (level.byH[static_cast<std::size_t>(level.minH)].empty()) {
            ++level.minH;
        }
        auto& bucket = level.byH[static_cast<std::size_t>(level.minH)];
        const std::uint32_t id = bucket.back();
        bucket.pop_back();
        --level.size;
        --m_size;
        f = m_f;
        return id;
    }

private:
    struct Level {
        std::vector<std::vector<std::uint32_t>> byH;
        int minH = 1 << 30;
        std::size_t size = 0;
    };
    std::vector<Level> m_levels;
    int m_f = 1 << 30;
    std::size_t m_size = 0;
};

// The largest depth that the 16-bit `Node::g` can hold.
constexpr int kMaxDepth = 0xFFFF;

/// Turns the chain of canonical positions into drops between the level's own poles by replaying it on
/// the rules model: at each step, the drop whose result is the next position. False when some step has
/// no such drop (the packed rules and the rules model disagree: a programmer error).
bool replayPath(const LevelData& level, const PackedBoard& packed, const StateTable& table,
                const std::vector<std::uint32_t>& path, std::vector<Move>& moves) {
    BoardState board(level);
    std::vector<std::uint64_t> key(static_cast<std::size_t>(packed.keyWords()));
    const std::size_t bytes = key.size() * sizeof(std::uint64_t);
    // `path[0]` is the start position, so a path of one entry yields no drops.
    for (std::size_t step = 1; step < path.size(); ++step) {
        const std::uint64_t* wanted = table.key(path[step]);
        bool found = false;
        for (const Move& move : board.legalMoves()) {
            BoardState next = board;
            next.apply(move);
            packed.pack(packed.encode(next), key.data());
            // Several legal drops can lead to the same canonical position when poles are alike.
            // The first match will do, since the later steps are compared in canonical form as
            // well.
            if (std::memcmp(key.data(), wanted, bytes) == 0) {
                moves.push_back(move);
                board = std::move(next);
                found = true;
                break;
            }
        }
        if (!found) {
            assert(false && "the packed rules and the rules model disagree");
            return false;
        }
    }
    return true;
}

} // namespace

const char* solveStatusName(SolveStatus status) {
    switch (status) {
    case SolveStatus::Solved:
        return "solved";
    case SolveStatus::Unsolvable:
        return "unsolvable";
    case SolveStatus::GaveUp:
        return "gave up";
    case SolveStatus::Unsupported:
        return "unsupported";
    }
    return "?";
}

SolveResult Solver::solve(const LevelData& level, const SolverOptions& options) {
    SolveResult result;
    const PackedBoard packed(level);
    if (!packed.supported()) {
        result.status = SolveStatus::Unsupported;
        result.detail = packed.unsupportedReason();
        return result;
    }

    StateTable table(packed.keyWords());
    std::vector<Node> nodes;
    OpenQueue open;
    std::vector<std::uint64_t> key(static_cast<std::size_t>(packed.keyWords()));

    const PackedBoard::Position start = packed.encode(BoardState(level));
    packed.pack(start, key.data());
    bool added = false;
    // The start gets id 0. Ids must count up from there in the order positions are added, as each
    // new one is matched by a single `push_back` on `nodes`.
    table.findOrAdd(key.data(), added);
    const int startBound = options.useLowerBound ? packed.lowerBound(start) : 0;
    nodes.push_back(Node{StateTable::kNone, 0, static_cast<std::uint16_t>(startBound), false});
    open.push(startBound, startBound, 0);

    std::uint32_t goal = StateTable::kNone;
    // A level that is already won skips the search and is solved with no drops.
    if (packed.won(start)) {
        goal = 0;
    }
    PackedBoard::Position position;
    bool overLimit = false;
    while (goal == StateTable::kNone && !open.empty() && !overLimit) {
        int f = 0;
        const std::uint32_t id = open.pop(f);
        Node& node = nodes[id];
        // Entries are not removed from the queue when a shorter path turns up. A position queued
        // with g 6 and h 2 sits at f 8; found again with g 5 it is queued at 7 as well, and the
        // entry at 8 is dropped here later.
        if (node.closed || node.g + node.h != f) {
            continue; // already expanded, or queued again with a shorter path
        }
        node.closed = true;
        ++result.statesExplored;
        packed.unpack(table.key(id), position);
        if (packed.won(position)) {
            goal = id;
            break;
        }
        // Copied out before the children are visited, because `push_back` on `nodes` may
        // reallocate and leave `node` dangling.
        const int g = node.g + 1;
        if (g > kMaxDepth) {
            overLimit = true;
            break;
        }
        packed.forEachChild(position, [&](const PackedBoard::Position& child) {
            // `forEachChild` cannot be stopped early, so the remaining children are ignored
            // instead.
            if (goal != StateTable::kNone || overLimit) {
                return;
            }
            packed.pack(child, key.data());
            bool isNew = false;
            const std::uint32_t childId = table.findOrAdd(key.data(), isNew);
            if (isNew) {
                const int h = options.useLowerBound ? packed.lowerBound(child) : 0;
                nodes.push_back(Node{id, static_cast<std::uint16_t>(g), static_cast<std::uint16_t>(h), false});
                // With the parent at g 5 and h 1, f is 6, and a winning child has g 6 and h 0.
                // Queued entries have f of at least 6, so none can win sooner. Without the bound g
                // is f + 1, and a win is noticed only when it is popped.
                if (h == 0 && packed.won(child) && g == f) {
                    goal = childId; // nothing left in the queue can be shorter
                    return;
                }
                open.push(g + h, h, childId);
                // The start counts towards the limit too. A win found by an earlier child of the
                // same parent has already set `goal` and still stands.
                if (table.size() >= options.maxStates) {
                    overLimit = true;
                }
                return;
            }
            Node& seen = nodes[childId];
            // Closed positions are not reopened: the bound falls by at most one per drop, so a
            // position already has its shortest g when it is expanded.
            if (g < seen.g && !seen.closed) {
                seen.g = static_cast<std::uint16_t>(g);
                seen.parent = id;
                open.push(g + seen.h, seen.h, childId);
            }
        });
    }
    result.statesStored = table.size();

    if (goal == StateTable::kNone) {
        // The queue may still hold a winning position pushed earlier than the limit was hit; only an
        // empty queue proves there is none.
        result.status = overLimit ? SolveStatus::GaveUp : SolveStatus::Unsolvable;
        return result;
    }
    std::vector<std::uint32_t> path;
    // Collects the ids from goal to start, hence the reversal before replaying.
    for (std::uint32_t at = goal; at != StateTable::kNone; at = nodes[at].parent) {
        path.push_back(at);
    }
    std::reverse(path.begin(), path.end());
    if (!replayPath(level, packed, table, path, result.moves)) {
        // Drops replayed before the failing step are discarded, so a caller does not receive a
        // partial solution.
        result.moves.clear();
        result.status = SolveStatus::GaveUp;
        result.detail = "internal error: a solution step could not be replayed on the rules model";
        return result;
    }
    result.status = SolveStatus::Solved;
    return result;
}

} // namespace pirrowick
