#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/rules/LevelData.hpp"

namespace pirrowick {

/// Reads, checks and writes level files (`levels/*.json`; the format is described in levels/README.md).
///
/// Every entry point is total: malformed input (bad JSON, an unknown key or colour, a wrong type, more
/// rings than slots, a block naming a missing pole, ...) gives an error text that starts with the file
/// name and names the fault, e.g. "level-007.json: pole 2 holds 5 rings, more than its 4 slots". Nothing
/// throws and nothing is half-read: a result carries either the whole level or the error.
class LevelFile final {
public:
    /// Limits of the format.
    static constexpr int kMaxCapacity = 12;
    static constexpr int kMaxPoles = 24;

    struct Result {
        std::optional<LevelData> level;
        std::optional<std::string> error; ///< set exactly when `level` is not
    };

    /// Parses level JSON text. `fileName` is only used to name the file in the error.
    static Result parse(std::string_view json, std::string_view fileName);

    /// Reads and parses one file; the error names the path as given.
    static Result load(const std::filesystem::path& path);

    /// Checks a level built in code (the parser runs the same checks). Returns the fault, without a
    /// file name, or none when the level is well formed.
    static std::optional<std::string> check(const LevelData& level);

    /// The level as file text: fixed key order, one pole per line, `hiddenAs` only where a hidden ring
    /// shows something other than `black`. The same level always gives the same bytes; `parse` of the
    /// text gives the level back.
    static std::string write(const LevelData& level);

    struct Listing {
        std::vector<std::filesystem::path> files; ///< sorted by file name: the level order
        std::optional<std::string> error;
    };

    /// The level files of a folder: every regular file ending in ".json", sorted by file name, so
    /// level n is the n-th entry.
    static Listing list(const std::filesystem::path& directory);
};

} // namespace pirrowick
