#pragma once

#include "platform/Component.hpp"

namespace pirrowick {

/// A level's skip button: goes on to the next level like the map button of the level flow, and
/// counts the level as played ("level" and "levelnumber" + 1). No vibration.
class SkipButton final : public engine::Component {
public:
    void NextScene();
};

} // namespace pirrowick
