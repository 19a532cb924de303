#pragma once

namespace pirrowick::engine {
class Engine;
}

namespace pirrowick {

/// Builds the start screen (build index 0): the framework root (first created here), a camera,
/// the `StartScreen` object that loads the level to play, and a canvas ("StartCanvas") with the
/// title and the loading spinner ("Loading").
class StartScreenBuilder final {
public:
    static void build(engine::Engine& engine);
};

} // namespace pirrowick
