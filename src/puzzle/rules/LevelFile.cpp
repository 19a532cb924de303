/*
 * Turns level JSON into a LevelData and back, and lists the level files of a folder. Loading reads
 * the bytes and hands them to the parser, which builds a JSON tree, converts it field by field and
 * then tests how the fields fit together. The conversion step reports problems by throwing a
 * Fault, while the consistency check returns its message, so it also serves levels built in code.
 * Both kinds of problem end up as one error text with the file name in front, and the level is
 * stored in the result after the last test has passed.
 */
#include "puzzle/rules/LevelFile.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace pirrowick {
namespace {

using nlohmann::json;

// A key added to the format must be listed here as well as read in readLevel, or files that use it
// are refused.
constexpr std::string_view kKnownKeys[] = {"capacity", "colours",  "training",  "hiddenRings",
                                           "poles",    "hiddenAs", "blocks",    "extraPole",
                                           "guide"};

/// Nesting of arrays and objects beyond which a file is refused (a level needs three).
constexpr int kMaxNesting = 32;

/// A fault found while reading; carried up to the entry point, which adds the file name.
struct Fault {
    std::string message;
};

// Gives a count with its noun for error texts: 1 and "ring" make "1 ring", 5 and "ring" make "5
// rings", 2 and "entry" make "2 entries". The y rule looks at the last letter alone, so it suits
// "entry" but not a noun such as "key".
std::string plural(long long n, std::string_view word) {
    std::string text = std::to_string(n) + " ";
    if (n == 1) {
        return text + std::string(word);
    }
    if (word.size() > 1 && word.back() == 'y') {
        return text + std::string(word.substr(0, word.size() - 1)) + "ies";
    }
    return text + std::string(word) + "s";
}

// Writes the value as JSON, so strings keep their quotes in the message. The whole value is
// written before it is cut to 40 bytes, so the cost follows the size of the value and not of the
// text shown.
std::string quoted(const json& value) {
    std::string text = value.dump();
    constexpr std::size_t kMaxShown = 40;
    if (text.size() > kMaxShown) {
        text = text.substr(0, kMaxShown) + "...";
    }
    return text;
}

// Reads an integer within lo to hi, both inclusive. The bounds must fit an int, since the final
// cast relies on them, and hi must not be negative because it is compared as unsigned. A number
// written as 4.0 is stored as floating point and is refused, even though its value is whole.
int readInt(const json& value, const std::string& what, long long lo, long long hi) {
    if (!value.is_number_integer()) {
        throw Fault{what + " must be a whole number, not " + quoted(value)};
    }
    long long n = 0;
    if (value.is_number_unsigned()) {
        const auto u = value.get<unsigned long long>();
        // A value too large for long long would turn negative in a plain cast and could be
        // reported or accepted wrongly. Anything above hi becomes hi + 1 instead: with hi 12,
        // 18446744073709551615 becomes 13 and fails the range test below, while the message still
        // quotes the number from the file.
        n = u > static_cast<unsigned long long>(hi) ? hi + 1 : static_cast<long long>(u);
    } else {
        n = value.get<long long>();
    }
    if (n < lo || n > hi) {
        throw Fault{what + " must be from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " +
                    quoted(value)};
    }
    return static_cast<int>(n);
}

bool readBool(const json& value, const std::string& what) {
    if (!value.is_boolean()) {
        throw Fault{what + " must be true or false, not " + quoted(value)};
    }
    return value.get<bool>();
}

ColourEnum readColour(const json& value, const std::string& what) {
    if (!value.is_string()) {
        throw Fault{what + " must be a colour name, not " + quoted(value)};
    }
    // The string test above has to come first, because get_ref throws the library's own type error
    // for any other kind of value and the message would lose the place named by `what`.
    const auto colour = colourFromName(value.get_ref<const std::string&>());
    if (!colour) {
        throw Fault{what + ": unknown colour " + quoted(value) +
                    " (colours: Red, Green, Blue, Yellow, Pink, black, Violet, SkyBlue, Gold, Purple, "
                    "DarkGreen, Silver)"};
    }
    return *colour;
}

// Stops a misspelt key from being silently ignored. The callers run this before looking for
// missing keys, so {"frist": 0, "second": 1} is reported as the unknown key "frist" and not as a
// missing "first".
void refuseUnknownKeys(const json& object, std::initializer_list<std::string_view> keys,
                       const std::string& what) {
    for (const auto& item : object.items()) {
        if (std::find(keys.begin(), keys.end(), item.key()) == keys.end()) {
            throw Fault{what + ": unknown key \"" + item.key() + "\""};
        }
    }
}

// Converts the JSON tree into a level, checking types, keys and sizes as it goes and throwing a
// Fault at the first problem. Rules that compare fields with each other, such as rings against
// capacity, are left to LevelFile::check, so the returned level may still be inconsistent.
LevelData readLevel(const json& root) {
    if (!root.is_object()) {
        throw Fault{"the file must hold one JSON object, not " + quoted(root)};
    }
    for (const auto& item : root.items()) {
        if (std::find(std::begin(kKnownKeys), std::end(kKnownKeys), item.key()) == std::end(kKnownKeys)) {
            throw Fault{"unknown key \"" + item.key() + "\""};
        }
    }
    // Reading an absent key with operator[] on a const JSON object is undefined behaviour, so
    // presence is settled before the lookups below. The optional keys are guarded by contains for
    // the same reason and otherwise keep the defaults of LevelData.
    for (const char* required : {"capacity", "colours", "poles"}) {
        if (!root.contains(required)) {
            throw Fault{std::string("missing key \"") + required + "\""};
        }
    }

    LevelData level;
    level.capacity = readInt(root["capacity"], "capacity", 1, LevelFile::kMaxCapacity);
    // This is a loose limit, 12 * 24 = 288. The tighter rule, no more colours than poles, needs
    // the pole list and is applied in check.
    level.colours = readInt(root["colours"], "colours", 1, kColourCount * LevelFile::kMaxPoles);
    if (root.contains("training")) {
        level.training = readBool(root["training"], "training");
    }
    if (root.contains("hiddenRings")) {
        level.hiddenRings = readBool(root["hiddenRings"], "hiddenRings");
    }

    const json& poles = root["poles"];
    if (!poles.is_array()) {
        throw Fault{"poles must be a list of poles, not " + quoted(poles)};
    }
    for (std::size_t p = 0; p < poles.size(); ++p) {
        const std::string what = "pole " + std::to_string(p);
        const json& pole = poles[p];
        if (!pole.is_array()) {
            throw Fault{what + " must be a list of colour names, not " + quoted(pole)};
        }
        std::vector<ColourEnum> rings;
        for (std::size_t r = 0; r < pole.size(); ++r) {
            rings.push_back(readColour(pole[r], what + " ring " + std::to_string(r)));
        }
        level.poles.push_back(std::move(rings));
    }

    // Gives hiddenAs the shape of the poles before the file's own entries are laid over it. A file
    // without the key, or with a short list, therefore still passes the shape test in check. The
    // poles must be complete by this point.
    for (const auto& pole : level.poles) {
        level.hiddenAs.emplace_back(pole.size(), ColourEnum::black);
    }
    if (root.contains("hiddenAs")) {
        const json& hidden = root["hiddenAs"];
        if (!hidden.is_array()) {
            throw Fault{"hiddenAs must be a list with one entry per pole, not " + quoted(hidden)};
        }
        // Fewer entries than poles are fine, as the rest stay black. More must be refused here,
        // because the loop below uses the same index for level.poles and level.hiddenAs.
        if (hidden.size() > level.poles.size()) {
            throw Fault{"hiddenAs has " + plural(static_cast<long long>(hidden.size()), "entry") +
                        " but the level has " + plural(static_cast<long long>(level.poles.size()), "pole")};
        }
        for (std::size_t p = 0; p < hidden.size(); ++p) {
            const std::string what = "hiddenAs of pole " + std::to_string(p);
            // A null in place of a list leaves the whole pole at black.
            if (hidden[p].is_null()) {
                continue;
            }
            if (!hidden[p].is_array()) {
                throw Fault{what + " must be a list of colour names or null, not " + quoted(hidden[p])};
            }
            const std::size_t rings = level.poles[p].size();
            if (hidden[p].size() > rings) {
                throw Fault{what + " has " + plural(static_cast<long long>(hidden[p].size()), "entry") +
                            " but the pole holds " + plural(static_cast<long long>(rings), "ring")};
            }
            for (std::size_t r = 0; r < hidden[p].size(); ++r) {
                // A null ring keeps black, and so do rings past the end of a short list. For a
                // pole of four rings, ["Red", null] gives Red, black, black, black.
                if (!hidden[p][r].is_null()) {
                    level.hiddenAs[p][r] = readColour(hidden[p][r], what + " ring " + std::to_string(r));
                }
            }
        }
    }

    if (root.contains("blocks")) {
        const json& blocks = root["blocks"];
        if (!blocks.is_array()) {
            throw Fault{"blocks must be a list of blocks, not " + quoted(blocks)};
        }
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            const std::string what = "block " + std::to_string(b);
            const json& block = blocks[b];
            if (!block.is_object()) {
                throw Fault{what + " must be an object {\"first\", \"second\", \"index\"}, not " + quoted(block)};
            }
            refuseUnknownKeys(block, {"first", "second", "index"}, what);
            for (const char* required : {"first", "second", "index"}) {
                if (!block.contains(required)) {
                    throw Fault{what + ": missing key \"" + required + "\""};
                }
            }
            LevelBlock parsed;
            // These wide bounds just keep the number well inside an int. The real ranges depend on
            // the pole count and capacity, so a first of 99 passes here and check then reports
            // that the block names pole 99, together with the poles that exist.
            parsed.first = readInt(block["first"], what + " first", -1000000, 1000000);
            parsed.second = readInt(block["second"], what + " second", -1000000, 1000000);
            parsed.index = readInt(block["index"], what + " index", -1000000, 1000000);
            level.blocks.push_back(parsed);
        }
    }

