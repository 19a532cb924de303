/*
 * Fills the engine's scene with the start screen in one pass and hands nothing back, so other code
 * reaches these objects through the scene. The canvas has to exist before the title and the
 * spinner, which are created as its children.
 */
#include "game/StartScreenBuilder.hpp"

#include "game/FrameworkRoot.hpp"
#include "game/UiFactory.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/Image.hpp"
#include "puzzle/Loading.hpp"
#include "puzzle/StartScreen.hpp"

namespace pirrowick {

void StartScreenBuilder::build(engine::Engine& engine) {
    FrameworkRoot::ensure(engine);
    engine::GameObject& camera = engine.scene().createObject("Main Camera");
    camera.addComponent<engine::Camera>().setProjection(engine::Projection::Orthographic);
    camera.transform().setPosition(engine::Vector3{0.0f, 0.0f, -10.0f});

    engine::GameObject& canvas = UiFactory::canvas(engine, "StartCanvas", 0);
    // The empty braces stand for the default offset and are there only to reach the last
    // parameter, which raises the font size from 28 to 96.
    UiFactory::text(canvas, "Title", "Pirrowick", engine::Vector2{0.5f, 0.65f}, engine::Vector2{600.0f, 140.0f}, {},
                    96.0f);
    engine::Image& spinner = UiFactory::image(canvas, "Loading", "Icon/Loading", engine::Vector2{0.5f, 0.35f},
                                              engine::Vector2{120.0f, 120.0f});
    spinner.gameObject().addComponent<Loading>();
    engine.scene().createObject("StartScreen").addComponent<StartScreen>();
}

} // namespace pirrowick
