#include "puzzle/GAScript.hpp"

namespace pirrowick {

GAScript* GAScript::Instance = nullptr;

void GAScript::LevelStart(std::string_view /*levelName*/) {}
void GAScript::LevelEnd(bool /*isWin*/, std::string_view /*levelName*/) {}
void GAScript::LevelFail(std::string_view /*levelName*/) {}
void GAScript::LevelCompleted(std::string_view /*levelName*/) {}

} // namespace pirrowick
