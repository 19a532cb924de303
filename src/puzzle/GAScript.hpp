#pragma once

#include "platform/Component.hpp"

#include <string_view>

namespace pirrowick {

/// The analytics hook of the level flow. Every report is empty and `Instance` is never set, so the
/// level flow reports nothing.
class GAScript final : public engine::Component {
public:
    static GAScript* Instance;

    void LevelStart(std::string_view levelName);
    void LevelEnd(bool isWin, std::string_view levelName);
    void LevelFail(std::string_view levelName);
    void LevelCompleted(std::string_view levelName);
};

} // namespace pirrowick
