#include <gtest/gtest.h>

#include <SDL.h>

#include "AudioBridge.hpp"
#include "FrameRenderer.hpp"
#include "GameSetup.hpp"
#include "InputBridge.hpp"
#include "SoundBank.hpp"
#include "UiInput.hpp"
#include "platform/Button.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/FrameDriver.hpp"
#include "platform/Log.hpp"
#include "platform/RectTransform.hpp"
#include "platform/prefs/MemoryPreferences.hpp"
#include "puzzle/GameManager.hpp"
#include "puzzle/LevelManager.hpp"
#include "puzzle/PoleScript.hpp"
#include "puzzle/Ring_Movement.hpp"
#include "puzzle/SoundManager.hpp"

namespace pirrowick::app {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

/// A level as the window plays it: SDL mouse events through the input bridge and the UI router,
/// the engine's frames, the drawn UI telling where its controls are.
class WindowInputTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_game.error());
        m_session.emplace(std::make_unique<engine::MemoryPreferences>(), kWidth, kHeight);
        ASSERT_TRUE(m_session->start(m_game.setup(), StartPoint{2}));
        m_input.emplace(engine());
        m_input->setSizes(kWidth, kHeight, kWidth, kHeight);
        m_ui.emplace(engine(), m_renderer.ui());
        m_input->setGate([this](float x, float y) { return m_ui->ownsPress({x, y}); });
        m_driver.emplace(engine());
        frames(30);
    }

    engine::Engine& engine() { return m_session->engine(); }

    /// Runs frames and draws after each, as the window does.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_driver->step();
            m_renderer.render(engine(), kWidth, kHeight, 1.0f / 120.0f, 1.0f, true);
        }
    }

    void click(ImVec2 at) {
        SDL_Event down{};
        down.type = SDL_MOUSEBUTTONDOWN;
        down.button.button = SDL_BUTTON_LEFT;
        down.button.x = static_cast<int>(at.x);
        down.button.y = static_cast<int>(at.y);
        m_ui->pointerDown(at);
        m_input->handle(down);
        frames(1);
        SDL_Event up = down;
        up.type = SDL_MOUSEBUTTONUP;
        m_ui->pointerUp(at);
        m_input->handle(up);
        frames(1);
    }

    void finger(Uint32 type, SDL_FingerID id, ImVec2 at) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = at.x / kWidth;
        e.tfinger.y = at.y / kHeight;
        m_input->handle(e);
    }

    ImVec2 poleOnScreen(int index) {
        const auto* pole = engine().scene().find("Pole" + std::to_string(index))->getComponent<PoleScript>();
        // The bottom slot: on the pole's collider whether or not a ring sits there.
        const engine::Vector3 s = engine().scene().mainCamera()->worldToScreenPoint(pole->ChildPolePos.front()->position());
        return {s.x, kHeight - s.y};
    }

    ImVec2 buttonOnScreen(const engine::Button& button) {
        const engine::Rect r = button.gameObject().getComponent<engine::RectTransform>()->screenRect();
        return {r.x + r.width / 2, kHeight - (r.y + r.height / 2)};
    }

    engine::LogCapture m_quiet{true};
    GameSetup m_game;
    std::optional<GameSession> m_session;
    FrameRenderer m_renderer{nullptr, nullptr, 1.0f};
    std::optional<InputBridge> m_input;
    std::optional<UiInput> m_ui;
    std::optional<engine::FrameDriver> m_driver;
};

TEST_F(WindowInputTest, ClickingAPoleLiftsItsRingAndClickingAnotherDropsIt) {
    click(poleOnScreen(0));
    ASSERT_TRUE(GameManager::instance->Upward) << "the click reached the pole through the camera";
    EXPECT_EQ(GameManager::instance->FirstPole.get(), engine().scene().find("Pole0")->getComponent<PoleScript>());
    frames(60);
    click(poleOnScreen(2)); // the empty pole takes the green ring
    EXPECT_FALSE(GameManager::instance->Upward);
    frames(240);
    const auto* target = engine().scene().find("Pole2")->getComponent<PoleScript>();
    EXPECT_EQ(target->Rings.size(), 1u);
    // The undo button lit up; a click on it takes the ring back.
    ASSERT_TRUE(SoundManager::instance->ReverseActive);
    click(buttonOnScreen(*SoundManager::instance->ReverseButton));
    frames(240);
    EXPECT_EQ(target->Rings.size(), 0u);
    EXPECT_EQ(engine().scene().find("Pole0")->getComponent<PoleScript>()->Rings.size(), 4u);
}

