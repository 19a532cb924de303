#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "platform/Preferences.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace pirrowick::engine {

/// The engine's preferences in an SQLite database (WAL mode), one row per key.
///
/// Every write is committed at once, so it survives a crash of the game even before `save`; `save`
/// also forces it to the disk (it survives a crash of the system). Reads come from a copy held in
/// memory. Rewriting a key with the value it already holds writes nothing.
///
/// A database file that is corrupt or cannot be read is never overwritten: it is reported in the log
/// and renamed with the suffix ".corrupt-N" (with its "-wal" and "-shm" files), and a new database
/// starts. When even that is impossible (the folder cannot be written, or another process holds the
/// file locked), the values are kept in memory for this run and the reason is logged.
/// One process at a time; main thread only.
class SqlitePreferences final : public Preferences {
public:
    /// Opens or creates the database at `file`, creating its folder.
    explicit SqlitePreferences(std::filesystem::path file);
    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    /// "$XDG_DATA_HOME/pirrowick/preferences.db", or "~/.local/share/pirrowick/preferences.db" when
    /// XDG_DATA_HOME is unset or not absolute.
    static std::filesystem::path defaultPath();

    bool hasKey(std::string_view key) const override;
    int getInt(std::string_view key, int defaultValue = 0) const override;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const override;

    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;

    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    void save() override;

    const std::filesystem::path& path() const { return m_path; }
    /// False when the values live in memory only (see above).
    bool isPersistent() const { return m_db != nullptr; }

private:
    using Value = std::variant<int, float, std::string>;

    bool open();
    bool loadAll();
    void close();
    void moveAside(const std::string& reason);
    void write(std::string_view key, Value value);
    bool step(sqlite3_stmt* statement, const char* what);

    std::filesystem::path m_path;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    std::map<std::string, Value, std::less<>> m_values;
};

} // namespace pirrowick::engine
