/*
 * Feeds level texts to the parser and checks that a text gives either a complete level or one
 * error that begins with the name passed in, never both. That name is only a label for messages;
 * parse works on the text alone. Further tests write a level and read it back, list a folder, and
 * damage valid texts at random to see that whatever is still accepted also passes the checks and
 * can be played and solved.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "puzzle/rules/BoardState.hpp"
#include "puzzle/rules/LevelFile.hpp"
#include "puzzle/rules/Solver.hpp"

using namespace pirrowick;

namespace {

// Also serves as a source text for the mutation test at the end, so a change here alters the
// damaged texts tried there. It leaves out the guide key, and hiddenAs covers only the first pole,
// which lets the reading test see how gaps are filled.
constexpr const char* kExample = R"({
  "capacity": 4,
  "colours": 3,
  "training": false,
  "hiddenRings": false,
  "poles": [["Red", "Blue", "Blue", "Blue"], ["Blue"], []],
  "hiddenAs": [["black", "black", "black", null]],
  "blocks": [{"first": 0, "second": 1, "index": 0}],
  "extraPole": 3
})";

} // namespace

TEST(ColourEnum, NamesAndValuesAreFixed) {
    // Must hold kColourCount entries in the order of their values, since the loop below uses its
    // counter both as index and as expected value. With fewer entries it would read past the end
    // of the array.
    const std::pair<ColourEnum, const char*> expected[] = {
        {ColourEnum::Red, "Red"},         {ColourEnum::Green, "Green"},   {ColourEnum::Blue, "Blue"},
        {ColourEnum::Yellow, "Yellow"},   {ColourEnum::Pink, "Pink"},     {ColourEnum::black, "black"},
        {ColourEnum::Violet, "Violet"},   {ColourEnum::SkyBlue, "SkyBlue"}, {ColourEnum::Gold, "Gold"},
        {ColourEnum::Purple, "Purple"},   {ColourEnum::DarkGreen, "DarkGreen"}, {ColourEnum::Silver, "Silver"}};
    for (int i = 0; i < kColourCount; ++i) {
        const auto [colour, name] = expected[i];
        EXPECT_EQ(colourValue(colour), i);
        EXPECT_EQ(colourName(colour), name);
        EXPECT_EQ(colourFromName(name), colour);
        EXPECT_EQ(colourFromValue(i), colour);
        EXPECT_EQ(kAllColours[static_cast<std::size_t>(i)], colour);
    }
    // Names are matched by exact case: Red has a capital and black has none, so neither of these
    // spellings is found.
    EXPECT_FALSE(colourFromName("red"));
    EXPECT_FALSE(colourFromName("Black"));
    // Values run from 0 to 11, so 12 is the first one past the end.
    EXPECT_FALSE(colourFromValue(12));
    EXPECT_FALSE(colourFromValue(-1));
}

TEST(LevelFile, ReadsEveryKeyOfALevel) {
    const auto result = LevelFile::parse(kExample, "example.json");
    // Has to be a fatal check, because the next line dereferences a level that is absent when
    // parsing failed.
    ASSERT_FALSE(result.error) << *result.error;
    const LevelData& level = *result.level;
    EXPECT_EQ(level.capacity, 4);
    EXPECT_EQ(level.colours, 3);
    EXPECT_FALSE(level.training);
    EXPECT_FALSE(level.hiddenRings);
    ASSERT_EQ(level.poles.size(), 3u);
    EXPECT_EQ(level.poles[0], (std::vector<ColourEnum>{ColourEnum::Red, ColourEnum::Blue, ColourEnum::Blue,
                                                        ColourEnum::Blue}));
    EXPECT_EQ(level.poles[1], std::vector<ColourEnum>{ColourEnum::Blue});
    EXPECT_TRUE(level.poles[2].empty());
    // hiddenAs always has the poles' shape; absent entries are black.
    ASSERT_EQ(level.hiddenAs.size(), 3u);
    EXPECT_EQ(level.hiddenAs[0].size(), 4u);
    // The text has no hiddenAs entry for pole 1, so its one ring gets the default look.
    EXPECT_EQ(level.hiddenAs[1], std::vector<ColourEnum>{ColourEnum::black});
    EXPECT_EQ(level.blocks, (std::vector<LevelBlock>{{0, 1, 0}}));
    EXPECT_EQ(level.extraPole, 3);
    EXPECT_FALSE(level.guide);
    // Four rings on pole 0, one on pole 1 and none on pole 2.
    EXPECT_EQ(level.ringCount(), 5);
    // Gives the position in blocks of the bar that spans the pole, or -1 for a pole without one.
    // The bar in the example spans poles 0 and 1.
    EXPECT_EQ(level.blockOf(1), 0);
    EXPECT_EQ(level.blockOf(2), -1);
}

// Capacity, colours and poles are enough for a valid level; the other keys may be left out.
TEST(LevelFile, OptionalKeysTakeTheirDefaults) {
    const auto result = LevelFile::parse(R"({"capacity": 3, "colours": 1, "poles": [["Gold"], ["Gold", "Gold"]]})",
                                         "min.json");
    ASSERT_FALSE(result.error) << *result.error;
    EXPECT_FALSE(result.level->training);
    EXPECT_FALSE(result.level->hiddenRings);
    EXPECT_TRUE(result.level->blocks.empty());
    EXPECT_EQ(result.level->extraPole, 0);
}

TEST(LevelFile, StartsHiddenEveryRingButTheTopOne) {
    const auto result = LevelFile::parse(
        R"({"capacity": 4, "colours": 2, "hiddenRings": true, "poles": [["Red", "Blue", "Red"], ["Blue"], []],
            "hiddenAs": [["Gold", null]]})",
        "hidden.json");
    ASSERT_FALSE(result.error) << *result.error;
    const LevelData& level = *result.level;
    EXPECT_TRUE(level.startsHidden(0, 0));
    EXPECT_TRUE(level.startsHidden(0, 1));
    EXPECT_FALSE(level.startsHidden(0, 2));
    // The only ring on pole 1 is also its top ring, so it starts visible even with hiddenRings on.
    EXPECT_FALSE(level.startsHidden(1, 0));
    // The text gives two entries for three rings: Gold is kept, the null becomes black, and the
    // missing third entry is filled with black.
    EXPECT_EQ(level.hiddenAs[0], (std::vector<ColourEnum>{ColourEnum::Gold, ColourEnum::black, ColourEnum::black}));
}

// One refused text and the part of the message that proves it was refused for the right reason.
struct BadLevel {
    // Becomes the last part of the test's name, so gtest needs it to be unique in the list and
    // free of spaces and punctuation.
    const char* name;
    const char* json;
    const char* fault; // must appear in the error
};

// Adds nothing to the gtest base class; it ties the test body to the list of cases below.
class LevelFileRefuses : public testing::TestWithParam<BadLevel> {};

TEST_P(LevelFileRefuses, NamesTheFileAndTheFault) {
    const BadLevel& bad = GetParam();
    const auto result = LevelFile::parse(bad.json, "levels/bad.json");
    ASSERT_TRUE(result.error) << "accepted: " << bad.json;
    EXPECT_FALSE(result.level);
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the message begins with the file name.
    EXPECT_EQ(result.error->rfind("levels/bad.json: ", 0), 0u) << *result.error;
    // Only a fragment is looked for, so the wording around it may change without breaking the
    // case.
    EXPECT_NE(result.error->find(bad.fault), std::string::npos) << *result.error;
}

// A refusal carries a single message, so a new row should hold one fault only, or the message may
// be about another one. Limits in the messages follow from the text: with capacity 4 a bar's index
// runs from 0 to 3, and so does extraPole. A bar at index 1 has two rings beneath it on both
// poles, which is why a pole with one ring is refused. The lambda at the end turns the row's name
// into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelFileRefuses,
    testing::Values(
        BadLevel{"BadJson", R"({"capacity": 4, )", "bad JSON at byte"},
        BadLevel{"NumberTooLargeForJson", R"({"capacity": 4, "colours": 1, "poles": [[]], "extraPole": 1e400})",
                 "bad JSON: "},
        BadLevel{"NotAnObject", R"([1, 2])", "one JSON object"},
        BadLevel{"UnknownKey", R"({"capacity": 4, "colours": 1, "poles": [[]], "hiddenrings": true})",
                 "unknown key \"hiddenrings\""},
        BadLevel{"MissingPoles", R"({"capacity": 4, "colours": 1})", "missing key \"poles\""},
        BadLevel{"UnknownColour", R"({"capacity": 4, "colours": 1, "poles": [["Red", "red"]]})",
                 "pole 0 ring 1: unknown colour \"red\""},
        BadLevel{"ColourNotText", R"({"capacity": 4, "colours": 1, "poles": [[5]]})",
                 "pole 0 ring 0 must be a colour name"},
        BadLevel{"TooManyRings", R"({"capacity": 2, "colours": 1, "poles": [["Red"], ["Red", "Red", "Red"]]})",
                 "pole 1 holds 3 rings, more than its 2 slots"},
        BadLevel{"CapacityZero", R"({"capacity": 0, "colours": 1, "poles": [[]]})", "capacity must be from 1"},
        BadLevel{"CapacityNotWhole", R"({"capacity": 4.5, "colours": 1, "poles": [[]]})",
                 "capacity must be a whole number"},
        BadLevel{"ColoursZero", R"({"capacity": 4, "colours": 0, "poles": [[]]})", "colours must be from 1"},
        BadLevel{"MoreColoursThanPoles", R"({"capacity": 4, "colours": 3, "poles": [[], []]})",
                 "colours must be from 1 to the number of poles (2)"},
        BadLevel{"NoPoles", R"({"capacity": 4, "colours": 1, "poles": []})", "from 1 to 24 poles"},
        BadLevel{"TrainingNotBool", R"({"capacity": 4, "colours": 1, "poles": [[]], "training": 1})",
                 "training must be true or false"},
        BadLevel{"BlockMissingPole",
                 R"({"capacity": 4, "colours": 1, "poles": [["Red"], ["Red"]],
                     "blocks": [{"first": 0, "second": 5, "index": 0}]})",
                 "block 0 names pole 5"},
        BadLevel{"BlockSamePole",
                 R"({"capacity": 4, "colours": 1, "poles": [["Red"], ["Red"]],
                     "blocks": [{"first": 1, "second": 1, "index": 0}]})",
                 "spans pole 1 twice"},
        BadLevel{"BlockOverlap",
                 R"({"capacity": 4, "colours": 1, "poles": [["Red"], ["Red"], ["Red"]],
                     "blocks": [{"first": 0, "second": 1, "index": 0}, {"first": 1, "second": 2, "index": 0}]})",
                 "block 1 spans pole 1, which block 0 already spans"},
        BadLevel{"BlockAboveRings",
                 R"({"capacity": 4, "colours": 1, "poles": [["Red", "Red"], ["Red"]],
                     "blocks": [{"first": 0, "second": 1, "index": 1}]})",
                 "pole 1 holds 1 ring, fewer than the 2 beneath the bar"},
        BadLevel{"BlockNegativeIndex",
                 R"({"capacity": 4, "colours": 1, "poles": [["Red"], ["Red"]],
                     "blocks": [{"first": 0, "second": 1, "index": -1}]})",
                 "block 0 index must be from 0 to 3"},
        BadLevel{"BlockUnknownKey",
                 R"({"capacity": 4, "colours": 1, "poles": [["Red"], ["Red"]],
                     "blocks": [{"first": 0, "second": 1, "index": 0, "height": 2}]})",
                 "block 0: unknown key \"height\""},
        BadLevel{"HiddenAsTooLong",
                 R"({"capacity": 4, "colours": 1, "poles": [["Red"]], "hiddenAs": [["black", "black"]]})",
                 "hiddenAs of pole 0 has 2 entries but the pole holds 1 ring"},
        BadLevel{"HiddenAsUnknownColour",
                 R"({"capacity": 4, "colours": 1, "poles": [["Red", "Red"]], "hiddenAs": [["Grey", null]]})",
                 "hiddenAs of pole 0 ring 0: unknown colour \"Grey\""},
        BadLevel{"ExtraPoleAtCapacity", R"({"capacity": 4, "colours": 1, "poles": [[]], "extraPole": 4})",
                 "extraPole must be from 0 to 3"},
        BadLevel{"GuideMissingPole",
                 R"({"capacity": 4, "colours": 1, "poles": [[], []], "guide": {"first": 0, "second": 2}})",
                 "guide names pole 2"}),
    [](const testing::TestParamInfo<BadLevel>& info) { return std::string(info.param.name); });

// Both very deep texts are needed: one is nested from its first byte, the other only inside the
// poles of an otherwise ordinary object.
TEST(LevelFile, RefusesDeepNestingWithoutExhaustingTheStack) {
    // Quoting a refused value writes it out recursively: a deeply nested file must be refused first.
    for (const std::string& json :
         {std::string(200000, '[') + std::string(200000, ']'),
          R"({"capacity": 4, "colours": 1, "poles": )" + std::string(200000, '[') + std::string(200000, ']') + "}"}) {
        const auto result = LevelFile::parse(json, "levels/deep.json");
        ASSERT_TRUE(result.error);
        // The whole message is compared here, which shows that none of the refused value is quoted
        // in it.
        EXPECT_EQ(*result.error, "levels/deep.json: nested deeper than 32 levels");
    }
    // This nesting is well below the limit of 32, so the text gets as far as the colour check and
    // is refused there, because an array stands where a ring's name belongs.
    const std::string nested = R"({"capacity": 4, "colours": 1, "poles": [[[[[[[["Red"]]]]]]]]})";
    const auto result = LevelFile::parse(nested, "levels/nested.json");
    ASSERT_TRUE(result.error);
    EXPECT_NE(result.error->find("pole 0 ring 0 must be a colour name"), std::string::npos) << *result.error;
}

TEST(LevelFile, WrittenTextReadsBackTheSameLevel) {
    LevelData level;
    level.capacity = 4;
    level.colours = 2;
    level.training = true;
    level.hiddenRings = true;
    // Four Reds and four Silvers, enough to fill one pole of capacity 4 for both colours.
    level.poles = {{ColourEnum::Red, ColourEnum::Silver, ColourEnum::Red},
                   {ColourEnum::Silver, ColourEnum::Red, ColourEnum::Silver, ColourEnum::Red},
                   {ColourEnum::Silver},
                   {}};
    // Given in full, in the shape of the poles, because parse returns it that way and the level
    // read back must compare equal.
    level.hiddenAs = {{ColourEnum::black, ColourEnum::Gold, ColourEnum::black},
                      {ColourEnum::black, ColourEnum::black, ColourEnum::black, ColourEnum::black},
                      {ColourEnum::black},
                      {}};
    // Index 1 needs two rings beneath the bar on both poles; pole 0 has three and pole 1 has four.
    level.blocks = {{0, 1, 1}};
    level.extraPole = 2;
    level.guide = LevelGuide{0, 3};
    // check returns the fault it finds, so an empty result means the level is valid. Without this
    // a mistake in the level above would look like a fault in write or parse.
    ASSERT_FALSE(LevelFile::check(level));

    const std::string text = LevelFile::write(level);
    const auto back = LevelFile::parse(text, "written.json");
    ASSERT_FALSE(back.error) << *back.error << "\n" << text;
    EXPECT_EQ(*back.level, level);
    // Writing the level that was read back must give the same text to the byte, so loading and
    // saving a file does not alter it.
    EXPECT_EQ(LevelFile::write(*back.level), text);
    EXPECT_NE(text.find("\"hiddenAs\""), std::string::npos);

    // Default hidden looks are not written.
    level.hiddenAs[0][1] = ColourEnum::black;
    EXPECT_EQ(LevelFile::write(level).find("\"hiddenAs\""), std::string::npos);
}

TEST(LevelFile, LoadNamesAMissingFile) {
    {
        // For a file that cannot be opened, load puts the path in front of the message, just as
        // parse does with its name.
        const auto result = LevelFile::load("/nonexistent/level-404.json");
        ASSERT_TRUE(result.error);
        EXPECT_EQ(*result.error, "/nonexistent/level-404.json: cannot be opened");
    }
}

TEST(LevelFile, ListsJsonFilesInNameOrder) {
    // The process number keeps test runs at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("pirrowick-levels-list-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // A directory whose name ends in .json must not be listed as a level. This call also creates
    // the parent folder that the files below go into.
    std::filesystem::create_directories(dir / "sub.json");
    // Created out of order, so the sorted result cannot come from the order of creation; notes.txt
    // must be passed over.
    for (const char* name : {"level-010.json", "level-002.json", "notes.txt", "level-001.json"}) {
        // The unnamed stream is destroyed at the end of the statement, which closes the file
        // before the folder is listed.
        std::ofstream(dir / name) << "{}";
    }
    const auto listing = LevelFile::list(dir);
    ASSERT_FALSE(listing.error);
    std::vector<std::string> names;
    for (const auto& file : listing.files) {
        names.push_back(file.filename().string());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"level-001.json", "level-002.json", "level-010.json"}));
    std::filesystem::remove_all(dir);

    // The folder has just been removed. A missing folder is an error, not an empty list.
    EXPECT_TRUE(LevelFile::list(dir).error);
}

TEST(LevelFile, MutatedFilesAreReadOrRefusedWholeNeverHalfRead) {
    // Byte-level damage to real level texts: every result is either a refusal naming the file or a
    // level that passes the checks (and that the rules and the solver can take).
    const std::string sources[] = {
        kExample,
        R"({"capacity": 4, "colours": 2, "hiddenRings": true, "poles": [["Red", "Blue", "Red", "Blue"],
            ["Blue", "Red", "Blue", "Red"], [], []], "hiddenAs": [["Gold", null]],
            "blocks": [{"first": 0, "second": 1, "index": 1}], "guide": {"first": 0, "second": 2}, "extraPole": 2})"};
    // Mostly characters that carry meaning in JSON, plus a zero byte and a byte that never occurs
    // in valid UTF-8. They are single bytes, so sizeof gives their number.
    const char replacements[] = {'0', '9', '-', '"', ',', '[', ']', '{', '}', ' ', 'e', '.', '\0', '\xff'};
    // A fixed start makes the edits the same on every run, so a failing text can be produced
    // again.
    std::uint32_t state = 12345;
    // A linear congruential generator that relies on unsigned 32-bit wrap-around. The low bits of
    // such a sequence repeat after very few steps, the lowest one simply alternating, so eight of
    // them are dropped before the value is used with a remainder.
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    int accepted = 0;
    for (const std::string& source : sources) {
        for (int round = 0; round < 400; ++round) {
            std::string text = source;
            const int edits = 1 + static_cast<int>(next() % 3);
            for (int e = 0; e < edits; ++e) {
                // The text cannot become empty here, which would mean a division by zero: at most
                // three edits remove at most four bytes each, far fewer than either source holds.
                const std::size_t at = next() % text.size();
                switch (next() % 3) {
                case 0:
                    text[at] = replacements[next() % sizeof(replacements)];
                    break;
                case 1:
                    // Removes one to four bytes; near the end of the text erase stops at the last
                    // byte.
                    text.erase(at, 1 + next() % 4);
                    break;
                default:
                    text.insert(at, 1, replacements[next() % sizeof(replacements)]);
                    break;
                }
            }
            const auto result = LevelFile::parse(text, "m.json");
            // Exactly one of the two must be set: both or neither would be a half-read file.
            ASSERT_NE(result.level.has_value(), result.error.has_value());
            if (result.error) {
                EXPECT_EQ(result.error->rfind("m.json: ", 0), 0u);
                continue;
            }
            ++accepted;
            EXPECT_FALSE(LevelFile::check(*result.level)) << text;
            BoardState board(*result.level);
            EXPECT_EQ(board.poleCount(), static_cast<int>(result.level->poles.size()));
            SolverOptions small;
            // Keeps the search short for damaged levels that are still valid. Running into the
            // limit is no failure, as only a Solved result is looked at further.
            small.maxStates = 2000;
            const SolveResult solved = Solver::solve(*result.level, small);
            if (solved.status == SolveStatus::Solved) {
                for (const Move& move : solved.moves) {
                    // A drop in a solution must move at least one ring when replayed from the
                    // start; one that moves nothing would mean the solver and the board follow
                    // different rules.
                    ASSERT_GT(board.apply(move).moved, 0);
                }
                EXPECT_TRUE(board.won());
            }
        }
    }
    // Were every damaged text refused, the checks after the continue would not have run at all and
    // the test would prove little.
    EXPECT_GT(accepted, 0);
}
