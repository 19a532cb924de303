#pragma once

#include "platform/Component.hpp"
#include "platform/Task.hpp"
#include "puzzle/MoveRecord.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace pirrowick::engine {
class Text;
}

namespace pirrowick {

/// The level flow of one level screen: numbering and chaining of levels, restart, the in-level
/// panels, the undo replay and the extra-pole power-up. One per level, reachable through `instance`.
///
/// Stored progress (integers in the preferences): "level" (default 1, normally the build index of
/// the level to play), "levelnumber" (default 1, the number shown), "Level" (levels won),
/// "NewPole" (free uses of the power-up left, default 1), "UndoCount" (an allowance nothing uses).
class LevelManager final : public engine::Component {
public:
    static LevelManager* instance;

    /// All poles; with the power-up, the last is the extra pole.
    std::vector<engine::Handle<PoleScript>> Poles;
    std::vector<engine::Handle<engine::GameObject>> children; ///< the extra pole's slot markers
    std::vector<engine::Handle<engine::Transform>> NewPos;  ///< pole positions once the extra pole is in
    bool FirstClick = true;
    std::int32_t activatedChildren = 0;
    engine::Handle<engine::GameObject> HomePanel, ButtonsPanel, settingPanel;
    engine::Handle<engine::Text> HomelevelNumberText;   ///< "circle/number" under the home panel
    engine::Handle<engine::Text> CanvaslevelNumberText; ///< taken from the sound manager at start
    std::int32_t ReversingCount = 0; ///< undo replays started and not yet ended (waiting ones included)
    bool NewPoleActivated = false;

    /// Free power-up uses left ("NewPole", default 1).
    std::int32_t GetNewPoleCount() const;
    void SetNewPoleCount(std::int32_t count);
    /// The undo allowance ("UndoCount", default 1); nothing consumes it.
    std::int32_t ReverseCount() const;

    void Restart();
    void NextScene();
    void LoadLevelMap();
    void SaveLevel();
    void reverseButton();
    void UndoCallBack();
    /// The undo replay of one record: closes every pole to taps, waits for landings, sends the
    /// rings back to their source one every 0.45 s and opens the poles 0.2 s after the last
    /// replay has ended. A ring no longer where the record left it, or on a completed pole, stays.
    engine::Task ReverseMoving(std::optional<MoveRecord> record);
    void buttonNewPOle();
    void NewPoleCallBack();
    engine::Task FirstClickNewPOle();
    void HomeButton();
    void SetingButton();
    void Closebutton();

    /// The power-up can be used in this level (the level has an extra pole).
    bool hasExtraPole() const { return !Poles.empty() && !children.empty() && !NewPos.empty(); }

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    /// The call-in or the widening, without counting a use. False when nothing could be done.
    bool applyPowerUp();
    void showAdFace();
    void setAllColliders(bool enabled);
    void chain(bool nextSceneRule);
};

} // namespace pirrowick
