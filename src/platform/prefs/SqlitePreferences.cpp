/*
 * Serves preferences from a map in memory and mirrors changes into a SQLite file. The constructor
 * opens the file and loads the rows of known kinds; after that getters read only the map, while
 * setters and deletes run a prepared statement first and then update the map. When no usable file
 * could be opened, m_db is null and the same calls work on the map alone. The prepared statements
 * live exactly as long as the connection they belong to. A damaged file is renamed rather than
 * deleted, and a new one is started in its place.
 */
#include "platform/prefs/SqlitePreferences.hpp"

#include <cstdlib>
#include <sqlite3.h>
#include <system_error>

#include "platform/Log.hpp"

namespace pirrowick::engine {
namespace {

// These numbers are stored in the kind column, so changing one would make existing files load
// under the wrong type.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindString = 2;
// A second game process holding the file briefly should not stall the frame for long.
constexpr int kBusyTimeoutMs = 200;

// The value column has no declared type, so SQLite keeps each value in the form it was bound in.
// IF NOT EXISTS also accepts a table with other columns; that shows only when open prepares its
// statements.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value) WITHOUT ROWID";

// Result codes after which the file itself is unusable, rather than busy.
bool isDamaged(int code) {
    // Extended codes carry the primary code in the low byte: SQLITE_IOERR_READ is 266, and 266 &
    // 0xFF is 10, SQLITE_IOERR. SQLITE_BUSY is not in the list, so a file locked by another
    // process stays where it is.
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_CANTOPEN ||
           primary == SQLITE_IOERR || primary == SQLITE_FORMAT || primary == SQLITE_SCHEMA ||
           primary == SQLITE_ERROR || primary == SQLITE_PERM || primary == SQLITE_READONLY;
}

} // namespace

SqlitePreferences::SqlitePreferences(std::filesystem::path file) : m_path(std::move(file)) {
    std::error_code ec;
    if (m_path.has_parent_path()) {
        std::filesystem::create_directories(m_path.parent_path(), ec);
    }
    if (open() && loadAll()) {
        return;
    }
    // A null m_db tells a failed open from a failed loadAll, which leaves the connection open.
    if (m_db == nullptr) {
        return; // open() already decided and logged
    }
    // The file opened but its content could not be read back.
    moveAside("its content cannot be read");
    // One retry only. It works on a new file, or on the old one if the rename failed; when it
    // fails too, close puts the object in its memory-only state.
    if (!(open() && loadAll())) {
        close();
        Log::error("preferences: keeping values in memory only for this run");
    }
}

SqlitePreferences::~SqlitePreferences() { close(); }

std::filesystem::path SqlitePreferences::defaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    // A relative XDG_DATA_HOME is ignored. With HOME=/home/u the fallback gives
    // /home/u/.local/share/pirrowick/preferences.db; without HOME the path starts at the current
    // directory.
    if (xdg != nullptr && *xdg != '\0' && std::filesystem::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home != nullptr && *home != '\0' ? home : ".") / ".local" / "share";
    }
    return base / "pirrowick" / "preferences.db";
}