    if (root.contains("extraPole")) {
        // Zero is accepted and means no extra pole. The upper limit here is the format's; check
        // then demands a number below this level's own capacity.
        level.extraPole = readInt(root["extraPole"], "extraPole", 0, LevelFile::kMaxCapacity);
    }

    if (root.contains("guide")) {
        const json& guide = root["guide"];
        if (!guide.is_object()) {
            throw Fault{"guide must be an object {\"first\", \"second\"}, not " + quoted(guide)};
        }
        refuseUnknownKeys(guide, {"first", "second"}, "guide");
        for (const char* required : {"first", "second"}) {
            if (!guide.contains(required)) {
                throw Fault{std::string("guide: missing key \"") + required + "\""};
            }
        }
        LevelGuide parsed;
        parsed.first = readInt(guide["first"], "guide first", -1000000, 1000000);
        parsed.second = readInt(guide["second"], "guide second", -1000000, 1000000);
        // Assigned once both numbers have been read, so the optional is filled exactly when the
        // file has a guide.
        level.guide = parsed;
    }
    return level;
}

std::string withFile(std::string_view fileName, const std::string& message) {
    return std::string(fileName) + ": " + message;
}

// Names go out without JSON escaping, which works because the colour names are plain letters. An
// empty pole becomes [], which reads back as a pole without rings.
void writeColourRow(std::ostringstream& out, const std::vector<ColourEnum>& row) {
    out << '[';
    for (std::size_t i = 0; i < row.size(); ++i) {
        out << (i == 0 ? "" : ", ") << '"' << colourName(row[i]) << '"';
    }
    out << ']';
}

} // namespace

