#pragma once

#include "platform/types/Json.hpp"

#include <array>
#include <optional>
#include <string_view>

namespace pirrowick::server {

/// What a cash-out pays in; travels by name ("USDT", "USD", "ETH", "BTC").
enum class Currency { USDT = 0, USD = 1, ETH = 2, BTC = 3 };

constexpr auto jsonEnumNames(Currency) {
    using N = engine::JsonEnumName<Currency>;
    return std::array{N{Currency::USDT, "USDT"}, N{Currency::USD, "USD"}, N{Currency::ETH, "ETH"},
                      N{Currency::BTC, "BTC"}};
}

constexpr std::string_view currencyName(Currency currency) {
    switch (currency) {
    case Currency::USDT:
        return "USDT";
    case Currency::USD:
        return "USD";
    case Currency::ETH:
        return "ETH";
    case Currency::BTC:
        return "BTC";
    }
    return "";
}

/// The currency a name denotes, exact letter case; nothing for any other text.
inline std::optional<Currency> parseCurrency(std::string_view name) {
    for (Currency c : {Currency::USDT, Currency::USD, Currency::ETH, Currency::BTC}) {
        if (currencyName(c) == name) {
            return c;
        }
    }
    return std::nullopt;
}

} // namespace pirrowick::server
