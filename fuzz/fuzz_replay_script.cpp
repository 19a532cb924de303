// ReplayScript: the replay tool's script reader ("<seconds> tap <pole>", "undo", "newpole").

#include <cstddef>
#include <cstdint>
#include <string>

#include "ReplayScript.hpp"
#include "support/FuzzSupport.hpp"

using pirrowick::ReplayAction;
using pirrowick::ReplayScript;
using pirrowick::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ReplayScript::Result result = ReplayScript::parse(text);
    if (result.error) {
        require(result.commands.empty(), "a refused script gives no commands");
        require(result.error->rfind("line ", 0) == 0, "the error names the line");
        return 0;
    }
    // Starting at 0 also refuses a negative first time. Equal times pass, so several commands may
    // share a moment; a NaN time fails because its comparison is false.
    double last = 0.0;
    int lastLine = 0;
    for (const auto& command : result.commands) {
        require(command.atSec >= last, "times do not go backwards");
        require(command.line > lastLine, "one command a line, in order");
        // Comparing the two booleans binds both ways: a Tap needs a pole of 0 or more, and every
        // other action a negative one.
        require((command.action == ReplayAction::Tap) == (command.pole >= 0), "only a tap names a pole");
        last = command.atSec;
        lastLine = command.line;
    }
    return 0;
}