// Returns the first fault found, and the order matters: capacity and pole count are settled first,
// and pole numbers are proved in range before they are used as indices. A new test that indexes by
// pole belongs after the range test for that number.
std::optional<std::string> LevelFile::check(const LevelData& level) {
    const auto poleCount = static_cast<int>(level.poles.size());
    if (level.capacity < 1 || level.capacity > kMaxCapacity) {
        return "capacity must be from 1 to " + std::to_string(kMaxCapacity) + ", not " +
               std::to_string(level.capacity);
    }
    if (poleCount < 1 || poleCount > kMaxPoles) {
        return "a level has from 1 to " + std::to_string(kMaxPoles) + " poles, not " + std::to_string(poleCount);
    }
    if (level.colours < 1 || level.colours > poleCount) {
        return "colours must be from 1 to the number of poles (" + std::to_string(poleCount) + "), not " +
               std::to_string(level.colours);
    }
    for (int p = 0; p < poleCount; ++p) {
        const auto rings = static_cast<int>(level.poles[static_cast<std::size_t>(p)].size());
        if (rings > level.capacity) {
            return "pole " + std::to_string(p) + " holds " + plural(rings, "ring") + ", more than its " +
                   plural(level.capacity, "slot");
        }
        // The outer sizes are compared first, so the index on the second line is reached only when
        // hiddenAs has an entry for this pole.
        if (level.hiddenAs.size() != level.poles.size() ||
            level.hiddenAs[static_cast<std::size_t>(p)].size() != static_cast<std::size_t>(rings)) {
            return "hiddenAs of pole " + std::to_string(p) + " does not match its rings";
        }
        for (const ColourEnum colour : level.poles[static_cast<std::size_t>(p)]) {
            // A level built in code can hold any 32-bit number cast to the enum. Such a ring has
            // no name and could not be written to a file and read back.
            if (!colourFromValue(colourValue(colour))) {
                return "pole " + std::to_string(p) + " holds a ring of unknown colour value " +
                       std::to_string(colourValue(colour));
            }
        }
    }
    // Holds for each pole the block that spans it, or -1, to enforce at most one bar per pole.
    // With blocks over poles 0 and 1 and then 1 and 2, the second is refused because pole 1
    // already belongs to block 0. LevelData::blockOf relies on this rule, since it returns the
    // first match.
    std::vector<int> blockOfPole(static_cast<std::size_t>(poleCount), -1);
    for (std::size_t b = 0; b < level.blocks.size(); ++b) {
        const LevelBlock& block = level.blocks[b];
        const std::string what = "block " + std::to_string(b);
        for (const int pole : {block.first, block.second}) {
            if (pole < 0 || pole >= poleCount) {
                return what + " names pole " + std::to_string(pole) + ", but the level has poles 0 to " +
                       std::to_string(poleCount - 1);
            }
        }
        // Must come before the loop that claims the poles. Otherwise a block with the same pole
        // twice would claim it and then be reported as clashing with itself.
        if (block.first == block.second) {
            return what + " spans pole " + std::to_string(block.first) + " twice; a bar lies over two poles";
        }
        for (const int pole : {block.first, block.second}) {
            if (blockOfPole[static_cast<std::size_t>(pole)] >= 0) {
                return what + " spans pole " + std::to_string(pole) + ", which block " +
                       std::to_string(blockOfPole[static_cast<std::size_t>(pole)]) + " already spans";
            }
            blockOfPole[static_cast<std::size_t>(pole)] = static_cast<int>(b);
        }
        if (block.index < 0 || block.index >= level.capacity) {
            return what + " index must be from 0 to " + std::to_string(level.capacity - 1) + ", not " +
                   std::to_string(block.index);
        }
        for (const int pole : {block.first, block.second}) {
            const auto rings = static_cast<int>(level.poles[static_cast<std::size_t>(pole)].size());
            // An index counts from 0, so a bar at index 2 needs at least three rings on each of
            // its poles. A pole with exactly that many has no free ring above the bar.
            if (rings < block.index + 1) {
                return what + ": pole " + std::to_string(pole) + " holds " + plural(rings, "ring") +
                       ", fewer than the " + std::to_string(block.index + 1) + " beneath the bar (index " +
                       std::to_string(block.index) + ")";
            }
        }
    }
    if (level.extraPole < 0 || level.extraPole >= level.capacity) {
        return "extraPole must be from 0 to " + std::to_string(level.capacity - 1) +
               " (below capacity, so the extra pole never completes), not " + std::to_string(level.extraPole);
    }
    if (level.guide) {
        for (const int pole : {level.guide->first, level.guide->second}) {
            if (pole < 0 || pole >= poleCount) {
                return "guide names pole " + std::to_string(pole) + ", but the level has poles 0 to " +
                       std::to_string(poleCount - 1);
            }
        }
        if (level.guide->first == level.guide->second) {
            return "guide needs two different poles";
        }
    }
    return std::nullopt;
}

