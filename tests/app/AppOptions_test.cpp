/*
 * Pins down which command lines the app accepts and which addresses may be opened outside it.
 * AppOptions::parse hands back options together with an optional error, so the tests check the
 * error before they trust the options. Refused command lines are rows of one table, run through a
 * single parameterised test, so a new rule needs just a new row.
 */
#include "AddressOpener.hpp"
#include "AppOptions.hpp"

#include <gtest/gtest.h>

namespace pirrowick::app {
namespace {

std::vector<std::string> words(std::initializer_list<const char*> list) {
    return {list.begin(), list.end()};
}

TEST(AppOptionsTest, WindowDefaultsAndSnapshotOptionsAreRead) {
    const auto plain = AppOptions::parse({});
    ASSERT_FALSE(plain.error);
    EXPECT_EQ(plain.options.width, 1280);
    EXPECT_EQ(plain.options.height, 720);
    EXPECT_FALSE(plain.options.snapshotPath);
    EXPECT_FALSE(plain.options.quitAfterFrames);

    const auto quit = AppOptions::parse(words({"--quit-after-frames", "240", "--width", "800"}));
    // The message after << is evaluated only when the assertion fails, so the empty error is not
    // dereferenced on success.
    ASSERT_FALSE(quit.error) << *quit.error;
    EXPECT_EQ(quit.options.quitAfterFrames, 240);
    EXPECT_EQ(quit.options.width, 800);

    // Zero frames is a valid request, while -1 is refused in the table below; levels start at 1,
    // as 0 is refused there.
    const auto snap = AppOptions::parse(
        words({"--snapshot", "out.png", "--frames", "0", "--level", "3", "--script", "taps.txt"}));
    ASSERT_FALSE(snap.error) << *snap.error;
    EXPECT_EQ(snap.options.snapshotPath, "out.png");
    EXPECT_EQ(snap.options.frames, 0);
    EXPECT_EQ(snap.options.level, 3);
    EXPECT_EQ(snap.options.scriptPath, "taps.txt");
}

struct BadCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::vector<std::string> args;
    // A fragment of the expected message, enough to tell which rule refused the line.
    const char* errorPart;
};

class AppOptionsBadTest : public testing::TestWithParam<BadCase> {};

TEST_P(AppOptionsBadTest, IsRefusedWithAReason) {
    const auto parsed = AppOptions::parse(GetParam().args);
    ASSERT_TRUE(parsed.error);
    EXPECT_NE(parsed.error->find(GetParam().errorPart), std::string::npos) << *parsed.error;
}

// Rows are complete apart from one mistake: levelZero brings --snapshot and --frames, or the rule
// that ties --level to --snapshot could refuse it first.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppOptionsBadTest,
    testing::Values(BadCase{"unknown", {"--fullscreen"}, "unknown option '--fullscreen'"},
                    BadCase{"missingValue", {"--snapshot"}, "needs a value"},
                    BadCase{"framesNotANumber", {"--snapshot", "a.png", "--frames", "ten"}, "not 'ten'"},
                    BadCase{"framesNegative", {"--snapshot", "a.png", "--frames", "-1"}, "--frames"},
                    BadCase{"levelZero", {"--snapshot", "a.png", "--frames", "1", "--level", "0"}, "--level"},
                    BadCase{"widthTrailing", {"--width", "12px"}, "not '12px'"},
                    BadCase{"widthHuge", {"--width", "100000"}, "--width"},
                    BadCase{"snapshotWithoutFrames", {"--snapshot", "a.png"}, "needs --frames"},
                    BadCase{"levelWithoutSnapshot", {"--level", "2"}, "only with --snapshot"},
                    BadCase{"softwareAndGpu", {"--software", "--gpu"}, "cannot both"},
                    BadCase{"quitWithSnapshot", {"--snapshot", "a.png", "--frames", "2", "--quit-after-frames", "2"},
                            "--quit-after-frames"},
                    BadCase{"emptyScript", {"--snapshot", "a.png", "--frames", "1", "--script", ""}, "file name"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(AddressOpenerTest, OnlyWebAndMailAddressesLeaveTheGame) {
    EXPECT_TRUE(AddressOpener::allowed("https://example.org/help"));
    EXPECT_TRUE(AddressOpener::allowed("HTTP://example.org"));
    EXPECT_TRUE(AddressOpener::allowed("mailto:help@example.org"));
    EXPECT_FALSE(AddressOpener::allowed("market://details?id=com.pirrowick.game"));
    EXPECT_FALSE(AddressOpener::allowed("file:///etc/passwd"));
    EXPECT_FALSE(AddressOpener::allowed("javascript:alert(1)"));
    EXPECT_FALSE(AddressOpener::allowed("https://"));
    EXPECT_FALSE(AddressOpener::allowed("https://example.org/\n--new-window"));
    EXPECT_FALSE(AddressOpener::allowed(""));
}

} // namespace
} // namespace pirrowick::app
