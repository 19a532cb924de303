/*
 * Runs one set of tests against both the in-memory and the SQLite store, so that code written to
 * the Preferences interface gets the same answers from either. The factory in an Implementation
 * takes a file path, which the in-memory one ignores. GoogleTest builds a new fixture for every
 * test, so each starts with a fresh folder and an empty store.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "TempDir.hpp"
#include "platform/prefs/MemoryPreferences.hpp"
#include "platform/prefs/SqlitePreferences.hpp"

using pirrowick::engine::MemoryPreferences;
using pirrowick::engine::Preferences;
using pirrowick::engine::SqlitePreferences;

namespace {

// The contract of the preferences interface, run against every implementation.
struct Implementation {
    const char* name;
    std::function<std::unique_ptr<Preferences>(const std::filesystem::path&)> make;
};

class PreferencesContractTest : public testing::TestWithParam<Implementation> {
protected:
    TempDir m_dir;
    // Declared after m_dir on purpose: members are destroyed in reverse order, so the store is
    // closed before its folder is removed.
    std::unique_ptr<Preferences> m_prefs = GetParam().make(m_dir.path() / "prefs.db");
};

TEST_P(PreferencesContractTest, AbsentKeysGiveTheDefault) {
    Preferences& p = *m_prefs;
    EXPECT_FALSE(p.hasKey("level"));
    EXPECT_EQ(p.getInt("level"), 0);
    EXPECT_EQ(p.getInt("level", 7), 7);
    EXPECT_EQ(p.getFloat("mapY", 1.5f), 1.5f);
    EXPECT_EQ(p.getString("saved_account", "none"), "none");
}

TEST_P(PreferencesContractTest, EachKeyHoldsOneValueOfOneType) {
    Preferences& p = *m_prefs;
    p.setInt("level", 12);
    p.setFloat("mapY", -3.25f);
    // The explicit length keeps the zero byte: 6 + 1 + 4 = 11 characters. Built from the bare
    // literal, the string would end at "cipher" and the test would miss a store that cuts values
    // at a zero.
    p.setString("saved_account", std::string("cipher\0text", 11));
    EXPECT_TRUE(p.hasKey("level"));
    EXPECT_EQ(p.getInt("level"), 12);
    EXPECT_EQ(p.getFloat("mapY"), -3.25f);
    EXPECT_EQ(p.getString("saved_account"), std::string("cipher\0text", 11));
    // Another type's getter gives the default.
    EXPECT_EQ(p.getString("level", "x"), "x");
    EXPECT_EQ(p.getInt("mapY", -1), -1);
    // Setting with another type replaces the value.
    p.setString("level", "twelve");
    EXPECT_EQ(p.getInt("level", -1), -1);
    EXPECT_EQ(p.getString("level"), "twelve");
}

TEST_P(PreferencesContractTest, DeletesOneKeyOrAll) {
    Preferences& p = *m_prefs;
    p.setInt("a", 1);
    p.setInt("b", 2);
    p.deleteKey("a");
    // Deleting an absent key must do nothing, and must leave "b" in place.
    p.deleteKey("never-there");
    EXPECT_FALSE(p.hasKey("a"));
    EXPECT_TRUE(p.hasKey("b"));
    p.deleteAll();
    EXPECT_FALSE(p.hasKey("b"));
    p.setInt("b", 3);
    EXPECT_EQ(p.getInt("b"), 3);
    p.save();
    EXPECT_EQ(p.getInt("b"), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Implementations, PreferencesContractTest,
    testing::Values(Implementation{"Memory", [](const std::filesystem::path&) { return std::make_unique<MemoryPreferences>(); }},
                    Implementation{"Sqlite",
                                   [](const std::filesystem::path& file) { return std::make_unique<SqlitePreferences>(file); }}),
    [](const testing::TestParamInfo<Implementation>& info) { return std::string(info.param.name); });

} // namespace
