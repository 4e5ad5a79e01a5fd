#include "engine/prefs/backends/sqlite_store.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <ctime>
#include <string_view>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/saturate.h"
#include "engine/prefs/player_prefs.h"

namespace engine::prefs_detail {

namespace {
// Long enough to ride out the tool writing while the game runs, short enough
// that a stuck lock does not freeze a save for long.
constexpr int kBusyTimeoutMs = 500;

bool IsUnreadable(int code) {
    code &= 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

std::filesystem::path AsideName(const std::filesystem::path& file) {
    std::string base = file.string() + ".corrupt-" + TimeStamp();
    std::filesystem::path aside = base;
    for (int n = 2; std::filesystem::exists(aside); ++n)
        aside = base + "-" + std::to_string(n);
    return aside;
}

// Moves the file and any journal it left behind out of the way, so the new
// store does not replay a journal that belongs to the broken one.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& aside) {
    aside = AsideName(file);
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    if (error) {
        Log::Error("Cannot move the unreadable preference store " + file.string() +
                   " aside: " + error.message());
        return false;
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::filesystem::path side = file.string() + suffix;
        if (std::filesystem::exists(side, error))
            std::filesystem::rename(side, aside.string() + suffix, error);
    }
    return true;
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    return {text, static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

// Built in place: a variant moved into the optional makes GCC's sanitizer
// builds misread the string alternative as uninitialised.
template <size_t Index, typename T>
std::optional<PrefValue> Holding(T value) {
    return std::optional<PrefValue>(std::in_place, std::in_place_index<Index>, std::move(value));
}

// A number too big for its type reads as the nearest end of that type.
void LogClamped(sqlite3_stmt* row, const std::string& stored) {
    Log::Warning("The stored \"" + std::string(ColumnText(row, 0)) + "\" (" + stored +
                 ") is beyond what its type holds; it reads as the nearest end");
}

// Reads one row's value as its declared type; nothing when the row does not
// hold a value of that type.
std::optional<PrefValue> ReadValue(sqlite3_stmt* row) {
    std::optional<PrefType> type = PrefTypeFromName(ColumnText(row, 1));
    int storage = sqlite3_column_type(row, 2);
    if (!type) return std::nullopt;
    switch (*type) {
        case PrefType::Int: {
            if (storage != SQLITE_INTEGER) return std::nullopt;
            sqlite3_int64 value = sqlite3_column_int64(row, 2);
            if (value < INT_MIN || value > INT_MAX) LogClamped(row, std::to_string(value));
            return Holding<0>(ClampToInt(value));
        }
        case PrefType::Float: {
            if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return std::nullopt;
            double value = sqlite3_column_double(row, 2);
            if (std::isnan(value)) return std::nullopt;
            if (std::fabs(value) > FLT_MAX) {
                LogClamped(row, std::to_string(value));
                value = std::copysign(FLT_MAX, value);
            }
            return Holding<1>(static_cast<float>(value));
        }
        case PrefType::String:
            if (storage != SQLITE_TEXT) return std::nullopt;
            return Holding<2>(std::string(ColumnText(row, 2)));
    }
    return std::nullopt;
}
}  // namespace

SqliteStore::~SqliteStore() {
    Close();
}

void SqliteStore::Close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    upsert_ = remove_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool SqliteStore::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteStore::Open(const std::filesystem::path& file, PrefMap& values) {
    Close();
    saveFailureLogged_ = false;
    file_ = file;
    std::string reason;
    OpenResult result = TryOpen(file, values, reason);
    if (result == OpenResult::Unreadable) {
        Close();
        values.clear();
        std::filesystem::path aside;
        if (!MoveAside(file, aside)) return false;
        Log::Warning("The preference store " + file.string() + " could not be read (" + reason +
                     "); it was moved to " + aside.string() + " and an empty store replaces it");
        result = TryOpen(file, values, reason);
    }
    if (result != OpenResult::Ok) {
        Log::Error("Cannot open the preference store " + file.string() + ": " + reason);
        Close();
        values.clear();
        return false;
    }
    return true;
}

SqliteStore::OpenResult SqliteStore::TryOpen(const std::filesystem::path& file, PrefMap& values,
                                             std::string& reason) {
    int code =
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int failure) {
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(failure);
        return IsUnreadable(failure) ? OpenResult::Unreadable : OpenResult::Failed;
    };
    if (code != SQLITE_OK) return fail(code);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // A full sync at commit makes a finished save survive a power cut too.
    if (!Exec(durable_ ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF"))
        return fail(sqlite3_errcode(db_));
    sqlite3_stmt* check = nullptr;
    code = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (code == SQLITE_OK) code = sqlite3_step(check);
    if (code == SQLITE_ROW && ColumnText(check, 0) != "ok") {
        reason = "damaged: " + std::string(ColumnText(check, 0));
        sqlite3_finalize(check);
        return OpenResult::Unreadable;
    }
    sqlite3_finalize(check);
    if (code != SQLITE_ROW && code != SQLITE_DONE) return fail(sqlite3_errcode(db_));

    if (!Exec("CREATE TABLE IF NOT EXISTS prefs ("
              "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)"))
        return fail(sqlite3_errcode(db_));
    if (!HasOwnSchema(reason)) return OpenResult::Unreadable;
    OpenResult loaded = Load(values, reason);
    if (loaded != OpenResult::Ok) return loaded;
    if (!Prepare(reason)) return OpenResult::Failed;
    return ProbeWrite(reason);
}

// Only the table this store makes is taken for the store: a "prefs" that is a
// view, has other columns or carries a trigger would read well and then fail
// (or do something else) at every save.
bool SqliteStore::HasOwnSchema(std::string& reason) {
    sqlite3_stmt* query = nullptr;
    auto scalar = [&](const char* sql) -> std::string {
        std::string out;
        if (sqlite3_prepare_v2(db_, sql, -1, &query, nullptr) == SQLITE_OK &&
            sqlite3_step(query) == SQLITE_ROW)
            out = std::string(ColumnText(query, 0));
        sqlite3_finalize(query);
        return out;
    };
    std::string kind = scalar("SELECT type FROM sqlite_master WHERE name = 'prefs'");
    std::string columns = scalar(
        "SELECT group_concat(name || ':' || \"notnull\" || ':' || pk, ',')"
        " FROM pragma_table_info('prefs')");
    std::string triggers = scalar("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'");
    if (kind == "table" && columns == "key:1:1,type:1:0,value:0:0" && triggers == "0") return true;
    reason = "its \"prefs\" is not the game's table (" + kind + " " + columns + ", " + triggers +
             " triggers)";
    return false;
}

// A store that reads but cannot be written is found now, not at the first
// save. A file or folder without write access, or a full disk, is kept as it
// is and the game plays on; any other refusal is a store that is not ours.
SqliteStore::OpenResult SqliteStore::ProbeWrite(std::string& reason) {
    int code = sqlite3_exec(db_,
                            "SAVEPOINT probe;"
                            "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (' probe', "
                            "'int', 0);",
                            nullptr, nullptr, nullptr);
    std::string message = sqlite3_errmsg(db_);
    Exec("ROLLBACK TO probe; RELEASE probe;");
    if (code == SQLITE_OK) return OpenResult::Ok;
    int primary = code & 0xff;
    if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL ||
        primary == SQLITE_IOERR || primary == SQLITE_BUSY || primary == SQLITE_PERM ||
        primary == SQLITE_LOCKED) {
        Log::Warning("The preference store " + file_.string() + " cannot be written (" + message +
                     "); the game plays on and keeps what is there");
        saveFailureLogged_ = true;
        return OpenResult::Ok;
    }
    reason = "a test write failed: " + message;
    return OpenResult::Unreadable;
}

SqliteStore::OpenResult SqliteStore::Load(PrefMap& values, std::string& reason) {
    values.clear();
    sqlite3_stmt* rows = nullptr;
    int code = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &rows, nullptr);
    if (code != SQLITE_OK) {
        // Another program's database that happens to have a "prefs" table.
        reason = sqlite3_errmsg(db_);
        return (code & 0xff) == SQLITE_ERROR || IsUnreadable(code) ? OpenResult::Unreadable
                                                                   : OpenResult::Failed;
    }
    int skipped = 0;
    while ((code = sqlite3_step(rows)) == SQLITE_ROW) {
        if (std::optional<PrefValue> value = ReadValue(rows))
            values.insert_or_assign(std::string(ColumnText(rows, 0)), *std::move(value));
        else
            ++skipped;
    }
    sqlite3_finalize(rows);
    if (code != SQLITE_DONE) {
        reason = sqlite3_errmsg(db_);
        return IsUnreadable(code) ? OpenResult::Unreadable : OpenResult::Failed;
    }
    if (skipped > 0)
        Log::Warning("The preference store " + file_.string() + " has " + std::to_string(skipped) +
                     " entries of no known type; they are ignored");
    return OpenResult::Ok;
}

bool SqliteStore::Prepare(std::string& reason) {
    const char* upsert = "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)";
    const char* remove = "DELETE FROM prefs WHERE key = ?1";
    if (sqlite3_prepare_v2(db_, upsert, -1, &upsert_, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db_, remove, -1, &remove_, nullptr) == SQLITE_OK)
        return true;
    reason = sqlite3_errmsg(db_);
    return false;
}

bool SqliteStore::WriteOne(const std::string& key, const std::optional<PrefValue>& value) {
    sqlite3_stmt* statement = value ? upsert_ : remove_;
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
        auto type = static_cast<PrefType>(value->index());
        sqlite3_bind_text(statement, 2, PrefTypeName(type), -1, SQLITE_STATIC);
        if (auto* number = std::get_if<int>(&*value))
            sqlite3_bind_int(statement, 3, *number);
        else if (auto* real = std::get_if<float>(&*value))
            sqlite3_bind_double(statement, 3, *real);
        else {
            const std::string& text = std::get<std::string>(*value);
            sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()),
                              SQLITE_STATIC);
        }
    }
    int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code == SQLITE_DONE;
}

