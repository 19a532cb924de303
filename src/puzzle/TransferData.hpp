#pragma once

#include "platform/Component.hpp"
#include "puzzle/MoveRecord.hpp"

#include <optional>
#include <vector>

namespace pirrowick {

/// The level's move record stack: one record per committed move, oldest first, no limit.
/// The landing of a move reads its record, undo pops records, and completing any pole empties it.
/// One per level, reachable through `instance` once it has awoken.
class TransferData final : public engine::Component {
public:
    static TransferData* instance;

    std::vector<MoveRecord> stackList;

    /// Appends a record.
    void Push(engine::Handle<PoleScript> firstPole, engine::Handle<PoleScript> secondPole,
              std::shared_ptr<RingList> RingsMoved);
    /// Removes and returns the newest record; none (with the error "Stack is empty!") when empty.
    /// A pop that leaves the stack empty greys the undo button.
    std::optional<MoveRecord> PopData();
    /// The newest record without removing it; none (with "Stack is empty!") when empty.
    std::optional<MoveRecord> PeekData();
    /// Drops every record and greys the undo button.
    void RemoveTravalData();

protected:
    void awake() override;
    void onDestroy() override;

private:
    static void greyUndoButton();
};

} // namespace pirrowick
