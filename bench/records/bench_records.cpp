// What the game's stores and input rules cost per call: every store read deciphers anew, so the
// account and notification operations are dominated by key derivations.
#include <benchmark/benchmark.h>

#include <string>

#include "accounts/AccountManager.hpp"
#include "backend/EncryptedSave.hpp"
#include "backend/StringCipher.hpp"
#include "economy/StringUtils.hpp"
#include "economy/User.hpp"
#include "notifications/GameNotificationManager.hpp"
#include "platform/prefs/MemoryPreferences.hpp"
#include "platform/types/Json.hpp"

namespace {

using namespace pirrowick;

// A bound in-memory store with a pass phrase for the benchmark's run.
struct Store {
    // The cipher and the save class keep these settings in static state, so a benchmark builds its
    // Store before its first AccountManager or GameNotificationManager call.
    Store() {
        StringCipher::setPassPhrase("BenchPassPhrase0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHI");
        EncryptedSave::bind(&prefs);
    }
    // Runs before the member prefs is destroyed, so the pointer given to bind is still valid when
    // EncryptedSave is reset.
    ~Store() {
        EncryptedSave::reset();
        StringCipher::clearPassPhrase();
    }
    engine::MemoryPreferences prefs;
};

User sampleUser() {
    User u;
    u.Email = "ana@example.com";
    u.Username = "ana_01";
    u.provider = "email";
    u.ConnectedGameIDs = std::vector<std::string>{"qelvaro", "other"};
    u.gameData = GameUserData{12, 40, engine::DateTime::fromParts(2024, 5, 1, 8, 30, 0), false};
    return u;
}

void BM_IsValidEmail(benchmark::State& state) {
    // A quoted display name with the address in angle brackets, so the parser has to handle both
    // parts and not just a bare address.
    const std::string address = "\"Ana Lopes\" <ana.lopes+games@mail.example.co.uk>";
    for (auto _ : state) {
        benchmark::DoNotOptimize(StringUtils::IsValidEmail(address));
    }
}
BENCHMARK(BM_IsValidEmail);

void BM_UserJsonRoundTrip(benchmark::State& state) {
    const User user = sampleUser();
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::Json::deserialize<User>(engine::Json::serialize(user)));
    }
}
BENCHMARK(BM_UserJsonRoundTrip);

void BM_AccountGetEnergy(benchmark::State& state) {
    Store store;
    // Set once outside the loop, so the cost of storing the account is not in the timing.
    AccountManager::SetAccount(sampleUser(), "email", std::nullopt);
    for (auto _ : state) {
        benchmark::DoNotOptimize(AccountManager::GetEnergy());
    }
    // Must come before the end of the scope, where store unbinds the preferences and clears the
    // pass phrase.
    AccountManager::resetRunState();
}
BENCHMARK(BM_AccountGetEnergy)->Unit(benchmark::kMicrosecond);

void BM_AccountUseEnergy(benchmark::State& state) {
    Store store;
    AccountManager::SetAccount(sampleUser(), "email", std::nullopt);
    for (auto _ : state) {
        // The account is not set again between iterations, so each call works on what the one
        // before it left behind.
        AccountManager::UseEnergy();
    }
    AccountManager::resetRunState();
}
BENCHMARK(BM_AccountUseEnergy)->Unit(benchmark::kMicrosecond);

void BM_GuestUpdateLocalPoints(benchmark::State& state) {
    Store store;
    // No account is set on the fresh store, which is what makes this the guest case.
    for (auto _ : state) {
        AccountManager::UpdateLocalPoints(1, false);
    }
}
BENCHMARK(BM_GuestUpdateLocalPoints)->Unit(benchmark::kMicrosecond);

void BM_DisplayNotifications(benchmark::State& state) {
    Store store;
    NotificationsDataDTO data;
    data.Version = 1;
    // List is an optional: it needs a value, here an empty list, before push_back can reach
    // through it.
    data.List.emplace();
    for (int i = 0; i < state.range(0); ++i) {
        Notification n;
        n.Id = i;
        // Types cycle through 0, 1 and 2, so 10 notifications give four of type 0 and three each
        // of types 1 and 2.
        n.Type = i % 3;
        n.Title = "Notification " + std::to_string(i);
        n.Message = std::string(200, 'x');
        data.List->push_back(n);
    }
    GameNotificationManager::UpdateNotifications(data);
    for (auto _ : state) {
        benchmark::DoNotOptimize(GameNotificationManager::GetDisplayNotifications());
    }
    GameNotificationManager::resetRunState();
}
BENCHMARK(BM_DisplayNotifications)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
