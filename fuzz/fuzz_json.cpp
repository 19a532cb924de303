// The JSON record mechanism: `JsonValue::parse` (exact number texts, member order, depth limit),
// the case-insensitive member lookup, and `Json::deserialize` into every record the game and the
// reference back-end read from the wire or the store. Reading either succeeds or raises
// `JsonError`; what was read writes out and reads back to the same text.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/AuthenticationHTTPService.hpp"
#include "backend/AuthenticationResponse.hpp"
#include "backend/BaseHTTPService.hpp"
#include "backend/Secrets.hpp"
#include "economy/DeleteAccountDTO.hpp"
#include "economy/GameSettings.hpp"
#include "economy/GameSettingsDTO.hpp"
#include "economy/PointsSyncDTO.hpp"
#include "economy/User.hpp"
#include "economy/UserRefreshGamesResponse.hpp"
#include "economy/UserResponse.hpp"
#include "notifications/NotificationsDataDTO.hpp"
#include "platform/types/Json.hpp"
#include "server/records/ApiFailure.hpp"
#include "server/records/MoreGamesResponse.hpp"
#include "server/records/PendingWithdrawResponse.hpp"
#include "server/records/RequestWithdrawData.hpp"
#include "server/records/RequestWithdrawResponse.hpp"
#include "server/records/WithdrawHistoryResponse.hpp"
#include "server/records/WithdrawPriceResponse.hpp"
#include "support/FuzzSupport.hpp"

namespace {

using namespace pirrowick;
using engine::Json;
using engine::JsonError;
using engine::JsonValue;
using fuzz::require;

// Reads `value` as T; on success the written form must read back and write the same text again.
template <class T>
void readAs(const JsonValue& value) {
    T first{};
    try {
        first = Json::fromValue<T>(value);
    } catch (const JsonError&) {
        return;
    }
    const std::string written = Json::serialize(first);
    T second{};
    try {
        second = Json::deserialize<T>(written);
    } catch (const JsonError& e) {
        std::fprintf(stderr, "written: %s\nerror: %s\n", written.c_str(), e.what());
        require(false, "what was read writes out as JSON that reads back");
    }
    require(Json::serialize(second) == written, "writing what was read back gives the same text");
}

// The case-insensitive lookup of every member name of the value, checked against a plain search.
void checkLookup(const JsonValue& value) {
    if (!value.isObject()) {
        return;
    }
    for (const auto& entry : value.members()) {
        const JsonValue* found = value.find(entry.key);
        require(found != nullptr, "every member is found by its own name");
        const JsonValue* exact = nullptr;
        for (const auto& other : value.members()) {
            if (other.key == entry.key) {
                exact = &other.value;
                break;
            }
        }
        require(found == exact, "an exact match is preferred");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    JsonValue value;
    try {
        value = JsonValue::parse(text);
    } catch (const JsonError&) {
        return 0;
    }
    const std::string dumped = value.dump();
    JsonValue again;
    try {
        again = JsonValue::parse(dumped);
    } catch (const JsonError&) {
        require(false, "a dumped value parses");
    }
    require(again.dump() == dumped, "dumping is stable");
    checkLookup(value);
    if (value.isObject()) {
        for (const auto& entry : value.members()) {
            checkLookup(entry.value);
        }
    }

    // The game's records (wire and store).
    readAs<std::optional<AuthenticationResponse>>(value);
    readAs<AuthenticationResponse>(value);
    readAs<std::optional<User>>(value);
    readAs<GameUserData>(value);
    readAs<std::optional<PointsSyncDTO>>(value);
    readAs<std::optional<GameSettings>>(value);
    readAs<GameSettingsDTO>(value);
    readAs<std::optional<NotificationsDataDTO>>(value);
    readAs<UserResponse>(value);
    readAs<UserRefreshGamesResponse>(value);
    readAs<DeleteAccountDTO>(value);
    readAs<std::optional<BaseHTTPService::EncryptedData>>(value);
    readAs<AuthenticationHTTPService::EmailLoginData>(value);
    readAs<AuthenticationHTTPService::VerifyEmailAccountData>(value);
    readAs<Secrets>(value);
    // The back-end's records.
    readAs<server::RequestWithdrawData>(value);
    readAs<server::RequestWithdrawResponse>(value);
    readAs<server::WithdrawHistoryResponse>(value);
    readAs<server::PendingWithdrawResponse>(value);
    readAs<server::WithdrawPriceResponse>(value);
    readAs<server::MoreGamesResponse>(value);
    readAs<server::ApiFailure>(value);
    // Plain values and containers as the store keeps them.
    readAs<bool>(value);
    readAs<std::int32_t>(value);
    readAs<std::int64_t>(value);
    readAs<std::uint8_t>(value);
    readAs<std::uint64_t>(value);
    readAs<double>(value);
    readAs<float>(value);
    readAs<engine::Decimal>(value);
    readAs<engine::DateTime>(value);
    readAs<engine::Guid>(value);
    readAs<std::optional<std::string>>(value);
    readAs<std::string>(value);
    readAs<std::vector<std::uint8_t>>(value);
    readAs<std::map<std::string, std::vector<std::uint8_t>>>(value);
    readAs<std::map<std::int32_t, std::string>>(value);
    readAs<std::optional<std::vector<std::int32_t>>>(value);
    readAs<std::vector<std::optional<std::string>>>(value);
    readAs<std::shared_ptr<User>>(value);
    readAs<std::unique_ptr<Notification>>(value);
    readAs<engine::JsonValue>(value);
    return 0;
}