bool SqlitePreferences::open() {
    // The second attempt runs only after the first has tried to move a damaged file aside; other
    // failures return at once. On failure m_db stays null.
    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(m_path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        std::string failure;
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            sqlite3_extended_result_codes(db, 1);
            // quick_check reads every page: a damaged file shows here, before anything is written.
            char* message = nullptr;
            std::string check;
            rc = sqlite3_exec(
                db, "PRAGMA quick_check",
                [](void* out, int, char** values, char**) {
                    if (values[0] != nullptr && static_cast<std::string*>(out)->empty()) {
                        *static_cast<std::string*>(out) = values[0];
                    }
                    return 0;
                },
                &check, &message);
            if (rc == SQLITE_OK && check != "ok") {
                rc = SQLITE_CORRUPT;
                failure = "integrity check failed: " + check.substr(0, 120);
            }
            if (rc == SQLITE_OK) {
                sqlite3_free(message);
                message = nullptr;
                // With WAL and synchronous=NORMAL a commit does not wait for the disk, which keeps
                // setters quick; a power cut can lose recent changes until a checkpoint, such as
                // the one in save, syncs them.
                rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, &message);
            }
            if (rc == SQLITE_OK) {
                rc = sqlite3_exec(db, kSchema, nullptr, nullptr, &message);
            }
            if (rc != SQLITE_OK && failure.empty()) {
                failure = message != nullptr ? message : sqlite3_errstr(rc);
            }
            sqlite3_free(message);
        } else {
            failure = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        }
        if (rc == SQLITE_OK) {
            // close works on the members, so the handle is stored before the statements are
            // prepared; a failure below then releases everything made so far.
            m_db = db;
            const char* upsert =
                "INSERT INTO preferences(key, kind, value) VALUES(?1, ?2, ?3)"
                " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
            if (sqlite3_prepare_v3(m_db, upsert, -1, SQLITE_PREPARE_PERSISTENT, &m_upsert, nullptr) != SQLITE_OK ||
                sqlite3_prepare_v3(m_db, "DELETE FROM preferences WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                   &m_delete, nullptr) != SQLITE_OK ||
                sqlite3_prepare_v3(m_db, "DELETE FROM preferences", -1, SQLITE_PREPARE_PERSISTENT, &m_deleteAll,
                                   nullptr) != SQLITE_OK) {
                // The table exists with another shape: the file is not ours to write.
                failure = sqlite3_errmsg(m_db);
                close();
                rc = SQLITE_SCHEMA;
            } else {
                return true;
            }
        } else {
            sqlite3_close_v2(db);
        }
        const bool exists = std::filesystem::exists(m_path);
        if (attempt == 0 && exists && isDamaged(rc)) {
            moveAside(failure);
            continue;
        }
        Log::error("preferences: cannot open " + m_path.string() + " (" + failure +
                   "); keeping values in memory only for this run");
        return false;
    }
    return false;
}

bool SqlitePreferences::loadAll() {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT key, kind, value FROM preferences", -1, &select, nullptr) != SQLITE_OK) {
        return false;
    }
    // Rows gather in a local map that replaces m_values only after SQLITE_DONE, so a read that
    // breaks off halfway leaves the old values untouched.
    std::map<std::string, Value, std::less<>> values;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyText != nullptr ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        switch (sqlite3_column_int(select, 1)) {
        case kKindInt:
            values.insert_or_assign(std::move(key), static_cast<int>(sqlite3_column_int64(select, 2)));
            break;
        case kKindFloat:
            values.insert_or_assign(std::move(key), static_cast<float>(sqlite3_column_double(select, 2)));
            break;
        case kKindString: {
            // SQLite returns null for an empty blob, hence the fallback with length 0.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_blob(select, 2));
            values.insert_or_assign(std::move(key),
                                    std::string(text != nullptr ? text : "",
                                                static_cast<size_t>(sqlite3_column_bytes(select, 2))));
            break;
        }
        default:
            break; // a kind this build does not know: not a value it can return
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        return false;
    }
    m_values = std::move(values);
    return true;
}

void SqlitePreferences::close() {
    // Finalizing null does nothing, so close may run repeatedly or after a partial open.
    // Statements go first, since sqlite3_close_v2 keeps the connection alive until its last
    // statement is finalized.
    sqlite3_finalize(m_upsert);
    sqlite3_finalize(m_delete);
    sqlite3_finalize(m_deleteAll);
    m_upsert = m_delete = m_deleteAll = nullptr;
    if (m_db != nullptr) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void SqlitePreferences::moveAside(const std::string& reason) {
    close();
    std::error_code ec;
    std::filesystem::path target;
    // Takes the first free number, so earlier copies survive: if preferences.db.corrupt-1 exists,
    // the next is preferences.db.corrupt-2.
    for (int n = 1;; ++n) {
        target = m_path;
        target += ".corrupt-" + std::to_string(n);
        if (!std::filesystem::exists(target, ec)) {
            break;
        }
    }
    std::filesystem::rename(m_path, target, ec);
    if (ec) {
        Log::error("preferences: " + m_path.string() + " is unreadable (" + reason + ") and cannot be moved aside (" +
                   ec.message() + ")");
        return;
    }
    // SQLite finds the log by the database's name plus -wal, so the log must move with its file to
    // stay usable and not sit beside the new one: preferences.db-wal becomes
    // preferences.db.corrupt-1-wal.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = m_path;
        side += suffix;
        std::filesystem::path sideTarget = target;
        sideTarget += suffix;
        if (std::filesystem::exists(side, ec)) {
            std::filesystem::rename(side, sideTarget, ec);
        }
    }
    Log::error("preferences: " + m_path.string() + " is unreadable (" + reason + "); moved aside to " +
               target.string() + " and starting afresh");
}