TEST_F(WindowInputTest, TheFirstFingerIsThePointerAndASecondOneIsAnotherTouch) {
    finger(SDL_FINGERDOWN, 7, poleOnScreen(0));
    frames(1);
    EXPECT_TRUE(GameManager::instance->Upward) << "a finger on a pole lifts its ring";
    EXPECT_EQ(engine().input().touchCount(), 1);
    finger(SDL_FINGERDOWN, 9, poleOnScreen(2));
    frames(1);
    EXPECT_EQ(engine().input().touchCount(), 2);
    EXPECT_EQ(GameManager::instance->FirstPole.get(), engine().scene().find("Pole0")->getComponent<PoleScript>())
        << "the second finger is not the pointer";
    finger(SDL_FINGERUP, 9, poleOnScreen(2));
    finger(SDL_FINGERUP, 7, poleOnScreen(0));
    frames(2);
    EXPECT_EQ(engine().input().touchCount(), 0);
}

TEST_F(WindowInputTest, ButtonsOpenPanelsAndTheSoundSwitchSilencesTheGame) {
    auto* manager = LevelManager::instance;
    ASSERT_NE(manager, nullptr);
    // The settings button shows the settings panel and stops game time.
    click(buttonOnScreen(*engine().scene().find("SettingsButton")->getComponent<engine::Button>()));
    ASSERT_TRUE(manager->settingPanel->activeInHierarchy());
    frames(60); // the panel's show animation runs on real time, while game time is stopped
    // Its sound switch pauses all audio, which the sound bank obeys.
    auto bank = SoundBank::open();
    ASSERT_NE(bank, nullptr);
    AudioBridge audio(bank.get());
    click(buttonOnScreen(*SoundManager::instance->soundButton));
    EXPECT_FALSE(SoundManager::instance->isSoundOn);
    audio.sync(engine());
    EXPECT_TRUE(bank->paused());
    EXPECT_FALSE(bank->play("UpwardClick"));
    click(buttonOnScreen(*SoundManager::instance->soundButton));
    audio.sync(engine());
    EXPECT_FALSE(bank->paused());
    // A click on the panel over a pole does not lift its ring.
    click(poleOnScreen(0));
    EXPECT_FALSE(GameManager::instance->Upward);
}

} // namespace
} // namespace pirrowick::app

namespace pirrowick::app {
namespace {

TEST(InputBridgeTest, HighDensityWindowsGiveTheEngineWindowUnitsAndTheUiOutputPixels) {
    engine::Engine engine;
    InputBridge input(engine);
    input.setSizes(640, 360, 1280, 720); // a 2× display
    std::vector<ImVec2> asked;
    input.setGate([&](float x, float y) {
        asked.push_back({x, y});
        return x > 1000; // the UI owns the right side
    });
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 60;
    input.handle(down);
    engine.frame(1.0 / 120.0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FLOAT_EQ(asked[0].x, 200); // output pixels, from the top
    EXPECT_FLOAT_EQ(asked[0].y, 120);
    EXPECT_TRUE(engine.input().pointerWentDown());
    EXPECT_FLOAT_EQ(engine.input().pointerPosition().x, 100); // window units, from the bottom
    EXPECT_FLOAT_EQ(engine.input().pointerPosition().y, 300);
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    input.handle(up);
    engine.frame(1.0 / 120.0);
    EXPECT_TRUE(engine.input().pointerWentUp());

    // A press the UI takes never reaches the world, nor does its release.
    down.button.x = 600;
    input.handle(down);
    engine.frame(1.0 / 120.0);
    EXPECT_FALSE(engine.input().pointerWentDown());
    up.button.x = 600;
    input.handle(up);
    engine.frame(1.0 / 120.0);
    EXPECT_FALSE(engine.input().pointerWentUp());
}

TEST(InputBridgeTest, ASmallWindowGivesTheEngineALargerScreenAndPointsScaleWithIt) {
    // A 400 x 300 window laid out as a 600 x 450 screen (1.5 screen units per window unit), on a
    // 2x display.
    engine::Engine engine;
    InputBridge input(engine);
    input.setSizes(400, 300, 800, 600, 1.5f);
    std::vector<ImVec2> asked;
    input.setGate([&](float x, float y) {
        asked.push_back({x, y});
        return false;
    });
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 60;
    input.handle(down);
    engine.frame(1.0 / 120.0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FLOAT_EQ(asked[0].x, 200); // the UI still asks in output pixels, from the top
    EXPECT_FLOAT_EQ(asked[0].y, 120);
    EXPECT_TRUE(engine.input().pointerWentDown());
    EXPECT_FLOAT_EQ(engine.input().pointerPosition().x, 150); // screen units, from the bottom
    EXPECT_FLOAT_EQ(engine.input().pointerPosition().y, 360);
}

} // namespace
} // namespace pirrowick::app
