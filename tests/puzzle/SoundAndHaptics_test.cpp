/*
 * Checks the sound and vibration switches by operating them on a running board and reading back
 * what the engine recorded: vibrations, clips, the paused state of the audio, and button colours.
 * There are two sets of switches, the level's own buttons on the sound manager and the framework
 * menu's sliders, and the tests cover how each is stored and what a new board takes from it. A
 * restart is played by building a second Board on the same MemoryPreferences once the first is
 * destroyed, so the preferences must be declared outside the first board's scope.
 */
#include "puzzle/BoardFixture.hpp"

#include "platform/Image.hpp"
#include "platform/Slider.hpp"
#include "puzzle/HapticAndSoundController.hpp"
#include "puzzle/HapticFeedbackWrapper.hpp"

namespace pirrowick::testing {
namespace {

using C = ColourEnum;

// Grey of the switched-off sound button. The alpha differs by button (0.85 for vibration, 1.0 for
// undo), so this constant fits neither of those.
const engine::Color kGreyButton{0.5f, 0.5f, 0.5f, 0.9f};

engine::Color imageColour(const engine::Handle<engine::Button>& button) {
    return button->gameObject().getComponent<engine::Image>()->color();
}

// Looks among inactive objects too, so the root need not be active. It must exist and carry the
// controller, and the reference lasts no longer than the board.
HapticAndSoundController& switches(Board& board) {
    return *board.engine->scene().findIncludingInactive("ZentaGamesRoot")->getComponent<HapticAndSoundController>();
}

TEST(SoundManager, VibrationSwitchedOffInALevelStaysOffAcrossARestart) {
    engine::MemoryPreferences prefs;
    {
        Board board({makeLevel({{C::Red}, {}}, 1)}, &prefs);
        board.frames(1);
        board.sound().ToggleVibration();
        // The fallback of 1 is the opposite of the expected 0, so a key that was never written
        // would fail the check.
        EXPECT_EQ(prefs.getInt("IsVibrationOn", 1), 0);
        board.tap(0);
        board.seconds(1.0);
        board.tap(1);
        board.seconds(1.0);
        EXPECT_TRUE(board.vibrations().empty());
        EXPECT_EQ(imageColour(board.sound().vibrationButton), (engine::Color{0.5f, 0.5f, 0.5f, 0.85f}));
    }
    Board board({makeLevel({{C::Red}, {}}, 1)}, &prefs);
    board.frames(1);
    EXPECT_FALSE(board.sound().isVibrationOn);
    board.tap(0);
    EXPECT_TRUE(board.vibrations().empty());
    board.sound().ToggleVibration();
    board.frames(2);
    board.tap(0); // puts the lifted ring back: no vibration there
    board.frames(2);
    board.tap(0); // lifts again: 15 ms at the tap, 30 ms as the lift starts
    // The list runs from the start of this board, so the exact match also shows that the muted
    // lift and the put-back added nothing.
    EXPECT_EQ(board.vibrations(), (std::vector<std::int64_t>{15, 30}));
    EXPECT_EQ(imageColour(board.sound().vibrationButton), engine::Color::white());
}

TEST(SoundManager, SoundSwitchedOffInALevelAndTheAppRestarted) {
    engine::MemoryPreferences prefs;
    {
        Board board({makeLevel({{C::Red}, {}}, 1)}, &prefs);
        board.frames(1);
        board.sound().ToggleSound();
        EXPECT_TRUE(board.engine->audio().isPaused());
        board.tap(0);
        EXPECT_TRUE(board.clips().empty()); // recorded, but not audible
    }
    EXPECT_EQ(prefs.getInt("isSoundOn", 1), 0);
    Board board({makeLevel({{C::Red}, {}}, 1)}, &prefs);
    board.frames(1);
    // The level's button shows off; the framework's stored "useSounds" (never written) decides the output.
    EXPECT_FALSE(board.sound().isSoundOn);
    EXPECT_EQ(imageColour(board.sound().soundButton), kGreyButton);
    EXPECT_FALSE(board.engine->audio().isPaused());
}

TEST(HapticAndSoundController, FrameworkSwitchesWriteBothFormsAndSurviveARestart) {
    engine::MemoryPreferences prefs;
    {
        Board board({makeLevel({{C::Red}, {}}, 1)}, &prefs);
        board.frames(1);
        HapticAndSoundController& menu = switches(board);
        EXPECT_TRUE(menu.UseSounds);
        // Setting the value is enough: the menu's flag, the output and the level's own flag have
        // all changed before another frame runs.
        menu.soundSlider->setValue(0.0f);
        EXPECT_FALSE(menu.UseSounds);
        EXPECT_TRUE(board.engine->audio().isPaused());
        EXPECT_FALSE(board.sound().isSoundOn);
        menu.hapticSlider->setValue(0.0f);
        EXPECT_FALSE(menu.UseHaptic);
        EXPECT_FALSE(board.sound().isVibrationOn);
        EXPECT_EQ(prefs.getInt("isSoundOn", 1), 0);
        EXPECT_EQ(prefs.getInt("IsVibrationOn", 1), 0);
        EXPECT_FALSE(EncryptedSave::Fetch<bool>("useSounds"));
        EXPECT_TRUE(EncryptedSave::hasKey("canVibrate"));
        menu.PerformSoundAndHaptic();
        EXPECT_TRUE(board.vibrations().empty());
    }
    Board board({makeLevel({{C::Red}, {}}, 1)}, &prefs);
    board.frames(1);
    HapticAndSoundController& menu = switches(board);
    EXPECT_FALSE(menu.UseSounds);
    EXPECT_FALSE(menu.UseHaptic);
    EXPECT_EQ(menu.soundSlider->value(), 0.0f);
    // Unlike after the level's button, the output starts paused here, because the slider also
    // stored "useSounds".
    EXPECT_TRUE(board.engine->audio().isPaused());
    // Only vibration is switched back on; sound stays off, so the 30 ms pulse shows that it does
    // not depend on the sound switch.
    menu.hapticSlider->setValue(1.0f);
    menu.PerformSoundAndHaptic();
    EXPECT_EQ(board.vibrations(), (std::vector<std::int64_t>{30}));
    EXPECT_EQ(prefs.getInt("IsVibrationOn", 0), 1);
}

TEST(HapticAndSoundController, IsTheSceneClickFeedbackOfFrameworkButtons) {
    Board board(makeLevel({{C::Red}, {}}, 1));
    board.frames(1);
    // Framework components (such as an important notification's close control) find the click
    // feedback through its interface; it must be the menu's controller, with the switches applied.
    SoundAndHapticFeedback* feedback = board.engine->scene().findObjectOfType<SoundAndHapticFeedback>();
    ASSERT_EQ(feedback, &switches(board));
    board.engine->haptics().clear();
    feedback->PerformSoundAndHaptic();
    EXPECT_EQ(board.vibrations(), (std::vector<std::int64_t>{30}));
}

TEST(HapticFeedbackWrapper, VibratesItsStrengthWhenAllowed) {
    Board board(makeLevel({{C::Red}, {}}, 1));
    board.frames(1);
    HapticFeedbackWrapper& wrapper = board.engine->scene().createObject("Haptic").addComponent<HapticFeedbackWrapper>();
    wrapper.vibrationStrength = 45;
    wrapper.Vibrate();
    wrapper.canVibrate = false;
    wrapper.Vibrate();
    EXPECT_EQ(board.vibrations(), (std::vector<std::int64_t>{45}));
}

TEST(HapticFeedbackController, RecordsEachKindOfRequestOnTheAttachedEngineOnly) {
    Board board(makeLevel({{C::Red}, {}}, 1));
    board.frames(1);
    board.engine->haptics().clear();
    // Each call adds one request, in call order, and Cancel is recorded like the others, giving
    // indices 0 to 3.
    HapticFeedbackController::Vibrate(20);
    HapticFeedbackController::Vibrate();
    HapticFeedbackController::Vibrate({0, 50, 20, 50}, -1);
    HapticFeedbackController::Cancel();
    const auto& requests = board.engine->haptics().requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].durationMs, 20);
    EXPECT_EQ(requests[1].kind, engine::VibrationRequest::Kind::Default);
    EXPECT_EQ(requests[2].pattern, (std::vector<std::int64_t>{0, 50, 20, 50}));
    EXPECT_EQ(requests[3].kind, engine::VibrationRequest::Kind::Cancel);
    EXPECT_TRUE(HapticFeedbackController::HasVibrator());
    // With no engine attached the next call is dropped, so the board's record stays at four.
    HapticFeedbackController::attach(nullptr);
    HapticFeedbackController::Vibrate(20);
    EXPECT_EQ(board.engine->haptics().requests().size(), 4u);
}

TEST(SoundManager, TheUndoButtonIsGreyAtStartWhiteAfterAMoveAndGreyAgainAfterACompletion) {
    Board board(makeLevel({{C::Red, C::Red, C::Red}, {C::Red}, {}}, 1));
    board.frames(1);
    const engine::Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    EXPECT_EQ(imageColour(board.sound().ReverseButton), grey);
    board.tap(1);
    board.seconds(1.0);
    board.tap(2);
    // White is due as soon as the drop is committed, without waiting for the landing.
    EXPECT_EQ(imageColour(board.sound().ReverseButton), engine::Color::white());
    board.seconds(1.0);
    board.tap(2);
    board.seconds(1.0);
    // Brings the fourth Red onto pole 0. Completion, and with it the grey, comes only after the
    // landing, hence the wait before the checks.
    board.tap(0);
    board.seconds(1.0);
    EXPECT_TRUE(board.pole(0).completed);
    EXPECT_EQ(imageColour(board.sound().ReverseButton), grey);
}

} // namespace
} // namespace pirrowick::testing