// Works in two stages, each with its own handlers: the text becomes a JSON tree, then the tree
// becomes a checked level. Exceptions of the Fault and JSON library kinds are turned into an error
// text here, which lets the helpers above throw freely.
LevelFile::Result LevelFile::parse(std::string_view text, std::string_view fileName) {
    Result result;
    json root;
    try {
        // A level nests three deep; far deeper input is refused while it is read, since quoting a
        // value in a fault writes it out recursively.
        root = json::parse(text.begin(), text.end(), [](int depth, json::parse_event_t, json&) {
            // Throwing from the callback ends the parse at once. Returning false would instead
            // drop the value and carry on reading.
            if (depth > kMaxNesting) {
                throw Fault{"nested deeper than " + std::to_string(kMaxNesting) + " levels"};
            }
            return true;
        });
    } catch (const Fault& fault) {
        result.error = withFile(fileName, fault.message);
        return result;
    } catch (const json::parse_error& e) {
        // parse_error derives from json::exception, so this handler has to stand before the
        // general one to be reached and to report the byte position.
        result.error = withFile(fileName, std::string("bad JSON at byte ") + std::to_string(e.byte) + ": " +
                                              std::string(e.what()));
        return result;
    } catch (const json::exception& e) {
        // The parser's other refusals, such as a number too large for a double ("1e400").
        result.error = withFile(fileName, std::string("bad JSON: ") + e.what());
        return result;
    }
    try {
        LevelData level = readLevel(root);
        // The level stays local until check accepts it. Moving it into the result earlier would
        // let a refused level travel alongside its error.
        if (auto fault = check(level)) {
            result.error = withFile(fileName, *fault);
            return result;
        }
        result.level = std::move(level);
    } catch (const Fault& fault) {
        result.error = withFile(fileName, fault.message);
    } catch (const json::exception& e) {
        result.error = withFile(fileName, std::string("unreadable value: ") + e.what());
    }
    return result;
}

