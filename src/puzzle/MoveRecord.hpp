#pragma once

#include "platform/Handle.hpp"

#include <memory>
#include <vector>

namespace pirrowick {

class PoleScript;
class Ring_Movement;

/// A list of rings, top ring first where it is a run.
using RingList = std::vector<engine::Handle<Ring_Movement>>;

/// One committed move: from `firstPole` to `secondPole`, the rings in the order they flew (top ring of
/// the source first). `RingsMoved` is the very list the round controller held as its lifted run at
/// the commit; the next first tap puts a new list there, so a record never changes afterwards.
struct MoveRecord {
    engine::Handle<PoleScript> firstPole;
    engine::Handle<PoleScript> secondPole;
    std::shared_ptr<RingList> RingsMoved;
};

} // namespace pirrowick
