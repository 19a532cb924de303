/*
 * Tests the server's small building blocks directly, with no server or network running: password
 * hashes, development tokens, URL-safe Base64, random values and the command line. Most cases take
 * a valid value and spoil one thing about it, so that a refusal can be traced to that one change.
 */
#include "server/Base64Url.hpp"
#include "server/DevelopmentProviderToken.hpp"
#include "server/PasswordHasher.hpp"
#include "server/SecureRandom.hpp"
#include "server/ServerSettings.hpp"

#include <gtest/gtest.h>
#include <string>

namespace pirrowick::server {
namespace {

// Passed to verify by hand, so the expiry checks do not depend on the machine's clock.
const engine::DateTime kNow = engine::DateTime::fromParts(2024, 5, 1, 8, 0, 0);

TEST(PasswordHasher, VerifiesItsOwnHashesOnlyForTheRightPassword) {
    const PasswordHasher hasher(10);
    const std::string hash = hasher.hash("correct horse battery");
    EXPECT_TRUE(hasher.verify("correct horse battery", hash));
    EXPECT_FALSE(hasher.verify("correct horse batterY", hash));
    EXPECT_FALSE(hasher.verify("", hash));
    // A hash made at another cost still verifies: the cost travels with it.
    EXPECT_TRUE(PasswordHasher(11).verify("correct horse battery", hash));
    // Each hash gets its own salt, so two hashes of one password differ and can only be compared
    // through verify.
    EXPECT_NE(hasher.hash("correct horse battery"), hash);
}

TEST(PasswordHasher, StoredTextsThatAreNoHashOfItsFormNeverMatch) {
    const PasswordHasher hasher(10);
    // The cases below are cut from this genuine hash. It begins "scrypt$10$8$1$", so the search
    // from position 12 finds the dollar sign at 13, and the text from there on stays genuine while
    // the cost before it changes.
    const std::string good = hasher.hash("pw");
    const std::string cases[] = {"",
                                 "pw",
                                 "scrypt$10$8$1$",
                                 "bcrypt" + good.substr(6),
                                 "scrypt$30$8$1" + good.substr(good.find('$', 12)), // cost out of range
                                 "scrypt$9$8$1" + good.substr(good.find('$', 12)),  // cost out of range
                                 good.substr(0, good.size() - 2),                   // hash cut short
                                 good + "$extra"};
    for (const std::string& stored : cases) {
        EXPECT_FALSE(hasher.verify("pw", stored)) << stored;
    }
    // A cost below 10 makes the constructor throw, whereas a stored text with such a cost is
    // merely a failed match.
    EXPECT_THROW(PasswordHasher(9), std::invalid_argument);
}

TEST(DevelopmentProviderToken, RoundTripsAndBindsProviderKeyAndExpiry) {
    const DevelopmentProviderToken tokens(DevelopmentProviderToken::keyFromPassPhrase("phrase-one"));
    const ProviderIdentity gia{"google", "g-1", "gia@example.com", "Gia", std::nullopt};
    const std::string token = tokens.make(gia);
    // The token travels as a query parameter, so it may hold only characters that need no escaping
    // there.
    EXPECT_EQ(token.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_."),
              std::string::npos)
        << "nothing to escape in a query";
    const auto back = tokens.verify("google", token, kNow);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->subject, "g-1");
    EXPECT_EQ(back->email, "gia@example.com");
    EXPECT_EQ(back->firstName, "Gia");

    EXPECT_FALSE(tokens.verify("facebook", token, kNow)) << "a Google token is no Facebook token";
    const DevelopmentProviderToken otherKey(DevelopmentProviderToken::keyFromPassPhrase("phrase-two"));
    EXPECT_FALSE(otherKey.verify("google", token, kNow));
    std::string tampered = token;
    // The replacement always differs from the old character and stays in the token's alphabet, so
    // the text changes without gaining a foreign character.
    tampered[3] = tampered[3] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(tokens.verify("google", tampered, kNow));
    EXPECT_FALSE(tokens.verify("google", token + "x", kNow));
    EXPECT_FALSE(tokens.verify("google", "", kNow));
    EXPECT_FALSE(tokens.verify("google", token.substr(0, token.find('.')), kNow));

