/*
 * Checks EncryptedSave, which keeps typed values as JSON text under string keys in whichever
 * preferences object is bound to it. Save and Fetch store the JSON as it is, while secureSave and
 * secureFetch encipher it with the current pass phrase. The tests write through one side and often
 * inspect or damage the raw text through the preferences directly. Binding and pass phrase are
 * shared state, so both must be in place before a secure call, and the binding must be reset
 * before the preferences go away. Values that are absent or unreadable come back as the type's
 * default.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "TempDirectory.hpp"
#include "TestPassPhrase.hpp"
#include "backend/EncryptedSave.hpp"
#include "backend/StringCipher.hpp"
#include "platform/Log.hpp"
#include "platform/prefs/MemoryPreferences.hpp"
#include "platform/prefs/SqlitePreferences.hpp"
#include "platform/types/DateTime.hpp"
#include "platform/types/Decimal.hpp"

using pirrowick::EncryptedSave;
using pirrowick::StringCipher;
using pirrowick::engine::DateTime;
using pirrowick::engine::Decimal;
using pirrowick::engine::Json;
using pirrowick::engine::JsonMember;
using pirrowick::engine::LogCapture;
using pirrowick::engine::LogLevel;
using pirrowick::engine::MemoryPreferences;

namespace {

// Mixes an optional string, an integer, a Decimal and a DateTime, so one record takes several
// kinds of value through the round trip.
struct Stored {
    std::optional<std::string> Email;
    std::int32_t EnergyCount = 0;
    Decimal eCPM;
    DateTime RechargeTimestamp;

    static constexpr auto jsonMembers() {
        return std::tuple{JsonMember{"Email", &Stored::Email}, JsonMember{"EnergyCount", &Stored::EnergyCount},
                          JsonMember{"eCPM", &Stored::eCPM}, JsonMember{"RechargeTimestamp", &Stored::RechargeTimestamp}};
    }
};

Stored sample() {
    Stored s;
    s.Email = "ana@example.org";
    s.EnergyCount = 17;
    s.eCPM = Decimal::parse("12.3400");
    // Each part has a different value, so a swap such as month with day would show up.
    s.RechargeTimestamp = DateTime::fromParts(2031, 7, 8, 9, 10, 11);
    return s;
}

class EncryptedSaveTest : public ::testing::Test {
protected:
    void SetUp() override { EncryptedSave::bind(&m_prefs); }
    // EncryptedSave holds a pointer to m_prefs. TearDown runs before the members are destroyed, so
    // the pointer is dropped while its target still exists.
    void TearDown() override { EncryptedSave::reset(); }

    pirrowick::testing::ScopedPassPhrase m_phrase;
    MemoryPreferences m_prefs;
};

TEST_F(EncryptedSaveTest, AbsentKeysReadAsTheTypesDefault) {
    EXPECT_EQ(EncryptedSave::Fetch<int>("AppOpenCount"), 0);
    EXPECT_FALSE(EncryptedSave::Fetch<bool>("useSounds"));
    EXPECT_FALSE(EncryptedSave::secureFetch<std::optional<Stored>>("saved_account"));
    // The default DateTime lies in year 1, so callers see a very old time and not the current one.
    EXPECT_EQ(EncryptedSave::secureFetch<DateTime>("double_bonus_guest").year(), 1);
    EXPECT_TRUE(EncryptedSave::secureFetch<Decimal>("AppLovin_eCPM").isZero());
    EXPECT_FALSE(EncryptedSave::secureFetch<std::optional<std::string>>("fcm_token"));
    // The fetch of the same key above must not have created it.
    EXPECT_FALSE(EncryptedSave::hasKey("saved_account"));
}

TEST_F(EncryptedSaveTest, SecureValuesAreEncipheredJson) {
    const Stored s = sample();
    EncryptedSave::secureSave("saved_account", s);
    // Reads the raw text from the preferences, bypassing EncryptedSave, to see what is really
    // stored.
    const std::string stored = m_prefs.getString("saved_account");
    EXPECT_EQ(stored.find("ana@"), std::string::npos);
    EXPECT_EQ(StringCipher::Decrypt(stored, pirrowick::testing::kTestPassPhrase), Json::serialize(s));
    const auto back = EncryptedSave::secureFetch<std::optional<Stored>>("saved_account");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Email, s.Email);
    EXPECT_EQ(back->EnergyCount, 17);
    EXPECT_TRUE(back->eCPM.identical(Decimal::parse("12.3400")));
    EXPECT_EQ(back->RechargeTimestamp, s.RechargeTimestamp);
}

TEST_F(EncryptedSaveTest, EachSecureSaveStoresADifferentText) {
    EncryptedSave::secureSave("gameSettings", sample());
    const std::string first = m_prefs.getString("gameSettings");
    EncryptedSave::secureSave("gameSettings", sample());
    const std::string second = m_prefs.getString("gameSettings");
    // Equal records give different stored texts, so comparing raw texts cannot tell whether a
    // value has changed; only the deciphered JSON can.
    EXPECT_NE(first, second);
    EXPECT_EQ(StringCipher::Decrypt(first, pirrowick::testing::kTestPassPhrase),
              StringCipher::Decrypt(second, pirrowick::testing::kTestPassPhrase));
    EXPECT_EQ(EncryptedSave::secureFetch<Stored>("gameSettings").EnergyCount, 17);
}

TEST_F(EncryptedSaveTest, ANullRecordIsStoredAndReadsAsNull) {
    EncryptedSave::secureSave("saved_account", std::optional<Stored>{});
    // A stored null and an absent key both fetch as an empty optional; hasKey is what separates
    // them.
    EXPECT_TRUE(EncryptedSave::hasKey("saved_account"));
    EXPECT_FALSE(EncryptedSave::secureFetch<std::optional<Stored>>("saved_account"));
}

TEST_F(EncryptedSaveTest, UnreadableSecureValuesReadAsTheDefault) {
    EncryptedSave::secureSave("saved_account", sample());
    std::string damaged = m_prefs.getString("saved_account");
    // Most cases are derived from one good cipher text. Forty Base64 characters hold 30 bytes,
    // fewer than the 32 that salt and IV take up. The last case swaps the fifth character from the
    // end for A, or for B if it was A already, so the text is sure to differ while its length
    // stays the same.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"the text null", "null"},
        {"not Base64", "!!!"},
        {"too short", damaged.substr(0, 40)},
        {"a plain value", Json::serialize(sample())},
        {"another pass phrase", StringCipher::Encrypt(Json::serialize(sample()),
                                                      "OtherPassPhrase123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJ")},
        {"one character changed", damaged.substr(0, damaged.size() - 5) + (damaged[damaged.size() - 5] == 'A' ? "B" : "A") +
                                      damaged.substr(damaged.size() - 4)},
    };
    LogCapture log(true);
    for (const auto& c : cases) {
        m_prefs.setString("saved_account", c.text);
        EXPECT_FALSE(EncryptedSave::secureFetch<std::optional<Stored>>("saved_account")) << c.name;
        // A type that is not optional cannot report the failure: it comes back default-built, here
        // with 0 where 17 was saved.
        EXPECT_EQ(EncryptedSave::secureFetch<Stored>("saved_account").EnergyCount, 0) << c.name;
        EXPECT_EQ(EncryptedSave::secureFetch<DateTime>("saved_account"), DateTime()) << c.name;
    }
}

TEST_F(EncryptedSaveTest, DecipheredTextThatIsNotTheTypeReadsAsTheDefaultWithAWarning) {
    // This value is enciphered correctly and holds valid JSON, so deciphering succeeds and only
    // the conversion to DateTime fails. That path is the one that must log the warning, which
    // names the key but not the value.
    EncryptedSave::secureSave("RefreshGamesTimestamp", std::string("not a date"));
    LogCapture log(true);
    EXPECT_EQ(EncryptedSave::secureFetch<DateTime>("RefreshGamesTimestamp"), DateTime());
    EXPECT_TRUE(log.contains(LogLevel::Warning,
                             "EncryptedSave: the value under \"RefreshGamesTimestamp\" cannot be read; using the default"));
    // The plain family treats JSON that breaks off in the same way and returns the default without
    // throwing.
    m_prefs.setString("AppOpenCount", "{\"broken\":");
    EXPECT_EQ(EncryptedSave::Fetch<int>("AppOpenCount"), 0);
}

TEST_F(EncryptedSaveTest, PlainValuesAreJson) {
    EncryptedSave::Save("has_seen_intro_menu", true);
    EncryptedSave::Save("AppOpenCount", 3);
    // Byte vectors are stored as Base64: the four bytes 89 50 4E 47 become iVBORw==, where an
    // array of numbers might be expected.
    std::map<std::string, std::vector<std::uint8_t>> textures{{"https://example.org/a.png", {0x89, 'P', 'N', 'G'}}};
    EncryptedSave::Save("textures", textures);
    EXPECT_EQ(m_prefs.getString("has_seen_intro_menu"), "true");
    EXPECT_EQ(m_prefs.getString("AppOpenCount"), "3");
    EXPECT_EQ(m_prefs.getString("textures"), R"({"https://example.org/a.png":"iVBORw=="})");
    EXPECT_TRUE(EncryptedSave::Fetch<bool>("has_seen_intro_menu"));
    EXPECT_EQ(EncryptedSave::Fetch<int>("AppOpenCount"), 3);
    // The extra parentheses keep the macro from splitting its argument at the comma between the
    // template arguments.
    EXPECT_EQ((EncryptedSave::Fetch<std::map<std::string, std::vector<std::uint8_t>>>("textures")), textures);
    // A plain value does not decipher, so the secure family reads the default.
    EXPECT_FALSE(EncryptedSave::secureFetch<bool>("has_seen_intro_menu"));
}

TEST_F(EncryptedSaveTest, DeleteRemovesOnlyThatKey) {
    EncryptedSave::Save("a", 1);
    EncryptedSave::Save("b", 2);
    EncryptedSave::deleteKey("a");
    // Deleting a key that was never stored must pass quietly and leave the others alone.
    EncryptedSave::deleteKey("never-stored");
    EXPECT_FALSE(EncryptedSave::hasKey("a"));
    EXPECT_EQ(EncryptedSave::Fetch<int>("b"), 2);
}

TEST_F(EncryptedSaveTest, AFailedEncryptionStoresNullAndLogsWhy) {
    StringCipher::clearPassPhrase();
    LogCapture log(true);
    EncryptedSave::secureSave("fcm_token", std::string("token"));
    // When enciphering fails, the key receives the text null and the token is not written in
    // clear. The save is thus lost, but the key exists and later reads give the default.
    EXPECT_EQ(m_prefs.getString("fcm_token"), "null");
    EXPECT_EQ(log.lines(LogLevel::Error).size(), 1u);
    EXPECT_EQ(EncryptedSave::secureFetch<std::string>("fcm_token"), "");
}

// Runs without the fixture, so it sets the phrase and the binding itself. The directory is
// declared before the second preferences object and so is removed only after that object has been
// destroyed.
TEST(EncryptedSaveOnDiskTest, SecureValuesSurviveARestartOfThePreferences) {
    pirrowick::testing::ScopedPassPhrase phrase;
    pirrowick::testing::TempDirectory dir;
    {
        pirrowick::engine::SqlitePreferences prefs(dir.path() / "preferences.db");
        EncryptedSave::bind(&prefs);
        EncryptedSave::secureSave("localPoints", sample());
        // The binding is dropped before prefs leaves the scope, as it would otherwise point to a
        // destroyed object. The value can then reach the second object only through the file.
        EncryptedSave::reset();
    }
    pirrowick::engine::SqlitePreferences prefs(dir.path() / "preferences.db");
    EncryptedSave::bind(&prefs);
    EXPECT_EQ(EncryptedSave::secureFetch<Stored>("localPoints").Email, "ana@example.org");
    EncryptedSave::reset();
}

} // namespace
