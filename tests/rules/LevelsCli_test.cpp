/*
 * Calls the level tool's entry function directly, with a list of arguments and two string streams
 * in place of the terminal, and checks the status and the text it leaves behind. Status 0 means
 * success, 1 that a level or folder failed, and 2 that the arguments were wrong. Results go to the
 * first stream and complaints or progress to the second, so the output can be compared whole.
 * Tests that need files write them to a folder of their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "LevelsCli.hpp"

using namespace pirrowick;

namespace {

struct CliRun {
    // Starts at a value that none of the tests expect, so a status that was not filled in cannot
    // pass for success.
    int status = -1;
    std::string out;
    std::string err;
};

// The arguments begin with the command itself; the program's name is not among them.
CliRun run(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    CliRun result;
    result.status = runLevelsCli(args, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

class LevelsCliTest : public testing::Test {
protected:
    void SetUp() override {
        // The process number and the test's name together keep tests apart when several run at
        // once.
        m_dir = std::filesystem::temp_directory_path() /
                ("pirrowick-levels-cli-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left, since validate reads the whole folder and
        // a stray level would change its counts.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Replaces a file of the same name and returns the full path, ready to be passed as an
    // argument. The file is closed before the path is returned.
    std::string write(const std::string& name, const std::string& text) {
        const auto path = m_dir / name;
        std::ofstream(path) << text;
        return path.string();
    }

    std::filesystem::path m_dir;
};

// Four Reds at capacity 4: the guide's drop 0 to 1 gathers them on one pole and wins at once.
constexpr const char* kGuide = R"({"capacity": 4, "colours": 1, "training": true,
  "poles": [["Red", "Red"], ["Red", "Red"]], "guide": {"first": 0, "second": 1}})";
constexpr const char* kTwoColours = R"({"capacity": 2, "colours": 2, "poles": [["Red", "Blue"], ["Blue", "Red"], []]})";

} // namespace

TEST_F(LevelsCliTest, ValidatePrintsOneLinePerLevel) {
    write("level-001.json", kGuide);
    write("level-002.json", kTwoColours);
    const CliRun result = run({"validate", m_dir.string()});
    EXPECT_EQ(result.status, 0) << result.err;
    // The whole output is compared, so the order of the files, the format of a line and the
    // closing count are all fixed here.
    EXPECT_EQ(result.out,
              "level-001.json colours 1 rings 4 moves 1 states 1\n"
              "level-002.json colours 2 rings 4 moves 3 states 3\n"
              "2 levels valid\n");
}

TEST_F(LevelsCliTest, ValidateNamesEveryBadLevelAndFails) {
    write("level-001.json", kGuide);
    // Both poles are full and there is no third one, so no drop is possible and the starting
    // position is the only state explored.
    write("level-002.json", R"({"capacity": 2, "colours": 2, "poles": [["Red", "Blue"], ["Blue", "Red"]]})");
    write("level-003.json", R"({"capacity": 2, "colours": 1, "poles": [["Red", "Mauve"]]})");
    write("level-004.json", "{");
    const CliRun result = run({"validate", m_dir.string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("level-001.json colours 1"), std::string::npos);
    EXPECT_NE(result.err.find("level-002.json: unsolvable: no sequence of drops wins (1 states explored"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("level-003.json: pole 0 ring 1: unknown colour \"Mauve\""), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("level-004.json: bad JSON"), std::string::npos) << result.err;
    // A bad level does not stop the run: the three faults are reported one by one and then counted
    // against all four files.
    EXPECT_NE(result.err.find("3 of 4 levels failed"), std::string::npos);
}

TEST_F(LevelsCliTest, AGuideLevelMustBeWonByTheGuidesDrop) {
    // Drawn the other way round, the guide would leave the player no winning tap.
    const std::string file = write("level-001.json", R"({"capacity": 4, "colours": 1, "training": true,
        "poles": [["Red", "Red"], ["Red", "Red"]], "guide": {"first": 1, "second": 0}})");
    // Either direction would win on this even board, yet the drop printed is the guide's, 1 to 0.
    EXPECT_EQ(run({"solve", file}).out, "1->0\nmoves 1\n");
    EXPECT_EQ(run({"validate", m_dir.string()}).status, 0);

    // Overwrites the first level, so the folder still holds a single file. The guide's drop now
    // gathers only three of the four Reds, and a second drop would be needed to win.
    write("level-001.json", R"({"capacity": 4, "colours": 1, "training": true,
        "poles": [["Red"], ["Red", "Red"], ["Red"]], "guide": {"first": 0, "second": 1}})");
    const CliRun result = run({"validate", m_dir.string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("level-001.json: the guide's drop 0->1 does not win the level"), std::string::npos)
        << result.err;
}

TEST_F(LevelsCliTest, ValidateRefusesAnEmptyOrMissingFolder) {
    // A folder without levels counts as a failure, so a wrong path cannot pass as a valid set.
    EXPECT_EQ(run({"validate", m_dir.string()}).status, 1);
    const CliRun missing = run({"validate", (m_dir / "nope").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot be listed"), std::string::npos);
}

TEST_F(LevelsCliTest, SolvePrintsDropsThenTheirCount) {
    const std::string file = write("two.json", kTwoColours);
    const CliRun result = run({"solve", file});
    EXPECT_EQ(result.status, 0) << result.err;
    // Blue goes to the empty pole, Red joins the Red on pole 0, and the second Blue follows the
    // first to pole 2.
    EXPECT_EQ(result.out, "0->2\n1->0\n1->2\nmoves 3\n");

    const CliRun taps = run({"solve", file, "--taps"});
    // A drop takes two taps, first the source and then the target, so three drops give six taps,
    // spaced 2 apart unless --interval says otherwise.
    EXPECT_EQ(taps.out, "2.000 tap 0\n4.000 tap 2\n6.000 tap 1\n8.000 tap 0\n10.000 tap 1\n12.000 tap 2\n");
    const CliRun fast = run({"solve", file, "--taps", "--interval", "0.5"});
    // A line such as "0.500 tap 0" has 12 characters with its line end, so 24 cover the first two
    // taps.
    EXPECT_EQ(fast.out.substr(0, 24), "0.500 tap 0\n1.000 tap 2\n");

    const CliRun unsolvable =
        run({"solve", write("stuck.json", R"({"capacity": 1, "colours": 1, "poles": [["Red"]]})")});
    EXPECT_EQ(unsolvable.status, 1);
    EXPECT_EQ(unsolvable.out, "");
    EXPECT_NE(unsolvable.err.find("unsolvable"), std::string::npos);
}

TEST_F(LevelsCliTest, GenerateIsRepeatableAndWritesOnlySolvableLevels) {
    const std::vector<std::string> args = {"generate", "--seed", "3", "--colours", "6", "--capacity", "4",
                                           "--empty", "2"};
    const CliRun first = run(args);
    const CliRun second = run(args);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    // The note on the attempt goes to the error stream, which leaves the output as pure level
    // text.
    EXPECT_NE(first.err.find("solvable in "), std::string::npos);

    std::vector<std::string> toFile = args;
    toFile.insert(toFile.end(), {"--out", (m_dir / "g.json").string()});
    ASSERT_EQ(run(toFile).status, 0);
    std::ifstream in(m_dir / "g.json");
    std::stringstream text;
    text << in.rdbuf();
    // With --out the file receives exactly the text that is otherwise printed.
    EXPECT_EQ(text.str(), first.out);
    EXPECT_EQ(run({"validate", m_dir.string()}).status, 0);

    std::vector<std::string> other = args;
    // Index 2 is the value after --seed; another seed must give another level.
    other[2] = "4";
    EXPECT_NE(run(other).out, first.out);
}

TEST_F(LevelsCliTest, RefusesBadUsage) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"solve"},
        {"validate", "a", "b"},
        {"generate", "--colours", "4", "--capacity", "4", "--empty", "2"},              // no seed
        {"generate", "--seed", "x1", "--colours", "4", "--capacity", "4", "--empty", "2"},
        {"generate", "--seed", "1", "--colours", "13", "--capacity", "4", "--empty", "2"},
        {"generate", "--seed", "1", "--colours", "4", "--capacity", "4", "--empty", "2", "--bogus"},
        {"solve", "f.json", "--interval", "-1"},
        {"solve", "f.json", "--max-states"},
    };
    // A refused command line gives status 2 and the usage text, which sets it apart from a level
    // that fails with status 1.
    for (const auto& args : cases) {
        const CliRun result = run(args);
        // The first case has no arguments at all, so args[0] may be read only when the list is not
        // empty.
        EXPECT_EQ(result.status, 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_NE(result.err.find("usage: pirrowick-levels"), std::string::npos);
    }
}
