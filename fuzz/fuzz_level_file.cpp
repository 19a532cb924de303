// LevelFile: level files (levels/*.json) as the game, the replay tool and the level tools read them.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "puzzle/rules/LevelFile.hpp"
#include "support/FuzzSupport.hpp"

using pirrowick::LevelFile;
using pirrowick::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const LevelFile::Result result = LevelFile::parse(text, "fuzz.json");
    // Exactly one of the two must be set: both or neither fails. This is what makes it sound to
    // dereference the level below once the error is ruled out.
    require(result.level.has_value() != result.error.has_value(), "either the level or the error");
    if (result.error) {
        require(result.error->rfind("fuzz.json: ", 0) == 0, "the error starts with the file name");
        return 0;
    }
    require(!LevelFile::check(*result.level), "a parsed level passes the checks");
    const std::string written = LevelFile::write(*result.level);
    const LevelFile::Result again = LevelFile::parse(written, "written.json");
    require(again.level.has_value(), "a written level parses");
    // Compares the second writing with the first, not with the input, whose spacing may differ
    // from what write produces.
    require(LevelFile::write(*again.level) == written, "writing is stable");
    return 0;
}
