#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "backend/EncryptedSave.hpp"
#include "backend/StringCipher.hpp"
#include "economy/GameSettings.hpp"
#include "platform/prefs/MemoryPreferences.hpp"

namespace pirrowick::testing {

/// A fresh in-memory store for each case: `EncryptedSave` bound to its own preferences, a pass
/// phrase made for this run (never the developer's secrets), and the game settings' run state
/// forgotten before and after. Derive store tests from it; reset further stores in SetUp/TearDown.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        StringCipher::setPassPhrase(runPassPhrase());
        EncryptedSave::bind(&prefs);
        GameSettings::resetRunState();
    }

    void TearDown() override {
        GameSettings::resetRunState();
        EncryptedSave::reset();
        StringCipher::clearPassPhrase();
    }

    /// The raw text the preferences hold under `key` ("" when absent).
    std::string raw(const char* key) const { return prefs.getString(key, ""); }

    /// 60 letters and digits from the cryptographic generator, the same for the whole test program.
    static const std::string& runPassPhrase() {
        static const std::string phrase = [] {
            std::string p;
            while (p.size() < 60) {
                for (std::uint8_t b : StringCipher::Generate256BitsOfRandomEntropy()) {
                    char hex[3];
                    std::snprintf(hex, sizeof hex, "%02x", b);
                    p += hex;
                }
            }
            return p.substr(0, 60);
        }();
        return phrase;
    }

    engine::MemoryPreferences prefs;
};

} // namespace pirrowick::testing