    // 2024-05-01T08:00:00Z is 1714550400 in Unix seconds.
    EXPECT_TRUE(tokens.verify("google", tokens.make(gia, 1714550401), kNow));
    // The expiry second itself no longer counts: a token ending at 1714550401 is good at
    // 1714550400, one ending at 1714550400 is not.
    EXPECT_FALSE(tokens.verify("google", tokens.make(gia, 1714550400), kNow));
    EXPECT_FALSE(tokens.verify("google", tokens.make({"google", "", "x@example.com", {}, {}}), kNow))
        << "no account id";
}

TEST(Base64Url, IsStrictAndRoundTrips) {
    // Lengths 0 to 39 cover the empty input and all three remainders of a division by 3, which
    // decide how the last group is written.
    for (std::size_t n = 0; n < 40; ++n) {
        const std::vector<std::uint8_t> bytes = SecureRandom::bytes(n);
        const std::string text = Base64Url::encode(bytes);
        EXPECT_EQ(text.find_first_of("+/="), std::string::npos);
        EXPECT_EQ(Base64Url::decode(text), bytes);
    }
    // One character carries 6 bits, too few for a byte.
    EXPECT_FALSE(Base64Url::decode("A"));
    EXPECT_FALSE(Base64Url::decode("AB=="));
    EXPECT_FALSE(Base64Url::decode("AB+/"));
    // A is 0 and F is 5, so the 12 bits are 000000 000101. The first 8 make one zero byte and the
    // last 4, 0101, should be zero in a strict encoding.
    EXPECT_FALSE(Base64Url::decode("AF")) << "stray bits";
}

TEST(SecureRandom, DigitsAreDigits) {
    const std::string code = SecureRandom::digits(6);
    // The code is text, so leading zeros count: 42 would have to read 000042.
    EXPECT_EQ(code.size(), 6u);
    EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_NE(SecureRandom::token(), SecureRandom::token());
}

TEST(ServerSettings, ReadsTheCommandLineAndNamesWhatIsWrong) {
    const std::vector<std::string> required = {"--cert",     "c.pem", "--key",     "k.pem",
                                               "--database", "d.db",  "--secrets", "s.json"};
    // Only the required options are given, so the values checked next are the defaults.
    const ServerSettings s = ServerSettings::fromArguments(required);
    EXPECT_EQ(s.host, "127.0.0.1");
    EXPECT_EQ(s.port, 5001);
    EXPECT_TRUE(s.developmentMode);
    EXPECT_EQ(s.passwordHashLog2N, 15);

    std::vector<std::string> more = required;
    // "--production" stands alone while its neighbours take a value; the parser must not swallow
    // "--password-cost" as its argument.
    for (const char* a : {"--port", "0", "--production", "--password-cost", "12", "--port-file", "p"}) {
        more.emplace_back(a);
    }
    const ServerSettings t = ServerSettings::fromArguments(more);
    EXPECT_EQ(t.port, 0);
    EXPECT_FALSE(t.developmentMode);
    EXPECT_EQ(t.passwordHashLog2N, 12);
    EXPECT_EQ(t.portFile, std::filesystem::path("p"));

    // The lists after the first also lack required options, yet the message is about the bad
    // option: arguments are judged one by one before missing ones are reported.
    const std::pair<std::vector<std::string>, std::string> bad[] = {
        {{"--cert", "c.pem"}, "--key is required"},
        {{"--port", "70000"}, "--port needs a whole number from 0 to 65535, not \"70000\""},
        {{"--port"}, "--port needs a value"},
        {{"--bogus", "1"}, "unknown option \"--bogus\" (see --help)"},
        {{"--password-cost", "8"}, "--password-cost needs a whole number from 10 to 20, not \"8\""},
    };
    for (const auto& [args, message] : bad) {
        try {
            ServerSettings::fromArguments(args);
            // Reached only when nothing was thrown, so an accepted bad list cannot pass unnoticed.
            ADD_FAILURE() << message;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
}

} // namespace
} // namespace pirrowick::server
