#pragma once

#include "platform/Component.hpp"

#include <memory>
#include <string>

namespace pirrowick::engine {
class AudioClip;
class AudioSource;
class Button;
class Text;
} // namespace pirrowick::engine

namespace pirrowick {

/// The sound and haptics side of one level screen: its sound sources and clips, the sound and
/// vibration switches of the settings panel, the undo button's shading and the power-up caption.
/// One per screen, reachable through `instance`; a second one removes its own object.
///
/// The switches are stored as integers "isSoundOn" and "IsVibrationOn" (1 = on, default 1).
class SoundManager final : public engine::Component {
public:
    static SoundManager* instance;

    engine::Handle<engine::AudioSource> clickSound;        ///< plays the click clips as one-shots
    engine::Handle<engine::AudioSource> RingFalling;
    engine::Handle<engine::AudioSource> winningSound;
    engine::Handle<engine::AudioSource> poleCompletedSound;
    bool isSoundOn = true;
    bool isVibrationOn = true;
    engine::Handle<engine::Text> CanvaslevelNumberText;
    engine::Handle<engine::GameObject> ButtonsPanel, settingPanel;
    engine::Handle<engine::Button> soundButton, vibrationButton;
    std::string soundOnSprite, vibrationOnSprite;          ///< taken from the buttons at start
    engine::Handle<engine::Text> ReverseCount;             ///< not written by anything
    engine::Handle<engine::Text> NewPoleCount;             ///< the free power-up count
    engine::Handle<engine::Button> ReverseButton;          ///< the undo button
    bool ReverseActive = false;                            ///< there is a move to undo
    engine::Handle<engine::Button> newPoleButton;          ///< children 1 and 2: free face, ad face
    std::shared_ptr<const engine::AudioClip> UpwardClickSound, DownwardClickSound, NewPoleSound;

    void ToggleSound();
    void ToggleVibration();
    /// Opens the settings panel and stops game time.
    void SetingButton();
    /// Closes the settings panel and lets game time run again.
    void Closebutton();
    /// Shades the undo button from `ReverseActive` (it stays pressable).
    void UpdateReverseButton();

    /// Plays a clip as a one-shot on the click source.
    void playClick(const std::shared_ptr<const engine::AudioClip>& clip);
    /// Plays one of the sources.
    void playSource(const engine::Handle<engine::AudioSource>& source);

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void refreshSoundButton();
    void refreshVibrationButton();
};

} // namespace pirrowick
