#pragma once

#include "platform/Component.hpp"
#include "platform/Task.hpp"

#include <cstdint>

namespace pirrowick {

/// The start screen: loads the stored level (or, past the end of the build, a drawn one)
/// asynchronously as soon as it is created.
class StartScreen final : public engine::Component {
public:
    std::int32_t _sceneToLoad = 0; ///< the build index chosen at creation

    /// Starts the same loading again (for a button).
    void LoadSceneAsync();

protected:
    void awake() override;

private:
    engine::Task loadScene();
};

} // namespace pirrowick
