/*
 * Pins the JSON form of the player, points, settings and response records by comparing whole
 * serialized strings and reading them back. Writing keeps a fixed member order and spells out
 * unset optional members as null, so a changed name, order or default breaks a comparison. Reading
 * is more lenient: key case is ignored, unknown keys are skipped and absent keys leave the member
 * at its default. Two pieces of behaviour beyond plain conversion are covered as well, the clamped
 * points total and the construction of an error response.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "economy/DeleteAccountDTO.hpp"
#include "economy/GameSettingsDTO.hpp"
#include "economy/PointsSyncDTO.hpp"
#include "economy/User.hpp"
#include "economy/UserRefreshGamesResponse.hpp"
#include "economy/UserResponse.hpp"

namespace pirrowick {
namespace {

using engine::DateTime;
using engine::Decimal;
using engine::Json;

// The same JSON with every object key in lower case.
engine::JsonValue lowerCaseKeys(engine::JsonValue v) {
    // Runs both loops on every value whatever its kind and recurses into what they yield, so keys
    // inside gameData are lowered too. String values stay as they are, because only the key is
    // transformed.
    for (engine::JsonObjectEntry& m : v.members()) {
        // The lambda takes an unsigned char because std::tolower is undefined for negative values
        // other than EOF, which a plain char can hold for non-ASCII bytes.
        std::transform(m.key.begin(), m.key.end(), m.key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        m.value = lowerCaseKeys(std::move(m.value));
    }
    for (engine::JsonValue& item : v.items()) {
        item = lowerCaseKeys(std::move(item));
    }
    return v;
}

// Fills the record with recognisable values so that a swapped or lost member shows up in a round
// trip. The two timestamps are beyond the 32-bit range, so they would not survive a narrower type.
User sampleUser() {
    User u;
    u.Email = "ana@example.com";
    u.Username = "ana_01";
    u.GoogleProviderId = "g-123";
    u.AppleProviderId = "";
    u.FacebookProviderId = "";
    u.GamePoints = 4200;
    u.NumberOfRefferals = 3;
    u.AdsWatched = 17;
    u.Banned = false;
    u.InvitedBy = "bob_77";
    u.EmailConfirmed = true;
    u.FirstName = "Ana";
    u.LastName = "Lopes";
    u.LastAdWatchedTimestamp = 1714552200000;
    u.ReferralCode = "R42";
    u.PingTimestamp = 1714552299000;
    u.provider = "email";
    u.ConnectedGameIDs = std::vector<std::string>{"qelvaro", "other"};
    u.HasConnectedNewGame = true;
    u.currentLoginProvider = "google";
    u.gameData = GameUserData{7, 12, DateTime::fromParts(2024, 5, 1, 8, 30, 0), true};
    return u;
}

// Unset optional members are written as null instead of being left out, while numbers and flags
// appear as 0 and false.
TEST(PlayerRecords, NewUserWritesEveryMemberInOrderWithNulls) {
    EXPECT_EQ(Json::serialize(User{}),
              "{\"Email\":null,\"Username\":null,\"GoogleProviderId\":null,\"AppleProviderId\":null,"
              "\"FacebookProviderId\":null,\"GamePoints\":0,\"NumberOfRefferals\":0,\"AdsWatched\":0,"
              "\"Banned\":false,\"InvitedBy\":null,\"EmailConfirmed\":false,\"FirstName\":null,"
              "\"LastName\":null,\"LastAdWatchedTimestamp\":0,\"ReferralCode\":null,\"PingTimestamp\":0,"
              "\"provider\":null,\"ConnectedGameIDs\":null,\"HasConnectedNewGame\":false,"
              "\"currentLoginProvider\":null,\"gameData\":null}");
}

// Covers the nested gameData and currentLoginProvider, which have to come back from the stored
// text like the other members.
TEST(PlayerRecords, StoredUserKeepsTheGameOwnMembers) {
    const std::string text = Json::serialize(sampleUser());
    EXPECT_NE(text.find("\"gameData\":{\"EnergyCount\":7,\"PointsHeight\":12,"
                        "\"RechargeTimestamp\":\"2024-05-01T08:30:00Z\",\"Bonus2XCollected\":true}"),
              std::string::npos)
        << text;
    const User back = Json::deserialize<User>(text);
    EXPECT_EQ(back.currentLoginProvider, "google");
    ASSERT_TRUE(back.gameData.has_value());
    EXPECT_EQ(back.gameData->EnergyCount, 7);
    EXPECT_EQ(back.gameData->RechargeTimestamp, DateTime::fromParts(2024, 5, 1, 8, 30, 0));
    // Serializing the copy again and comparing the text checks all written members at once,
    // including those not tested singly above.
    EXPECT_EQ(Json::serialize(back), text);
}

TEST(PlayerRecords, KeysMatchRegardlessOfCaseAndUnknownOrAbsentKeysAreHarmless) {
    const std::string text = Json::serialize(sampleUser());
    engine::JsonValue lower = lowerCaseKeys(engine::JsonValue::parse(text));
    // An unknown key goes in front, holding an array rather than a simple value, so the reader has
    // to step over a whole structure before it reaches a known member.
    lower.members().insert(lower.members().begin(), {"futureField", engine::JsonValue::array()});
    // Confirms that the lowering took effect and that the extra key sits at index 0. Without this
    // the next check could pass on unchanged keys.
    ASSERT_EQ(lower.members()[1].key, "email");
    // The names are written back in their declared spelling, so lower-case input still ends in the
    // original text.
    EXPECT_EQ(Json::serialize(Json::fromValue<User>(lower)), text);

    // Two keys in two unusual spellings, with everything else absent. The negative count shows
    // that the reader does not clamp it.
    const User sparse = Json::deserialize<User>("{\"email\":\"x@example.com\",\"NUMBEROFREFFERALS\":-2}");
    EXPECT_EQ(sparse.Email, "x@example.com");
    EXPECT_EQ(sparse.NumberOfRefferals, -2);
    EXPECT_FALSE(sparse.Username.has_value());
    EXPECT_FALSE(sparse.gameData.has_value());
    EXPECT_FALSE(sparse.ConnectedGameIDs.has_value());
    EXPECT_EQ(sparse.GamePoints, 0);
}

TEST(PlayerRecords, GameUserDataNeverStoredTimeAndLenientNumbers) {
    // A default time is written as year 1 without the trailing Z that a real UTC time carries, as
    // in the stored user above.
    EXPECT_EQ(Json::serialize(GameUserData{}),
              "{\"EnergyCount\":0,\"PointsHeight\":0,\"RechargeTimestamp\":\"0001-01-01T00:00:00\","
              "\"Bonus2XCollected\":false}");
    // The offset is applied on reading: 10:30 at +02:00 becomes 08:30 UTC. PointsHeight and
    // Bonus2XCollected are left out of the input.
    const auto d = Json::deserialize<GameUserData>(
        "{\"energyCount\":20,\"RechargeTimestamp\":\"2024-05-01T10:30:00+02:00\"}");
    EXPECT_EQ(d.EnergyCount, 20);
    EXPECT_EQ(d.RechargeTimestamp, DateTime::fromParts(2024, 5, 1, 8, 30, 0));
}

TEST(PlayerRecords, PointsSyncWritesTheRegistrationBody) {
    PointsSyncDTO dto;
    dto.GameId = "qelvaro";
    dto.Points = 200;
    dto.PointsHeight = 13;
    // The trailing zero matters: the amount must be written as 0.50, not 0.5, and the round trip
    // at the end checks that it is still identical.
    dto.eCPM = Decimal::parse("0.50");
    dto.SyncGUID = "0f8fad5b-d9cb-469f-a165-70867728950e";
    dto.AdsProvider = "Unity";
    dto.UserEmail = "ana@example.com";
    EXPECT_EQ(Json::serialize(dto),
              "{\"GameId\":\"qelvaro\",\"Points\":200,\"SurveyPoints\":0,\"PointsHeight\":13,\"eCPM\":0.50,"
              "\"SyncGUID\":\"0f8fad5b-d9cb-469f-a165-70867728950e\",\"AdsProvider\":\"Unity\","
              "\"IsSyncingGuestPoints\":false,\"UserEmail\":\"ana@example.com\",\"EnergyToSync\":0,"
              "\"energyRechargeTimestamp\":\"0001-01-01T00:00:00\"}");
    const auto back = Json::deserialize<PointsSyncDTO>(Json::serialize(dto));
    EXPECT_TRUE(back.eCPM.identical(Decimal::parse("0.50")));
}

// Clamps at both ends. 10 + -30 gives -20 and becomes 0. 2000000000 + 2000000000 is 4000000000,
// which would wrap to a negative number in 32 bits, so the result stops at 2147483647.
TEST(PlayerRecords, TotalPointsNeverNegativeNorWrapped) {
    struct Case {
        std::int32_t points, survey, total;
    };
    for (const Case c : {Case{10, -30, 0}, Case{100, 50, 150}, Case{0, 0, 0}, Case{-5, 0, 0},
                         Case{2000000000, 2000000000, 2147483647}}) {
        PointsSyncDTO dto;
        dto.Points = c.points;
        dto.SurveyPoints = c.survey;
        EXPECT_EQ(dto.GetTotalPoints(), c.total) << c.points << " + " << c.survey;
    }
}

// Both payload members stay empty and are written as null, so a reader can tell a failure from a
// player with zero values.
TEST(PlayerRecords, ErrorResponseCarriesOnlyTheCode) {
    const UserResponse r = UserResponse::ErrorResponse("NETWORK_ERROR");
    EXPECT_FALSE(r.Succeeded);
    EXPECT_EQ(r.ErrorMessage, "NETWORK_ERROR");
    EXPECT_FALSE(r.User.has_value());
    EXPECT_FALSE(r.GameUserData.has_value());
    EXPECT_EQ(Json::serialize(r), "{\"Succeeded\":false,\"ErrorMessage\":\"NETWORK_ERROR\",\"User\":null,"
                                  "\"GameUserData\":null}");
}

TEST(PlayerRecords, ResponsesAndRequestsReadAndWriteTheirNames) {
    // ErrorMessage is absent, and the outer keys are in lower case while the nested ones are not,
    // so case is ignored at both levels.
    const auto r = Json::deserialize<UserResponse>(
        "{\"succeeded\":true,\"user\":{\"Email\":\"a@example.com\"},\"gameuserdata\":{\"EnergyCount\":4}}");
    EXPECT_TRUE(r.Succeeded);
    EXPECT_EQ(r.User->Email, "a@example.com");
    EXPECT_EQ(r.GameUserData->EnergyCount, 4);

    const auto g = Json::deserialize<UserRefreshGamesResponse>(
        "{\"Succeeded\":true,\"GamePoints\":12,\"ConnectedGames\":[\"a\",\"b\"]}");
    // An assertion, not an expectation, because the next line dereferences the optional.
    ASSERT_TRUE(g.ConnectedGames.has_value());
    EXPECT_EQ(*g.ConnectedGames, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Json::serialize(UserRefreshGamesResponse{}),
              "{\"Succeeded\":false,\"GamePoints\":0,\"ConnectedGames\":null}");

    EXPECT_EQ(Json::serialize(DeleteAccountDTO{}), "{\"UserEmail\":null}");
    EXPECT_EQ(Json::serialize(DeleteAccountDTO{"a@example.com"}), "{\"UserEmail\":\"a@example.com\"}");
}

// The defaults here are plain zeros, unlike the built-in GameSettings defaults such as a minimum
// reward of 25 or UseAads being true. Several names differ from the stored record too, for example
// DefaultECPM against DEFAULT_eCPM, so the two forms are not interchangeable.
TEST(PlayerRecords, GameSettingsDtoNamesAndZeroDefaults) {
    EXPECT_EQ(Json::serialize(GameSettingsDTO{}),
              "{\"GameId\":null,\"Mediation\":null,\"isDisabled\":false,\"Version\":0,"
              "\"PointsExchangeRateUSD\":0.0,\"DefaultECPM\":0.0,\"PangleDefaultECPM\":0.0,"
              "\"MaxAcceptedECPM\":0.0,\"MinReward\":0,\"RewardedAdEarningsToPoints\":0.0,"
              "\"InterstitialAdEarningsToPoints\":0.0,\"MaxPointsPerUpdate\":0,\"MaxOfflinePoints\":0,"
              "\"MaxPendingPoints\":0,\"RequiredAndroidVersion\":0,\"RequirediOSVersion\":0,"
              "\"iOSVersionInReview\":0,\"UseAads\":false}");
    const auto dto = Json::deserialize<GameSettingsDTO>(
        "{\"gameid\":\"qelvaro\",\"mediation\":[3,1],\"ISDISABLED\":true,\"version\":4,"
        "\"pointsExchangeRateUSD\":1000000.0,\"defaultEcpm\":0.55,\"MaxAcceptedECPM\":20.000}");
    EXPECT_EQ(dto.Mediation, (std::vector<std::int32_t>{3, 1}));
    EXPECT_TRUE(dto.isDisabled);
    EXPECT_EQ(dto.Version, 4);
    EXPECT_TRUE(dto.DefaultECPM.identical(Decimal::parse("0.55")));
    // The scale is kept as sent: 20.000 stays at three decimals.
    EXPECT_TRUE(dto.MaxAcceptedECPM.identical(Decimal::parse("20.000")));
    EXPECT_FALSE(dto.UseAads);
    // The key was not in the input, so the member keeps its zero and no built-in limit is filled
    // in.
    EXPECT_EQ(dto.MaxPointsPerUpdate, 0);
}

} // namespace
} // namespace pirrowick
