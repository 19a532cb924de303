/*
 * Checks how the settings chosen at build time, the environment and the development flag decide
 * server addresses and time-outs. Each test takes a ZentaGamesSettings from fromBuild, and either
 * changes it and installs it through setSettings, or applies environment variables to it.
 * Installed settings and environment variables belong to the whole process, so the fixture resets
 * the former and the environment test removes the latter.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "backend/ZentaGamesConstants.hpp"

using pirrowick::ZentaGamesConstants;
using pirrowick::ZentaGamesSettings;

namespace {

class ZentaGamesConstantsTest : public ::testing::Test {
protected:
    // Runs after a failed test as well, so settings installed by one test do not reach the next.
    void TearDown() override { ZentaGamesConstants::resetSettings(); }
};

TEST_F(ZentaGamesConstantsTest, TheDevelopmentFlagChoosesServerAndTimeOut) {
    ZentaGamesSettings s = ZentaGamesSettings::fromBuild();
    s.isDevelopment = false;
    s.serverUrlProduction = "https://prod.example.org/";
    s.serverUrlDevelopment = "https://127.0.0.1:5001/";
    ZentaGamesConstants::setSettings(s);
    // The base address ends with a slash, so endpoint paths are appended without a leading one.
    EXPECT_EQ(ZentaGamesConstants::SERVER_URL_BASE() + "api/auth/signout", "https://prod.example.org/api/auth/signout");
    EXPECT_EQ(ZentaGamesConstants::REQUEST_TIMEOUT(), 10);
    EXPECT_EQ(ZentaGamesConstants::requestTimeout(), std::chrono::seconds(10));

    s.isDevelopment = true;
    // The changed copy has to be installed again before the getters are expected to follow it.
    ZentaGamesConstants::setSettings(s);
    EXPECT_EQ(ZentaGamesConstants::SERVER_URL_BASE(), "https://127.0.0.1:5001/");
    EXPECT_EQ(ZentaGamesConstants::REQUEST_TIMEOUT(), 100);

    s.requestTimeoutOverride = std::chrono::milliseconds(250);
    ZentaGamesConstants::setSettings(s);
    // The override changes only requestTimeout(), which can express milliseconds;
    // REQUEST_TIMEOUT() goes on giving the 100 whole seconds of development mode.
    EXPECT_EQ(ZentaGamesConstants::requestTimeout(), std::chrono::milliseconds(250));
    EXPECT_EQ(ZentaGamesConstants::REQUEST_TIMEOUT(), 100);
}

TEST_F(ZentaGamesConstantsTest, BuildSettingsAreWellFormed) {
    const ZentaGamesSettings s = ZentaGamesSettings::fromBuild();
    // Both addresses must use https and end with a slash, the same form that applyEnvironment
    // demands of overrides.
    for (const std::string& url : {s.serverUrlProduction, s.serverUrlDevelopment}) {
        EXPECT_EQ(url.substr(0, 8), "https://") << url;
        EXPECT_EQ(url.back(), '/') << url;
    }
    EXPECT_NE(s.serverUrlDevelopment.find(":5001/"), std::string::npos);
    EXPECT_EQ(s.helpPageUrl.substr(s.helpPageUrl.size() - 8), "help-faq");
    // The number is the length of the expected ending. For a shorter string the subtraction wraps
    // around and substr throws, which also fails the test.
    EXPECT_EQ(s.gameIconUrlTemplate.substr(s.gameIconUrlTemplate.size() - 24), "assets/images/gameicons/");
    EXPECT_EQ(s.fbAppUrl.substr(0, 10), "fb://page/");
    EXPECT_EQ(ZentaGamesConstants::GAME_ID, "qelvaro");
    EXPECT_EQ(ZentaGamesConstants::MAX_ENERGY, 20);
}

TEST_F(ZentaGamesConstantsTest, EnvironmentOverridesForLocalPlay) {
    setenv("PIRROWICK_DEVELOPMENT", "1", 1);
    setenv("PIRROWICK_SERVER_URL_DEVELOPMENT", "https://127.0.0.1:6001/", 1);
    setenv("PIRROWICK_REQUEST_TIMEOUT_MS", "1500", 1);
    setenv("PIRROWICK_CA_FILE", "/tmp/local-ca.pem", 1);
    ZentaGamesSettings s = ZentaGamesSettings::fromBuild();
    // Has to come after fromBuild, since it overwrites the build's values with those found in the
    // environment.
    s.applyEnvironment();
    EXPECT_TRUE(s.isDevelopment);
    EXPECT_EQ(s.serverUrlDevelopment, "https://127.0.0.1:6001/");
    EXPECT_EQ(s.requestTimeoutOverride, std::chrono::milliseconds(1500));
    EXPECT_EQ(s.caFile, "/tmp/local-ca.pem");

    // Puts in one bad value at a time while the other variables keep their good ones, so the
    // exception can be traced to that value: a flag that is not a number, plain http, a missing
    // final slash, and a negative time.
    for (const auto& [name, value] : {std::pair{"PIRROWICK_DEVELOPMENT", "yes"},
                                      std::pair{"PIRROWICK_SERVER_URL_DEVELOPMENT", "http://127.0.0.1:6001/"},
                                      std::pair{"PIRROWICK_SERVER_URL_PRODUCTION", "https://no-slash"},
                                      std::pair{"PIRROWICK_REQUEST_TIMEOUT_MS", "-5"}}) {
        const char* old = std::getenv(name);
        // Copies the old value before setenv, which may invalidate the pointer that getenv
        // returned.
        const std::string saved = old != nullptr ? old : "";
        setenv(name, value, 1);
        ZentaGamesSettings t = ZentaGamesSettings::fromBuild();
        EXPECT_THROW(t.applyEnvironment(), std::invalid_argument) << name << "=" << value;
        if (old != nullptr) {
            setenv(name, saved.c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // The production address is not in this list because the loop above has already restored or
    // removed it.
    for (const char* name : {"PIRROWICK_DEVELOPMENT", "PIRROWICK_SERVER_URL_DEVELOPMENT", "PIRROWICK_REQUEST_TIMEOUT_MS",
                             "PIRROWICK_CA_FILE"}) {
        unsetenv(name);
    }
}

} // namespace