bool SqliteStore::Write(const PrefChanges& changes) {
    if (db_ == nullptr) return false;
    // IMMEDIATE takes the write lock up front, so a busy file fails before any
    // change is applied rather than halfway through.
    bool ok = Exec("BEGIN IMMEDIATE");
    if (!ok) {
        ReportSaveFailure(sqlite3_errmsg(db_));
        return false;
    }
    if (changes.clearAll) ok = Exec("DELETE FROM prefs");
    for (size_t i = 0; ok && i < changes.keys.size(); ++i)
        ok = WriteOne(changes.keys[i].first, changes.keys[i].second);
    if (ok) ok = Exec("COMMIT");
    if (!ok) {
        std::string message = sqlite3_errmsg(db_);
        Exec("ROLLBACK");
        ReportSaveFailure(message);
    } else if (saveFailureLogged_) {
        saveFailureLogged_ = false;
        Log::Info("The preference store " + file_.string() + " saves again");
    }
    return ok;
}

void SqliteStore::SetDurable(bool durable) {
    durable_ = durable;
    if (db_) Exec(durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF");
}

// Said once, not at every save: a full disk or a read-only folder fails every
// save the same way until it is mended.
void SqliteStore::ReportSaveFailure(const std::string& message) {
    if (saveFailureLogged_) return;
    saveFailureLogged_ = true;
    Log::Error("Cannot save the preference store " + file_.string() + ": " + message);
}

}  // namespace engine::prefs_detail