bool SqlitePreferences::step(sqlite3_stmt* statement, const char* what) {
    const int rc = sqlite3_step(statement);
    // A stepped statement must be reset before it can be bound again; clearing the bindings drops
    // the copied key and value.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc != SQLITE_DONE) {
        Log::error(std::string("preferences: ") + what + " failed: " + sqlite3_errmsg(m_db));
        return false;
    }
    return true;
}

void SqlitePreferences::write(std::string_view key, Value value) {
    const auto it = m_values.find(key);
    // An unchanged value costs no commit. The variant compares types first, so int 1 over float
    // 1.0 is still written.
    if (it != m_values.end() && it->second == value) {
        return;
    }
    if (m_db != nullptr) {
        sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(m_upsert, 2, kKindInt);
            sqlite3_bind_int64(m_upsert, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_int(m_upsert, 2, kKindFloat);
            sqlite3_bind_double(m_upsert, 3, static_cast<double>(*f));
        } else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_int(m_upsert, 2, kKindString);
            // Stored as a blob so that any bytes come back exactly.
            sqlite3_bind_blob(m_upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        step(m_upsert, "writing a key");
    }
    // The map takes the value even when the statement failed, so this run reads the new value
    // although the file may keep the old one.
    if (it != m_values.end()) {
        it->second = std::move(value);
    } else {
        m_values.emplace(std::string(key), std::move(value));
    }
}

bool SqlitePreferences::hasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

int SqlitePreferences::getInt(std::string_view key, int defaultValue) const {
    const auto it = m_values.find(key);
    return it != m_values.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : defaultValue;
}

float SqlitePreferences::getFloat(std::string_view key, float defaultValue) const {
    const auto it = m_values.find(key);
    return it != m_values.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second)
                                                                              : defaultValue;
}

std::string SqlitePreferences::getString(std::string_view key, std::string_view defaultValue) const {
    const auto it = m_values.find(key);
    return it != m_values.end() && std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second)
                                                                                    : std::string(defaultValue);
}

void SqlitePreferences::setInt(std::string_view key, int value) { write(key, value); }
void SqlitePreferences::setFloat(std::string_view key, float value) { write(key, value); }
void SqlitePreferences::setString(std::string_view key, std::string_view value) { write(key, std::string(value)); }

void SqlitePreferences::deleteKey(std::string_view key) {
    const auto it = m_values.find(key);
    // An absent key runs no statement, so a row whose kind loadAll skipped stays in the file.
    if (it == m_values.end()) {
        return;
    }
    if (m_db != nullptr) {
        sqlite3_bind_text(m_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        step(m_delete, "deleting a key");
    }
    m_values.erase(it);
}

void SqlitePreferences::deleteAll() {
    if (m_db != nullptr) {
        // Unlike deleteKey, this also removes rows of kinds that loadAll skipped.
        step(m_deleteAll, "deleting all keys");
    }
    m_values.clear();
}

void SqlitePreferences::save() {
    if (m_db == nullptr) {
        return;
    }
    // Copies the committed log into the database file and syncs both to the disk.
    const int rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    // SQLITE_BUSY means another connection kept the checkpoint from finishing. The changes are
    // already committed to the log, where a later checkpoint can pick them up, so it is not
    // reported as an error.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
        Log::error(std::string("preferences: saving failed: ") + sqlite3_errmsg(m_db));
    }
}

} // namespace pirrowick::engine
