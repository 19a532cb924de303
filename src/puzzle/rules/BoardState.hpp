#pragma once

#include <vector>

#include "puzzle/rules/ColourEnum.hpp"
#include "puzzle/rules/LevelData.hpp"
#include "puzzle/rules/Move.hpp"

namespace pirrowick {

/// One ring as the rules see it.
struct RingState {
    ColourEnum colour = ColourEnum::Red;       ///< `Colour`: what every comparison uses
    ColourEnum secondColour = ColourEnum::Red; ///< `SecondColourEnum`: the true colour while hidden
    bool hidden = false;                       ///< `BLACKRING`

    /// The ring's own colour, whether hidden or not.
    ColourEnum trueColour() const { return hidden ? secondColour : colour; }

    bool operator==(const RingState&) const = default;
};

/// The board of one level as pure state: the poles' stacks, completed poles and the bars, with the
/// game's rules of selection, acceptance, landing, reveal, release and completion. It knows nothing of
/// time: every move is taken as settled (landed, revealed, tested for completion) before the next one,
/// as it is when a player's taps are a couple of seconds apart. The extra pole is not modelled.
///
/// - A first tap lifts the top run of one `colour` (`runLength`), never reaching beneath a bar; a
///   completed pole, an empty pole and a pole with nothing above its bar lift nothing.
/// - A drop moves min(run length, `freePlaces` of the target) rings, top ring first, so the run's order
///   is reversed on the target. A target takes rings when it is empty, when nothing lies above its bar
///   (any colour), or when its top `colour` matches; a full or completed pole takes none.
/// - In a hidden-ring level, the source's new top ring is revealed after the drop, if hidden.
/// - A bar is released when, after rings left one of its poles, both its poles are clear above it.
/// - The target completes when it then holds exactly `capacity` rings of one `colour`.
/// - The level is won when `colours` poles have completed.
class BoardState final {
public:
    /// Builds the start position: hidden rings hidden, bars in place, nothing completed.
    /// `level` must be well formed (`LevelFile::check`).
    explicit BoardState(const LevelData& level);

    int poleCount() const { return static_cast<int>(m_poles.size()); }
    int capacity() const { return m_capacity; }
    int colours() const { return m_colours; }
    bool hiddenRings() const { return m_hiddenRings; }

    /// The pole's rings, bottom (index 0) to top.
    const std::vector<RingState>& rings(int pole) const;
    bool completed(int pole) const;
    /// True while a bar spans the pole (`Blocked`).
    bool blocked(int pole) const;
    /// Stack index of the highest ring beneath the pole's bar (`blocked_index`); -1 without a bar.
    int blockedIndex(int pole) const;
    /// True when the block (index into the level's blocks) has been released.
    bool released(int block) const;

    int completedCount() const { return static_cast<int>(m_completionOrder.size()); }
    /// Completed poles in order of completion.
    const std::vector<int>& completionOrder() const { return m_completionOrder; }
    bool won() const { return completedCount() >= m_colours; }

    /// Length of the run a first tap on the pole lifts (`checkRings`); 0 when it lifts nothing.
    int runLength(int pole) const;
    /// How many rings of a run whose top ring shows `liftedColour` the pole takes (`CheckAvailable`).
    /// A completed pole takes none.
    int freePlaces(int pole, ColourEnum liftedColour) const;
    /// How many rings the drop from `from` onto `to` moves; 0 when it is not a move (same pole, a pole
    /// out of range, nothing to lift, nothing accepted).
    int movable(int from, int to) const;

    struct Outcome {
        int moved = 0;             ///< 0: not a move, nothing changed
        bool revealed = false;     ///< a hidden ring came to light on the source
        int releasedBlock = -1;    ///< the block released by this move, or -1
        bool completedTarget = false;
    };

    /// Plays one drop and settles it. Not a move: returns `moved` 0 and changes nothing.
    Outcome apply(int from, int to);
    Outcome apply(const Move& move) { return apply(move.from, move.to); }

    /// Every move with `movable` > 0, sources in pole order, targets in pole order.
    std::vector<Move> legalMoves() const;

    bool operator==(const BoardState&) const = default;

private:
    struct Pole {
        std::vector<RingState> rings;
        bool completed = false;
        int block = -1; ///< index into m_blocks, or -1

        bool operator==(const Pole&) const = default;
    };
    struct Block {
        int first = 0;
        int second = 0;
        int index = 0;
        bool released = false;

        bool operator==(const Block&) const = default;
    };

    bool validPole(int pole) const { return pole >= 0 && pole < poleCount(); }
    bool clearAboveBar(int pole) const;

    int m_capacity = 4;
    int m_colours = 0;
    bool m_hiddenRings = false;
    std::vector<Pole> m_poles;
    std::vector<Block> m_blocks;
    std::vector<int> m_completionOrder;
};

} // namespace pirrowick
