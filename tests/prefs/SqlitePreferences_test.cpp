/*
 * Covers what only the file-backed store promises: values outlive the object, damaged files are
 * kept under another name, and a store without a usable file still works from memory. Each test
 * opens a store in its own TempDir, and most then open a second one on the same path or read the
 * raw bytes to see what reached the disk. LogCapture collects the error lines, so a test can check
 * that a damaged file is reported once.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "TempDir.hpp"
#include "platform/Log.hpp"
#include "platform/prefs/SqlitePreferences.hpp"

using pirrowick::engine::LogCapture;
using pirrowick::engine::LogLevel;
using pirrowick::engine::SqlitePreferences;

namespace {

std::string readFile(const std::filesystem::path& p) {
    // Binary mode keeps the bytes exact for the comparisons below. A file that cannot be opened
    // reads as an empty string, so a missing file fails those comparisons instead of throwing.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs `body` in a child process that is then killed without any clean-up, like a crash.
void inCrashingChild(const std::function<void()>& body) {
    // The child gets a copy of the test's memory, so a failed expectation inside `body` would be
    // lost with it. Bodies should only write to disk and leave the checking to the parent.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        body();
        // SIGKILL cannot be caught, so no exit handlers or static destructors run in the child.
        // The parent checks for this very signal below, which tells the intended kill from an
        // earlier crash or a normal exit.
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
}

TEST(SqlitePreferencesTest, ValuesSurviveReopening) {
    TempDir dir;
    // Neither folder exists yet, so opening the store has to create both.
    const auto file = dir.path() / "nested" / "folder" / "preferences.db";
    {
        SqlitePreferences p(file);
        EXPECT_TRUE(p.isPersistent());
        p.setInt("level", 4);
        p.setFloat("mapY", 0.1f);
        p.setString("gameSettings", "ZW5jaXBoZXJlZA==");
        p.setString("gone", "x");
        p.deleteKey("gone");
        p.save();
    }
    SqlitePreferences again(file);
    EXPECT_EQ(again.getInt("level"), 4);
    // 0.1f has no exact binary form, so the exact comparison shows that the float comes back
    // without any rounding on the way.
    EXPECT_EQ(again.getFloat("mapY"), 0.1f);
    EXPECT_EQ(again.getString("gameSettings"), "ZW5jaXBoZXJlZA==");
    EXPECT_FALSE(again.hasKey("gone"));
}

TEST(SqlitePreferencesTest, WritesSurviveACrashWithOrWithoutSave) {
    TempDir dir;
    const auto file = dir.path() / "preferences.db";
    inCrashingChild([&] {
        SqlitePreferences p(file);
        p.setString("saved", "before save");
        p.save();
        p.setString("unsaved", "after save");
    });
    SqlitePreferences after(file);
    EXPECT_EQ(after.getString("saved"), "before save");
    EXPECT_EQ(after.getString("unsaved"), "after save");
}

TEST(SqlitePreferencesTest, AFileThatIsNotADatabaseIsMovedAsideNotOverwritten) {
    TempDir dir;
    const auto file = dir.path() / "preferences.db";
    const std::string garbage = "this is not a database, but it is someone's data\n" + std::string(5000, 'x');
    writeFile(file, garbage);
    LogCapture log(true);
    SqlitePreferences p(file);
    EXPECT_TRUE(p.isPersistent());
    EXPECT_FALSE(p.hasKey("level"));
    p.setInt("level", 2);

    auto aside = file;
    // += appends to the file name without a separator, giving "preferences.db.corrupt-1" beside
    // the original.
    aside += ".corrupt-1";
    EXPECT_EQ(readFile(aside), garbage);
    const auto errors = log.lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("moved aside to " + aside.string()), std::string::npos) << errors[0];

    // A second damaged file does not replace the first one set aside.
    p.save();
    writeFile(file, garbage + "again");
    // Without the old write-ahead log and its index, the second store sees only the damaged file
    // and no pages left over from the first. Removing a file that does not exist is not an error
    // here.
    std::filesystem::remove(dir.path() / "preferences.db-wal");
    std::filesystem::remove(dir.path() / "preferences.db-shm");
    SqlitePreferences second(file);
    auto aside2 = file;
    aside2 += ".corrupt-2";
    EXPECT_EQ(readFile(aside), garbage);
    EXPECT_EQ(readFile(aside2), garbage + "again");
}

TEST(SqlitePreferencesTest, ADatabaseWithDamagedPagesIsMovedAside) {
    TempDir dir;
    const auto file = dir.path() / "preferences.db";
    {
        SqlitePreferences p(file);
        for (int i = 0; i < 400; ++i) {
            p.setString("key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
        }
        p.save();
    }
    std::string bytes = readFile(file);
    // 400 values of 200 bytes make 80,000 bytes. The check makes sure they have reached the main
    // file, since damage there would mean little if the data were still in the write-ahead log.
    ASSERT_GT(bytes.size(), 16384u);
    // Keep the header intact; scribble over the b-tree pages behind it.
    for (size_t i = 4096 + 100; i < 4096 + 4000; ++i) {
        bytes[i] = static_cast<char>(0xA5);
    }
    writeFile(file, bytes);
    std::filesystem::remove(dir.path() / "preferences.db-wal");
    std::filesystem::remove(dir.path() / "preferences.db-shm");

    LogCapture log(true);
    SqlitePreferences p(file);
    EXPECT_TRUE(p.isPersistent());
    EXPECT_FALSE(p.hasKey("key1"));
    auto aside = file;
    aside += ".corrupt-1";
    EXPECT_EQ(readFile(aside), bytes);
    EXPECT_EQ(log.lines(LogLevel::Error).size(), 1u);
}

TEST(SqlitePreferencesTest, RewritingTheSameValueWritesNothing) {
    TempDir dir;
    const auto file = dir.path() / "preferences.db";
    SqlitePreferences p(file);
    p.setString("k", "v");
    const auto wal = dir.path() / "preferences.db-wal";
    // Changes are appended to the write-ahead log, so its size shows whether a write took place.
    // file_size throws if the log is missing, which also fails the test.
    const auto before = std::filesystem::file_size(wal);
    for (int i = 0; i < 50; ++i) {
        p.setString("k", "v");
    }
    EXPECT_EQ(std::filesystem::file_size(wal), before);
    // The counter-check: a changed value must make the log grow, or the equal sizes above would
    // prove nothing.
    p.setString("k", "w");
    EXPECT_GT(std::filesystem::file_size(wal), before);
}

TEST(SqlitePreferencesTest, DefaultPathFollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before the first setenv, which may invalidate the pointer. Afterwards `old` is only
    // compared with null, to choose between restoring and unsetting the variable for later tests.
    const std::string saved = old != nullptr ? old : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
    EXPECT_EQ(SqlitePreferences::defaultPath(), std::filesystem::path("/tmp/xdg-data/pirrowick/preferences.db"));
    // A relative XDG_DATA_HOME must be ignored, which leads back to .local/share under HOME.
    setenv("XDG_DATA_HOME", "relative/path", 1);
    const char* home = std::getenv("HOME");
    if (home != nullptr) {
        EXPECT_EQ(SqlitePreferences::defaultPath(),
                  std::filesystem::path(home) / ".local/share/pirrowick/preferences.db");
    }
    if (old != nullptr) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

TEST(SqlitePreferencesTest, AFolderThatCannotHoldTheFileKeepsValuesInMemory) {
    TempDir dir;
    // A plain file where the folder should be: nothing can be created below it.
    writeFile(dir.path() / "blocker", "x");
    LogCapture log(true);
    SqlitePreferences p(dir.path() / "blocker" / "preferences.db");
    EXPECT_FALSE(p.isPersistent());
    p.setInt("level", 3);
    EXPECT_EQ(p.getInt("level"), 3);
    EXPECT_FALSE(log.lines(LogLevel::Error).empty());
    // The blocking file must be left as it was, neither replaced by a folder nor moved aside.
    EXPECT_EQ(readFile(dir.path() / "blocker"), "x");
}

} // namespace
