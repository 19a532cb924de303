/*
 * Exercises the conversion between C++ records and JSON text, and the JsonValue tree that keeps a
 * parsed document. The records in namespace demo list their members in jsonMembers, which gives
 * Json the key names, the output order and the pointers through which it reads and writes. Most
 * tests serialize a record to an exact string, or deserialize a short text and look at the
 * members. Bad syntax and values that do not suit their member are both expected as JsonError. The
 * remaining tests fix the text form of strings and floating-point numbers.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/types/Json.hpp"

namespace demo {

using pirrowick::engine::DateTime;
using pirrowick::engine::Decimal;
using pirrowick::engine::Guid;
using pirrowick::engine::JsonEnumName;
using pirrowick::engine::JsonMember;

// Records shaped like the game's, to exercise every kind of member.
struct GameData {
    // Declaration order matters: the tests build this aggregate by position, as in GameData{20, 3,
    // time, true}.
    std::int32_t EnergyCount = 0;
    std::int32_t PointsHeight = 0;
    DateTime RechargeTimestamp;
    bool Bonus2XCollected = false;

    // Keys are written in the order of this tuple, not of the declarations, so reordering it
    // changes the expected texts below.
    static constexpr auto jsonMembers() {
        return std::tuple{JsonMember{"EnergyCount", &GameData::EnergyCount},
                          JsonMember{"PointsHeight", &GameData::PointsHeight},
                          JsonMember{"RechargeTimestamp", &GameData::RechargeTimestamp},
                          JsonMember{"Bonus2XCollected", &GameData::Bonus2XCollected}};
    }
};

struct Account {
    std::optional<std::string> Email;
    std::optional<std::string> Username;
    std::int32_t GamePoints = 0;
    std::int64_t LastAdWatchedTimestamp = 0;
    bool Banned = false;
    // Two layers tell three states apart: no value is written as null, an empty vector as [], and
    // a filled one as its items.
    std::optional<std::vector<std::string>> ConnectedGameIDs;
    std::optional<std::string> currentLoginProvider;
    std::optional<GameData> gameData;

    static constexpr auto jsonMembers() {
        return std::tuple{JsonMember{"Email", &Account::Email},
                          JsonMember{"Username", &Account::Username},
                          JsonMember{"GamePoints", &Account::GamePoints},
                          JsonMember{"LastAdWatchedTimestamp", &Account::LastAdWatchedTimestamp},
                          JsonMember{"Banned", &Account::Banned},
                          JsonMember{"ConnectedGameIDs", &Account::ConnectedGameIDs},
                          JsonMember{"currentLoginProvider", &Account::currentLoginProvider},
                          JsonMember{"gameData", &Account::gameData}};
    }
};

// The defaults differ from zero on purpose of the tests: they show whether a key that is absent
// from the input leaves its member alone.
struct Settings {
    std::optional<std::vector<std::int32_t>> Mediation;
    bool IsDisabled = false;
    Decimal PointsExchangeRateUSD = 1000000;
    Decimal DEFAULT_eCPM = Decimal::parse("0.5");
    double REWARDED_EARNINGS_TO_POINTS = 0.4;
    // Must print as 0.1; widening the float to double first would expose digits such as
    // 0.10000000149.
    float SomeSingle = 0.1f;
    std::int32_t Version = -1;
    bool UseAads = true;

    static constexpr auto jsonMembers() {
        return std::tuple{JsonMember{"Mediation", &Settings::Mediation},
                          JsonMember{"IsDisabled", &Settings::IsDisabled},
                          JsonMember{"PointsExchangeRateUSD", &Settings::PointsExchangeRateUSD},
                          JsonMember{"DEFAULT_eCPM", &Settings::DEFAULT_eCPM},
                          JsonMember{"REWARDED_EARNINGS_TO_POINTS", &Settings::REWARDED_EARNINGS_TO_POINTS},
                          JsonMember{"SomeSingle", &Settings::SomeSingle},
                          JsonMember{"Version", &Settings::Version},
                          JsonMember{"UseAads", &Settings::UseAads}};
    }
};

enum class WithdrawType { Blockchain = 0, Coinbase = 1, PayPal = 2 };
// Found by argument-dependent lookup, so it has to stay in the namespace of the enum. The
// parameter only selects the overload and its value is unused. An enum with such a table is
// written by name.
constexpr auto jsonEnumNames(WithdrawType) {
    return std::array{JsonEnumName<WithdrawType>{WithdrawType::Blockchain, "Blockchain"},
                      JsonEnumName<WithdrawType>{WithdrawType::Coinbase, "Coinbase"},
                      JsonEnumName<WithdrawType>{WithdrawType::PayPal, "PayPal"}};
}

// Has no name table, so it is written as its number and a name in the input is refused.
enum class PopupType { Rating = 0, Info = 1, Question = 2 };

struct Request {
    WithdrawType Type = WithdrawType::Blockchain;
    PopupType Popup = PopupType::Rating;
    Guid SyncGUID;
    std::map<std::string, std::vector<std::uint8_t>> textures;
    // Makes the whole record move-only: it can be returned from deserialize, but not copied.
    std::unique_ptr<GameData> maybeData;
    std::vector<GameData> list;

    static constexpr auto jsonMembers() {
        return std::tuple{JsonMember{"Type", &Request::Type},       JsonMember{"Popup", &Request::Popup},
                          JsonMember{"SyncGUID", &Request::SyncGUID}, JsonMember{"textures", &Request::textures},
                          JsonMember{"maybeData", &Request::maybeData}, JsonMember{"list", &Request::list}};
    }
};

} // namespace demo

using pirrowick::engine::DateTime;
using pirrowick::engine::Decimal;
using pirrowick::engine::Json;
using pirrowick::engine::JsonError;
using pirrowick::engine::JsonValue;

namespace {

TEST(JsonTest, WritesEveryMemberInOrderInTheBackEndsFormats) {
    demo::Account a;
    // An empty optional still writes its key with null; no member is left out.
    EXPECT_EQ(Json::serialize(a), R"({"Email":null,"Username":null,"GamePoints":0,"LastAdWatchedTimestamp":0,)"
                                  R"("Banned":false,"ConnectedGameIDs":null,"currentLoginProvider":null,"gameData":null})");

    a.Email = "ana@example.org";
    a.GamePoints = -12;
    a.LastAdWatchedTimestamp = 1714552200123;
    a.ConnectedGameIDs = std::vector<std::string>{"qelvaro", "other"};
    // The last argument counts steps of 100 nanoseconds: 2500000 of them are 0.25 s, written as
    // .25 without trailing zeros.
    a.gameData = demo::GameData{20, 3, DateTime::fromParts(2024, 5, 1, 8, 30, 0, 2500000), true};
    EXPECT_EQ(Json::serialize(a),
              R"({"Email":"ana@example.org","Username":null,"GamePoints":-12,"LastAdWatchedTimestamp":1714552200123,)"
              R"("Banned":false,"ConnectedGameIDs":["qelvaro","other"],"currentLoginProvider":null,)"
              R"("gameData":{"EnergyCount":20,"PointsHeight":3,"RechargeTimestamp":"2024-05-01T08:30:00.25Z",)"
              R"("Bonus2XCollected":true}})");

    EXPECT_EQ(Json::serialize(demo::Settings{}),
              R"({"Mediation":null,"IsDisabled":false,"PointsExchangeRateUSD":1000000.0,"DEFAULT_eCPM":0.5,)"
              R"("REWARDED_EARNINGS_TO_POINTS":0.4,"SomeSingle":0.1,"Version":-1,"UseAads":true})");
    // A time never stored is written like the back-end's default date, without a zone.
    EXPECT_EQ(Json::serialize(demo::GameData{}),
              R"({"EnergyCount":0,"PointsHeight":0,"RechargeTimestamp":"0001-01-01T00:00:00","Bonus2XCollected":false})");
}

// The records have no operator==, so equality is shown by serializing the result again and
// comparing the two texts.
TEST(JsonTest, RoundTripsARecordExactly) {
    demo::Account a;
    a.Email = "ünïcødé@example.org \xF0\x9F\x8E\xAE";
    // An empty string and an empty list must come back as present but empty, not as null.
    a.Username = "";
    a.ConnectedGameIDs = std::vector<std::string>{};
    // A single 100-nanosecond step, the smallest fraction, is lost if the time is written or read
    // with less precision.
    a.gameData = demo::GameData{7, 0, DateTime::fromParts(2030, 1, 2, 3, 4, 5, 1), false};
    const std::string text = Json::serialize(a);
    const auto back = Json::deserialize<demo::Account>(text);
    EXPECT_EQ(Json::serialize(back), text);
    EXPECT_EQ(back.Email, a.Email);
    ASSERT_TRUE(back.Username);
    EXPECT_EQ(*back.Username, "");
    ASSERT_TRUE(back.gameData);
    EXPECT_EQ(back.gameData->RechargeTimestamp, a.gameData->RechargeTimestamp);
}

// Keys match without regard to case, in nested records too. The value of an unknown key has to be
// skipped as a whole, including the objects and arrays inside it.
TEST(JsonTest, ReadsKeysRegardlessOfCaseAndIgnoresUnknownOnes) {
    const auto a = Json::deserialize<demo::Account>(
        R"({"email":"x@y.z","USERNAME":"neo","gamepoints":5,"Unknown":{"deep":[1,2,{"a":null}]},)"
        R"("gamedata":{"energycount":4,"rechargetimestamp":"2024-01-01T00:00:00Z"}})");
    EXPECT_EQ(a.Email, "x@y.z");
    EXPECT_EQ(a.Username, "neo");
    EXPECT_EQ(a.GamePoints, 5);
    ASSERT_TRUE(a.gameData);
    EXPECT_EQ(a.gameData->EnergyCount, 4);
    EXPECT_EQ(a.gameData->RechargeTimestamp.year(), 2024);
}

// Reading starts from a default-constructed record and touches only the members whose keys occur.
TEST(JsonTest, AbsentKeysKeepTheRecordsDefaults) {
    const auto s = Json::deserialize<demo::Settings>(R"({"Version":3,"UseAads":false})");
    EXPECT_EQ(s.Version, 3);
    EXPECT_FALSE(s.UseAads);
    EXPECT_EQ(s.PointsExchangeRateUSD, Decimal(1000000));
    EXPECT_EQ(s.DEFAULT_eCPM.toString(), "0.5");
    EXPECT_FALSE(s.Mediation);
    const auto empty = Json::deserialize<demo::Account>("{}");
    EXPECT_FALSE(empty.Email);
    EXPECT_FALSE(empty.gameData);
}

// The rate has 28 significant digits, while a double carries about 17, so passing through double
// would change it. It would also turn 1.10 into 1.1.
TEST(JsonTest, DecimalsTravelAsTheirExactText) {
    const auto s = Json::deserialize<demo::Settings>(
        R"({"PointsExchangeRateUSD":1234567890123456789.123456789,"DEFAULT_eCPM":1.10,"Mediation":[3,1,2]})");
    EXPECT_EQ(s.PointsExchangeRateUSD.toString(), "1234567890123456789.123456789");
    EXPECT_EQ(s.DEFAULT_eCPM.toString(), "1.10");
    const std::string out = Json::serialize(s);
    EXPECT_NE(out.find(R"("PointsExchangeRateUSD":1234567890123456789.123456789,"DEFAULT_eCPM":1.10,)"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(R"("Mediation":[3,1,2])"), std::string::npos);
    // A decimal that does not fit is an error, not a rounded double.
    EXPECT_THROW(Json::deserialize<demo::Settings>(R"({"DEFAULT_eCPM":1e30})"), JsonError);
}

// What null means depends on the target: an optional or pointer becomes empty, a list or map
// becomes empty, and a whole record becomes a default one. Numbers and times have no such state
// and throw.
TEST(JsonTest, NullsMapToEmptyOptionalsAndFreshRecords) {
    demo::Request r;
    r.maybeData = std::make_unique<demo::GameData>();
    const auto back = Json::deserialize<demo::Request>(R"({"maybeData":null,"list":null,"textures":null})");
    EXPECT_FALSE(back.maybeData);
    EXPECT_TRUE(back.list.empty());
    // Comparing with nullopt needs no operator== on Account, which a comparison of two optionals
    // would.
    EXPECT_TRUE(Json::deserialize<std::optional<demo::Account>>("null") == std::nullopt);
    EXPECT_FALSE(Json::deserialize<demo::Account>("null").Email);
    EXPECT_EQ(Json::serialize(std::optional<demo::GameData>{}), "null");
    EXPECT_EQ(Json::serialize(std::shared_ptr<demo::GameData>{}), "null");
    // Null cannot go into a value that has no null.
    EXPECT_THROW(Json::deserialize<demo::Account>(R"({"GamePoints":null})"), JsonError);
    EXPECT_THROW(Json::deserialize<demo::GameData>(R"({"RechargeTimestamp":null})"), JsonError);
}

TEST(JsonTest, EnumsGoByNumberOrByName) {
    demo::Request r;
    r.Type = demo::WithdrawType::Coinbase;
    r.Popup = demo::PopupType::Question;
    r.SyncGUID = pirrowick::engine::Guid::parse("0F8FAD5B-D9CB-469F-A165-70867728950E");
    // Bytes travel as base64: the six bytes 89 50 4E 47 00 FF form two groups of three, giving the
    // eight characters iVBORwD/ without padding.
    r.textures["https://example.org/assets/images/gameicons/a.png"] = {0x89, 'P', 'N', 'G', 0, 255};
    r.list.push_back(demo::GameData{});
    const std::string text = Json::serialize(r);
    EXPECT_EQ(text, R"({"Type":"Coinbase","Popup":2,"SyncGUID":"0f8fad5b-d9cb-469f-a165-70867728950e",)"
                    R"("textures":{"https://example.org/assets/images/gameicons/a.png":"iVBORwD/"},"maybeData":null,)"
                    R"("list":[{"EnergyCount":0,"PointsHeight":0,"RechargeTimestamp":"0001-01-01T00:00:00",)"
                    R"("Bonus2XCollected":false}]})");
    const auto back = Json::deserialize<demo::Request>(text);
    EXPECT_EQ(back.Type, demo::WithdrawType::Coinbase);
    EXPECT_EQ(back.Popup, demo::PopupType::Question);
    EXPECT_EQ(back.SyncGUID, r.SyncGUID);
    EXPECT_EQ(back.textures, r.textures);
    EXPECT_EQ(Json::serialize(back), text);

    // Enum names match without regard to case.
    EXPECT_EQ(Json::deserialize<demo::Request>(R"({"Type":"paypal"})").Type, demo::WithdrawType::PayPal);
    // A number is accepted even for an enum that has names, and may also come as a quoted string.
    EXPECT_EQ(Json::deserialize<demo::Request>(R"({"Type":0,"Popup":"1"})").Popup, demo::PopupType::Info);
    EXPECT_THROW(Json::deserialize<demo::Request>(R"({"Type":"Cheque"})"), JsonError);
    EXPECT_THROW(Json::deserialize<demo::Request>(R"({"Popup":"Info"})"), JsonError);
}

// A conversion is allowed only if nothing is lost: "42" and 2.0 are whole numbers, but 2.5 is not.
TEST(JsonTest, NumbersAreCheckedAgainstTheirMembersType) {
    EXPECT_EQ(Json::deserialize<demo::Account>(R"({"GamePoints":"42"})").GamePoints, 42);
    EXPECT_EQ(Json::deserialize<demo::Account>(R"({"GamePoints":2.0})").GamePoints, 2);
    // 2^63 - 1 lies far above 2^53, so reading it through a double would not return the same
    // integer.
    EXPECT_EQ(Json::deserialize<demo::Account>(R"({"LastAdWatchedTimestamp":9223372036854775807})").LastAdWatchedTimestamp,
              INT64_MAX);
    // 2147483648 is 2^31, one more than an int32 can hold. The others have the wrong kind of value
    // for their member, such as true for a number or a lone string for a list.
    for (const char* bad : {R"({"GamePoints":2147483648})", R"({"GamePoints":2.5})", R"({"GamePoints":"many"})",
                            R"({"GamePoints":true})", R"({"GamePoints":[1]})", R"({"Banned":"maybe"})",
                            R"({"Email":{}})", R"({"ConnectedGameIDs":"qelvaro"})", R"({"gameData":[]})"}) {
        EXPECT_THROW(Json::deserialize<demo::Account>(bad), JsonError) << bad;
    }
    EXPECT_DOUBLE_EQ(Json::deserialize<demo::Settings>(R"({"REWARDED_EARNINGS_TO_POINTS":4e-1})").REWARDED_EARNINGS_TO_POINTS,
                     0.4);
}

TEST(JsonTest, ErrorsNameTheMember) {
    try {
        Json::deserialize<demo::Account>(R"({"gameData":{"RechargeTimestamp":"soon"}})");
        // FAIL records the failure and returns from the test; it does not throw, so the handler
        // below cannot swallow it.
        FAIL() << "no error";
    } catch (const JsonError& e) {
        EXPECT_NE(std::string(e.what()).find("gameData.RechargeTimestamp"), std::string::npos) << e.what();
    }
    try {
        Json::deserialize<demo::Request>(R"({"list":[{},{"EnergyCount":"x"}]})");
        FAIL() << "no error";
    } catch (const JsonError& e) {
        // List positions count from zero: the empty object at 0 is a valid default record, and the
        // bad one is at 1.
        EXPECT_NE(std::string(e.what()).find("list[1].EnergyCount"), std::string::npos) << e.what();
    }
}

TEST(JsonTest, RejectsTextThatIsNotJson) {
    // Besides broken syntax, the table holds a raw byte that is not UTF-8 and an escaped high
    // surrogate without its partner. An empty text is an error too, not a null.
    for (const char* bad : {"", "{", R"({"Email":"x"} trailing)", R"({"Email":'x'})", "{\"Email\":\"\xff\"}",
                            R"({"Email":"\ud800"})", "nul", R"([1,])"}) {
        EXPECT_THROW(Json::deserialize<demo::Account>(bad), JsonError) << bad;
    }
    // The message tells where and why, without quoting the input (it may be a secret).
    try {
        JsonValue::parse(R"({"password":"hunter2-secret" oops})");
        FAIL() << "no error";
    } catch (const JsonError& e) {
        EXPECT_EQ(std::string(e.what()).find("hunter2"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("byte"), std::string::npos) << e.what();
    }
    // Nesting is bounded, so hostile input cannot exhaust the stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The brackets are balanced, so depth is the only reason to refuse this text.
    EXPECT_THROW(JsonValue::parse(deep), JsonError);
    // The nesting limit has to stay at 200 levels or more; lowering it further breaks this check.
    const std::string fine = std::string(200, '[') + std::string(200, ']');
    EXPECT_NO_THROW(JsonValue::parse(fine));
}

TEST(JsonTest, TheLastOfRepeatedKeysWins) {
    // "Email" and "email" reach the same member, so they count as repeats although their spelling
    // differs.
    const auto a = Json::deserialize<demo::Account>(R"({"Email":"first","email":"second","GamePoints":1,"GamePoints":2})");
    EXPECT_EQ(a.Email, "second");
    EXPECT_EQ(a.GamePoints, 2);
}

TEST(JsonTest, EscapesTextsLikeTheBackEnd) {
    const std::string text = std::string("q\"b\\n\n\t\x01\x7f") + "\xC2\x85\xE2\x80\xA8" + "é\xF0\x9F\x98\x80";
    // Control characters, U+0085 and U+2028 are escaped, with short forms such as \n where JSON
    // has them. The byte 0x7F, accented letters and emoji go out unchanged.
    EXPECT_EQ(Json::serialize(text), "\"q\\\"b\\\\n\\n\\t\\u0001\x7f\\u0085\\u2028é\xF0\x9F\x98\x80\"");
    EXPECT_EQ(Json::deserialize<std::string>(Json::serialize(text)), text);
    // Broken UTF-8 is written as the replacement character, never as invalid JSON.
    EXPECT_EQ(Json::serialize(std::string("a\xff" "b\xc3")), "\"a\xEF\xBF\xBD" "b\xEF\xBF\xBD\"");
}

TEST(JsonTest, DoublesUseTheShortestRoundTripText) {
    // The plain form ends between 1e14 and 1e15, and between 0.0001 and 1e-5. Beyond that the
    // exponent has a sign and at least two digits; plain whole numbers get ".0".
    const std::pair<double, const char*> cases[] = {
        {0.4, "0.4"},       {1.0, "1.0"},         {-2.0, "-2.0"},       {123.456, "123.456"},
        {1e20, "1E+20"},    {1e-5, "1E-05"},      {0.0001, "0.0001"},   {1e14, "100000000000000.0"},
        {1e15, "1E+15"},    {0.1 + 0.2, "0.30000000000000004"}, {1.5e-300, "1.5E-300"}, {0.0, "0.0"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(Json::serialize(value), text);
        // The comparison is exact, since the shortest text must still identify the same double.
        EXPECT_EQ(Json::deserialize<double>(text), value) << text;
    }
    EXPECT_EQ(Json::serialize(0.1f), "0.1");
    // JSON has no literal for these values, so they travel as quoted strings in both directions.
    EXPECT_EQ(Json::serialize(std::nan("")), "\"NaN\"");
    EXPECT_TRUE(std::isinf(Json::deserialize<double>("\"-Infinity\"")));
}

// The tree keeps the original spelling of numbers: 1E+2 is not rewritten, -0.0 keeps its sign, and
// 2^64 survives although it exceeds a 64-bit integer.
TEST(JsonTest, KeepsParsedNumbersAndOrderInTheDocumentTree) {
    const JsonValue v = JsonValue::parse(R"({"b":1.10,"a":[1E+2,-0.0,18446744073709551616],"B":true})");
    EXPECT_EQ(v.dump(), R"({"b":1.10,"a":[1E+2,-0.0,18446744073709551616],"B":true})");
    ASSERT_NE(v.find("B"), nullptr);
    // An exact match comes first: "b" and "B" are separate entries here, a number and a boolean.
    EXPECT_TRUE(v.find("B")->isBoolean());
    EXPECT_TRUE(v.find("b")->isNumber());
    // No key is spelled "A", so find falls back to a match that ignores case and returns the list
    // under "a".
    EXPECT_EQ(v.find("A")->items().size(), 3u);
    EXPECT_EQ(v.find("missing"), nullptr);
}

} // namespace
