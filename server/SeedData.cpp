/*
 * Fills a new database with development data: games with their settings and notifications,
 * withdrawal methods and exchange rates. apply() walks the constant tables and, for each game,
 * writes the game row first and then the rows that carry its id. It uses plain INSERTs, does not
 * look for existing rows and opens no transaction itself.
 */
#include "server/SeedData.hpp"

#include "economy/GameSettingsDTO.hpp"
#include "platform/types/DateTime.hpp"
#include "platform/types/Json.hpp"
#include "server/Database.hpp"

#include <string>
#include <vector>

namespace pirrowick::server {
namespace {

struct SeedGame {
    const char* id;
    const char* storeId;
    const char* name;
    bool featured;
};

// This game first; the others are the maker's further titles for the catalogue and the
// connected-games bonus.
const SeedGame kGames[] = {
    {"qelvaro", "com.zentagames.pirrowick", "Pirrowick", false},
    {"velmoro", "com.zentagames.velmoro", "Velmoro Blocks", true},
    {"quintara", "com.zentagames.quintara", "Quintara Words", false},
    {"drosselbay", "com.zentagames.drosselbay", "Drossel Bay", false},
    {"lumitide", "com.zentagames.lumitide", "Lumitide", false},
};

// One notice, given to every game alike, so its id repeats across games and identifies a row only
// together with the game id.
struct SeedNotification {
    int id;
    int type;
    const char* title;
    const char* message;
    int year;
    int month;
    int day;
};

const SeedNotification kNotifications[] = {
    {1, 0, "Welcome to Pirrowick",
     "Sort the rings, earn points and cash them out once you reach the minimum.", 2024, 1, 15},
    {2, 2, "Weekend event", "Every fifth ad you watch this weekend may pay double points.", 2024, 2, 2},
    {3, 1, "Local server",
     "You are playing against the local development server: points and cash-outs are for testing.", 2024, 3,
     1},
};

// The games differ only in GameId. The three point limits feed the caps in PointsLedger: a
// registration may bring 20000 ordinary and 400000 survey points, a guest batch 15000 and 300000,
// a pending batch 100000 and 1000000.
GameSettingsDTO defaultSettings(const char* gameId) {
    GameSettingsDTO s;
    s.GameId = gameId;
    s.Mediation = std::nullopt;
    s.isDisabled = false;
    // Must agree with the version that apply() writes into the `version` column beside this JSON.
    s.Version = 1;
    s.PointsExchangeRateUSD = engine::Decimal(1000000);
    // Parsed from text, so the decimal does not pass through binary floating point.
    s.DefaultECPM = engine::Decimal::parse("0.5");
    s.PangleDefaultECPM = engine::Decimal::parse("1.0");
    s.MaxAcceptedECPM = engine::Decimal(20);
    s.MinReward = 25;
    s.RewardedAdEarningsToPoints = 0.4;
    s.InterstitialAdEarningsToPoints = 0.4;
    s.MaxPointsPerUpdate = 20000;
    s.MaxOfflinePoints = 15000;
    s.MaxPendingPoints = 100000;
    s.RequiredAndroidVersion = -1;
    s.RequirediOSVersion = -1;
    s.iOSVersionInReview = -1;
    s.UseAads = true;
    return s;
}

} // namespace

void SeedData::apply(Database& db) {
    // Becomes the sort order, 0 to 4, so the sequence of kGames decides the order stored for the
    // catalogue.
    int order = 0;
    for (const SeedGame& g : kGames) {
        db.prepare("INSERT INTO games (game_id, store_id, name, is_featured, sort_order) VALUES (?1, ?2, ?3, "
                   "?4, ?5)")
            .bind(1, g.id)
            .bind(2, g.storeId)
            .bind(3, g.name)
            .bind(4, g.featured)
            .bind(5, order++)
            .run();
        // The settings are stored whole as JSON, with the version repeated as a column of its own.
        db.prepare("INSERT INTO game_settings (game_id, version, settings_json) VALUES (?1, 1, ?2)")
            .bind(1, g.id)
            .bind(2, engine::Json::serialize(defaultSettings(g.id)))
            .run();
        db.prepare("INSERT INTO notification_lists (game_id, version) VALUES (?1, 1)").bind(1, g.id).run();
        // Five games with three notices each make 15 rows.
        for (const SeedNotification& n : kNotifications) {
            db.prepare("INSERT INTO notifications (game_id, id, type, title, message, created_at) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
                .bind(1, g.id)
                .bind(2, n.id)
                .bind(3, n.type)
                .bind(4, n.title)
                .bind(5, n.message)
                .bind(6, engine::DateTime::fromParts(n.year, n.month, n.day, 9).ticks())
                .run();
        }
    }
    for (const char* method : {"Blockchain", "Coinbase", "PayPal"}) {
        // Every method starts out available and without a fee. The fee is written as text, like
        // the rates below.
        db.prepare("INSERT INTO withdraw_methods (withdraw_type, available, fee_usd) VALUES (?1, 1, '0')")
            .bind(1, method)
            .run();
    }
    // Reference rates for development; an operator replaces them.
    const std::pair<const char*, const char*> rates[] = {
        {"USD", "1"}, {"USDT", "1"}, {"ETH", "2500"}, {"BTC", "60000"}};
    // Each rate is the dollar value of one unit, so 0.5 ETH at 2500 is worth 1250 USD. Binding
    // text hands the digits over exactly as written.
    for (const auto& [currency, rate] : rates) {
        db.prepare("INSERT INTO exchange_rates (currency, usd_per_unit) VALUES (?1, ?2)")
            .bind(1, currency)
            .bind(2, rate)
            .run();
    }
}

} // namespace pirrowick::server
