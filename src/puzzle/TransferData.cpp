/*
 * Keeps the committed moves as a last-in, first-out stack and keeps the undo button's shading in
 * step when the stack is emptied. The button is reached through `SoundManager::instance`.
 */
#include "puzzle/TransferData.hpp"

#include "platform/Log.hpp"
#include "puzzle/SoundManager.hpp"

namespace pirrowick {

TransferData* TransferData::instance = nullptr;

void TransferData::awake() { instance = this; }

void TransferData::onDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void TransferData::Push(engine::Handle<PoleScript> firstPole, engine::Handle<PoleScript> secondPole,
                        std::shared_ptr<RingList> RingsMoved) {
    stackList.push_back(MoveRecord{std::move(firstPole), std::move(secondPole), std::move(RingsMoved)});
}

std::optional<MoveRecord> TransferData::PopData() {
    if (stackList.empty()) {
        engine::Log::error("Stack is empty!");
        return std::nullopt;
    }
    // The record is moved out first because `pop_back` destroys its slot.
    MoveRecord record = std::move(stackList.back());
    stackList.pop_back();
    // With two records, the first pop leaves the button alone and the second greys it.
    if (stackList.empty()) {
        greyUndoButton();
    }
    return record;
}

std::optional<MoveRecord> TransferData::PeekData() {
    if (stackList.empty()) {
        engine::Log::error("Stack is empty!");
        return std::nullopt;
    }
    return stackList.back();
}

void TransferData::RemoveTravalData() {
    stackList.clear();
    greyUndoButton();
}

void TransferData::greyUndoButton() {
    if (SoundManager* sound = SoundManager::instance) {
        // `UpdateReverseButton` reads this flag, so it must be cleared before the call. Without a
        // current manager, nothing is shaded.
        sound->ReverseActive = false;
        sound->UpdateReverseButton();
    }
}

} // namespace pirrowick