LevelFile::Result LevelFile::load(const std::filesystem::path& path) {
    const std::string name = path.string();
    // Binary mode keeps line endings untranslated, so the byte position in a parse error matches
    // the file on disk. An empty file opens normally and is reported by parse as bad JSON.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Result result;
        result.error = withFile(name, "cannot be opened");
        return result;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        Result result;
        result.error = withFile(name, "cannot be read");
        return result;
    }
    return parse(buffer.str(), name);
}

// Builds the text by hand to keep the key order and layout fixed. The extraPole line is always
// written last and has no comma, so the optional hiddenAs and guide parts can each end with one.
// Keep it last, or move the comma handling with it.
std::string LevelFile::write(const LevelData& level) {
    std::ostringstream out;
    out << "{\n";
    out << "  \"capacity\": " << level.capacity << ",\n";
    out << "  \"colours\": " << level.colours << ",\n";
    out << "  \"training\": " << (level.training ? "true" : "false") << ",\n";
    out << "  \"hiddenRings\": " << (level.hiddenRings ? "true" : "false") << ",\n";
    out << "  \"poles\": [";
    for (std::size_t p = 0; p < level.poles.size(); ++p) {
        out << (p == 0 ? "\n    " : ",\n    ");
        writeColourRow(out, level.poles[p]);
    }
    out << "\n  ],\n";

    bool customHidden = false;
    for (std::size_t p = 0; p < level.poles.size() && p < level.hiddenAs.size(); ++p) {
        for (std::size_t r = 0; r < level.hiddenAs[p].size(); ++r) {
            // startsHidden is false for top rings and for levels without hidden rings, so their
            // entries do not cause the list to be written.
            if (level.startsHidden(static_cast<int>(p), static_cast<int>(r)) &&
                level.hiddenAs[p][r] != ColourEnum::black) {
                customHidden = true;
            }
        }
    }
    if (customHidden) {
        out << "  \"hiddenAs\": [";
        for (std::size_t p = 0; p < level.poles.size(); ++p) {
            out << (p == 0 ? "\n    [" : ",\n    [");
            const std::size_t rings = level.poles[p].size();
            for (std::size_t r = 0; r < rings; ++r) {
                out << (r == 0 ? "" : ", ");
                // Rings that do not start hidden are written as null, which keeps the later
                // entries at their ring index and reads back as black. The size tests let a level
                // with a short hiddenAs be written without reading past its end.
                if (level.startsHidden(static_cast<int>(p), static_cast<int>(r)) && p < level.hiddenAs.size() &&
                    r < level.hiddenAs[p].size()) {
                    out << '"' << colourName(level.hiddenAs[p][r]) << '"';
                } else {
                    out << "null";
                }
            }
            out << ']';
        }
        out << "\n  ],\n";
    }

    out << "  \"blocks\": [";
    for (std::size_t b = 0; b < level.blocks.size(); ++b) {
        const LevelBlock& block = level.blocks[b];
        out << (b == 0 ? "" : ", ") << "{\"first\": " << block.first << ", \"second\": " << block.second
            << ", \"index\": " << block.index << '}';
    }
    out << "],\n";
    if (level.guide) {
        out << "  \"guide\": {\"first\": " << level.guide->first << ", \"second\": " << level.guide->second
            << "},\n";
    }
    out << "  \"extraPole\": " << level.extraPole << "\n";
    out << "}\n";
    return out.str();
}

LevelFile::Listing LevelFile::list(const std::filesystem::path& directory) {
    Listing listing;
    std::error_code ec;
    // The error code overload reports a missing or unreadable folder through ec instead of
    // throwing, and the caller gets an error with an empty file list.
    std::filesystem::directory_iterator it(directory, ec);
    if (ec) {
        listing.error = directory.string() + ": cannot be listed (" + ec.message() + ")";
        return listing;
    }
    for (const auto& entry : it) {
        std::error_code typeError;
        // An entry whose type cannot be determined counts as not regular and is skipped. The
        // extension test is case-sensitive, so "a.JSON" is left out.
        if (entry.is_regular_file(typeError) && entry.path().extension() == ".json") {
            listing.files.push_back(entry.path());
        }
    }
    // Directory iteration has no defined order. Names compare as text, so "level-10.json" sorts
    // before "level-2.json"; numbers need leading zeros to keep the level order.
    std::sort(listing.files.begin(), listing.files.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
    return listing;
}

} // namespace pirrowick
