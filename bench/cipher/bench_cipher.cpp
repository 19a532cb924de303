// The cost of the payload cipher next to its floor, one PBKDF2-HMAC-SHA1 derivation of the same
// parameters (16-byte salt, 1000 iterations, 16-byte key), which every Encrypt and Decrypt pays.
// After the runs it prints the ratios; the aim is Encrypt + Decrypt of a 1 KiB record within
// 1.05 times two bare derivations. Run with --benchmark_repetitions=5 for medians on a busy machine.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <openssl/evp.h>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "backend/EncryptedSave.hpp"
#include "backend/StringCipher.hpp"
#include "platform/prefs/MemoryPreferences.hpp"
#include "platform/types/DateTime.hpp"
#include "platform/types/Json.hpp"

namespace {

using pirrowick::EncryptedSave;
using pirrowick::StringCipher;
using pirrowick::engine::DateTime;
using pirrowick::engine::JsonMember;

// Shared by the bare derivations and the cipher calls, so both sides work on the same key input.
// At 60 characters it stays under the 64-byte block of HMAC-SHA1; a phrase over 64 would be hashed
// down first.
constexpr const char* kPassPhrase = "BenchPassPhrase0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHI";

struct GameData {
    std::int32_t EnergyCount = 0;
    std::int32_t PointsHeight = 0;
    DateTime RechargeTimestamp;
    bool Bonus2XCollected = false;
    // Pairs each JSON key with a pointer to its member. The list is kept by hand: a field added to
    // the struct stays out of it until a pair is added here.
    static constexpr auto jsonMembers() {
        return std::tuple{JsonMember{"EnergyCount", &GameData::EnergyCount},
                          JsonMember{"PointsHeight", &GameData::PointsHeight},
                          JsonMember{"RechargeTimestamp", &GameData::RechargeTimestamp},
                          JsonMember{"Bonus2XCollected", &GameData::Bonus2XCollected}};
    }
};

// Shaped like the stored account.
struct UserLike {
    std::optional<std::string> Email, Username, GoogleProviderId, AppleProviderId, FacebookProviderId;
    std::int32_t GamePoints = 0, NumberOfRefferals = 0, AdsWatched = 0;
    bool Banned = false;
    std::optional<std::string> InvitedBy;
    bool EmailConfirmed = false;
    std::optional<std::string> FirstName, LastName;
    std::int64_t LastAdWatchedTimestamp = 0;
    std::optional<std::string> ReferralCode;
    std::int64_t PingTimestamp = 0;
    std::optional<std::string> provider;
    std::optional<std::vector<std::string>> ConnectedGameIDs;
    bool HasConnectedNewGame = false;
    std::optional<std::string> currentLoginProvider;
    std::optional<GameData> gameData;

