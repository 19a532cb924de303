#pragma once

#include "platform/Component.hpp"
#include "platform/Task.hpp"
#include "puzzle/MoveRecord.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace pirrowick {

class LevelManager;
class PoleScript;

/// The round controller of one level: the state a move passes through between the first and the
/// second tap, the count of completed poles, and the win sequence that ends with the win screen.
/// One per level, reachable through `instance` once it has awoken.
class GameManager final : public engine::Component {
public:
    static GameManager* instance;

    engine::Handle<PoleScript> FirstPole;        ///< source of the lifted run; none when nothing is lifted
    std::shared_ptr<RingList> MovingRingList;   ///< the lifted run, top ring first
    std::int32_t NumberOfRingsCanBeMoved = 0;   ///< free places the tapped target offers
    std::int32_t NumberOfRingsAvailable = 0;    ///< length of the lifted run
    std::int32_t NumberOfColor = 0;             ///< poles that must complete to win (set in the scene)
    std::int32_t NumberOfColorCompleted = 0;
    engine::Handle<engine::GameObject> WinningCanvas; ///< the win screen (set in the scene)
    std::int32_t NumberOfChildInPole = 4;       ///< rings in a full pole
    bool Training = false;                      ///< tutorial level (set in the scene)
    std::vector<engine::Handle<PoleScript>> FinishedPoleList; ///< completed poles, in order
    bool hiidenRings = false;                   ///< the level has hidden rings (set in the scene)
    engine::Handle<engine::GameObject> levelManagerObject;    ///< the object named "LevelManager"
    engine::Handle<LevelManager> levelManager;
    bool Upward = false;                        ///< a run is lifted

    /// Logs both counters and returns the smaller of `NumberOfRingsCanBeMoved` and
    /// `NumberOfRingsAvailable`: how many rings of the lifted run move.
    std::int32_t RingsNeedToMove();
    /// Drops entries from the end of `MovingRingList` (in place) until `RingsNeedToMove()` remain.
    void UpdateRingList();
    /// Starts the landing of the move recorded at `index` into `pole`, as a task of this object,
    /// when that record holds at least one ring.
    void RingTransfer(PoleScript& pole, std::size_t index);
    /// Counts one completed pole; the one that reaches `NumberOfColor` plays the win sequence:
    /// progress saved, winning sound, panels hidden, 1 s, confetti replay, 2 s, win screen.
    engine::Task PoleCompleted();
    /// The completion wave over one pole's rings, top ring down.
    engine::Task WaveForSinglePole(engine::Handle<PoleScript> pole);
    /// Replays the confetti of every completed pole, last completed first.
    void WaveAnimation();
    /// Scales every pole of the level to zero size (for screen bindings).
    void DeactivatePoles();

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;
};

} // namespace pirrowick
