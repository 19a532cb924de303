#pragma once

#include "platform/types/Json.hpp"

#include <array>
#include <optional>
#include <string_view>

namespace pirrowick::server {

/// Where a cash-out goes; travels by name ("Blockchain", "Coinbase", "PayPal").
enum class WithdrawType { Blockchain = 0, Coinbase = 1, PayPal = 2 };

constexpr auto jsonEnumNames(WithdrawType) {
    using N = engine::JsonEnumName<WithdrawType>;
    return std::array{N{WithdrawType::Blockchain, "Blockchain"}, N{WithdrawType::Coinbase, "Coinbase"},
                      N{WithdrawType::PayPal, "PayPal"}};
}

/// The name as sent.
constexpr std::string_view withdrawTypeName(WithdrawType type) {
    switch (type) {
    case WithdrawType::Blockchain:
        return "Blockchain";
    case WithdrawType::Coinbase:
        return "Coinbase";
    case WithdrawType::PayPal:
        return "PayPal";
    }
    return "";
}

/// The type a name denotes, exact letter case; nothing for any other text.
inline std::optional<WithdrawType> parseWithdrawType(std::string_view name) {
    for (WithdrawType t : {WithdrawType::Blockchain, WithdrawType::Coinbase, WithdrawType::PayPal}) {
        if (withdrawTypeName(t) == name) {
            return t;
        }
    }
    return std::nullopt;
}

} // namespace pirrowick::server
