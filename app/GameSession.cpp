/*
 * Owns the preferences and the engine of one run, connects them, and lets a caller's setup
 * function load the first screen.
 */
#include "GameSession.hpp"

#include "platform/Preferences.hpp"

namespace pirrowick::app {

GameSession::GameSession(std::unique_ptr<engine::Preferences> preferences, int screenWidth, int screenHeight)
    : m_preferences(std::move(preferences)), m_engine(std::make_unique<engine::Engine>()) {
    // The engine gets a plain pointer while the session keeps ownership, so the preferences must
    // outlive it.
    m_engine->setPreferences(m_preferences.get());
    setScreenSize(screenWidth, screenHeight);
}

GameSession::~GameSession() {
    // The engine (and the scene's objects) go first: they may still write preferences.
    m_engine.reset();
}

void GameSession::setScreenSize(int width, int height) {
    m_engine->setScreenSize({static_cast<float>(width), static_cast<float>(height)});
}

bool GameSession::start(const Setup& setup, const StartPoint& start) {
    setup(*m_engine, start);
    // Setup returns nothing, so a screen index still below 0 is the sign that it loaded no screen.
    if (m_engine->screens().currentIndex() < 0) {
        return false;
    }
    return true;
}

} // namespace pirrowick::app