    static constexpr auto jsonMembers() {
        using U = UserLike;
        return std::tuple{JsonMember{"Email", &U::Email}, JsonMember{"Username", &U::Username},
                          JsonMember{"GoogleProviderId", &U::GoogleProviderId},
                          JsonMember{"AppleProviderId", &U::AppleProviderId},
                          JsonMember{"FacebookProviderId", &U::FacebookProviderId},
                          JsonMember{"GamePoints", &U::GamePoints}, JsonMember{"NumberOfRefferals", &U::NumberOfRefferals},
                          JsonMember{"AdsWatched", &U::AdsWatched}, JsonMember{"Banned", &U::Banned},
                          JsonMember{"InvitedBy", &U::InvitedBy}, JsonMember{"EmailConfirmed", &U::EmailConfirmed},
                          JsonMember{"FirstName", &U::FirstName}, JsonMember{"LastName", &U::LastName},
                          JsonMember{"LastAdWatchedTimestamp", &U::LastAdWatchedTimestamp},
                          JsonMember{"ReferralCode", &U::ReferralCode}, JsonMember{"PingTimestamp", &U::PingTimestamp},
                          JsonMember{"provider", &U::provider}, JsonMember{"ConnectedGameIDs", &U::ConnectedGameIDs},
                          JsonMember{"HasConnectedNewGame", &U::HasConnectedNewGame},
                          JsonMember{"currentLoginProvider", &U::currentLoginProvider},
                          JsonMember{"gameData", &U::gameData}};
    }
};

// Sets text, numbers, a list and a nested object; AdsWatched, Banned, PingTimestamp and
// HasConnectedNewGame keep their defaults.
UserLike sampleUser() {
    UserLike u;
    u.Email = "player.one@example.org";
    u.Username = "playerone";
    u.GoogleProviderId = "109876543210987654321";
    u.AppleProviderId = "";
    u.FacebookProviderId = "";
    u.GamePoints = 123456;
    u.NumberOfRefferals = 3;
    u.InvitedBy = "friend";
    u.EmailConfirmed = true;
    u.FirstName = "Player";
    u.LastName = "One";
    u.LastAdWatchedTimestamp = 1714552200123;
    u.ReferralCode = "PLAYER1";
    u.provider = "google";
    u.ConnectedGameIDs = std::vector<std::string>{"qelvaro", "another"};
    u.currentLoginProvider = "google";
    // Aggregate initialisation follows declaration order: 17 goes to EnergyCount and 42 to
    // PointsHeight. Swapping those two members would swap the values without a compile error.
    u.gameData = GameData{17, 42, DateTime::fromParts(2030, 1, 2, 3, 4, 5), false};
    return u;
}

// A 1 KiB record text.
std::string record1KiB() {
    std::string s = "{\"Points\":200,\"SurveyPoints\":0,\"SyncGUID\":\"0f8fad5b-d9cb-469f-a165-70867728950e\",\"pad\":\"";
    // Pads to exactly 1024 bytes: the opening text is 88 long and the closing quote and brace take
    // 2, so 934 fillers go in. The opening text must stay within 1022 bytes, or the unsigned
    // subtraction wraps to a huge count.
    s += std::string(1024 - s.size() - 2, 'x');
    s += "\"}";
    return s;
}

// Measures one derivation per iteration. The reporter files its time under this function's name,
// so renaming it means changing the lookup in main.
void BM_BareDerivation(benchmark::State& state) {
    unsigned char salt[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    unsigned char key[16];
    const std::string phrase = kPassPhrase;
    for (auto _ : state) {
        // The 16-byte key fits in one 20-byte SHA-1 output, so the iterations run once; a key over
        // 20 bytes would need a second full pass.
        PKCS5_PBKDF2_HMAC(phrase.data(), static_cast<int>(phrase.size()), salt, sizeof salt,
                          StringCipher::DerivationIterations, EVP_sha1(), sizeof key, key);
        benchmark::DoNotOptimize(key);
        // Gives the next iteration a different input. The byte wraps from 255 to 0, so the salts
        // repeat after 256 iterations.
        salt[0]++;
    }
}
BENCHMARK(BM_BareDerivation);

// One iteration is a full round trip with a derivation in each call, which is why main divides its
// time by twice the bare one.
void BM_EncryptDecrypt1KiB(benchmark::State& state) {
    const std::string text = record1KiB();
    for (auto _ : state) {
        const std::string c = StringCipher::Encrypt(text, kPassPhrase);
        const std::string p = StringCipher::Decrypt(c, kPassPhrase);
        benchmark::DoNotOptimize(p.data());
    }
}
BENCHMARK(BM_EncryptDecrypt1KiB);

// Times the fetch alone: the store, the pass phrase and the saved record are set up before the
// loop. The phrase is set ahead of the save because neither saving nor fetching takes one as an
// argument.
void BM_SecureReadUser(benchmark::State& state) {
    pirrowick::engine::MemoryPreferences prefs;
    EncryptedSave::bind(&prefs);
    StringCipher::setPassPhrase(kPassPhrase);
    EncryptedSave::secureSave("saved_account", std::optional<UserLike>(sampleUser()));
    for (auto _ : state) {
        auto user = EncryptedSave::secureFetch<std::optional<UserLike>>("saved_account");
        benchmark::DoNotOptimize(user);
    }
    // prefs is a local whose address was passed to bind, so the binding is dropped before it goes
    // out of scope. The phrase is shared state too and is cleared with it.
    EncryptedSave::reset();
    StringCipher::clearPassPhrase();
}
BENCHMARK(BM_SecureReadUser);

// The same comparison with both sides measured in turns inside one loop, so that a busy machine
// slows both alike: reports the ratio as the counter "ratio".
void BM_EncryptDecryptOverTwoDerivationsInTurns(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::string text = record1KiB();
    const std::string phrase = kPassPhrase;
    unsigned char salt[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
    unsigned char key[16];
    Clock::duration bare{}, cipher{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // Two derivations match the one in Encrypt plus the one in Decrypt below.
        for (int i = 0; i < 2; ++i) {
            PKCS5_PBKDF2_HMAC(phrase.data(), static_cast<int>(phrase.size()), salt, sizeof salt,
                              StringCipher::DerivationIterations, EVP_sha1(), sizeof key, key);
            benchmark::DoNotOptimize(key);
            salt[0]++;
        }
        const auto t1 = Clock::now();
        const std::string c = StringCipher::Encrypt(text, kPassPhrase);
        const std::string p = StringCipher::Decrypt(c, kPassPhrase);
        benchmark::DoNotOptimize(p.data());
        const auto t2 = Clock::now();
        bare += t1 - t0;
        cipher += t2 - t1;
    }
    // Divides the totals of all iterations instead of averaging a ratio per turn: 2.0 s bare and
    // 2.1 s cipher give 1.05.
    state.counters["ratio"] = std::chrono::duration<double>(cipher).count() / std::chrono::duration<double>(bare).count();
}
BENCHMARK(BM_EncryptDecryptOverTwoDerivationsInTurns);

// Keeps each benchmark's mean real time per iteration, to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With --benchmark_repetitions the median is kept; otherwise the single run.
        for (const Run& run : runs) {
            // The function name alone, without arguments or a repetition suffix, so it matches the
            // strings main looks up.
            const std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_times[name] = run.GetAdjustedRealTime();
                // From here on, single runs under this name no longer overwrite the stored time;
                // until then each later repetition replaces the one before.
                m_fromMedian[name] = true;
            } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !m_fromMedian[name]) {
                m_times[name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Gives nothing for a benchmark that has no recorded time, such as one left out by a filter,
    // and main then skips the ratio that needs it.
    std::optional<double> time(const std::string& name) const {
        const auto it = m_times.find(name);
        return it == m_times.end() ? std::nullopt : std::optional<double>(it->second);
    }

private:
    std::map<std::string, double> m_times;
    std::map<std::string, bool> m_fromMedian;
};

} // namespace

// Written out instead of using BENCHMARK_MAIN because the ratios need a custom reporter that is
// read after the runs.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto bare = reporter.time("BM_BareDerivation");
    const auto both = reporter.time("BM_EncryptDecrypt1KiB");
    const auto read = reporter.time("BM_SecureReadUser");
    if (bare && both) {
        // For example, 0.50 for bare and 1.03 for both give 1.03 / (2 * 0.50) = 1.03. The
        // benchmarks compared here set no time unit of their own, so the units cancel.
        std::printf("Encrypt + Decrypt of 1 KiB / two bare derivations: %.3f (aim: at most 1.05)\n", *both / (2 * *bare));
    }
    if (bare && read) {
        std::printf("secure read of a stored account / one bare derivation: %.3f\n", *read / *bare);
    }
    benchmark::Shutdown();
    return 0;
}
