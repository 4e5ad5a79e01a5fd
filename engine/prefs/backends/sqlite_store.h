#pragma once
// The preference store's file: one SQLite table (key, type, value). Internal to
// engine/prefs; the rest of the engine talks to PlayerPrefs.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::prefs_detail {

// Index order matches PrefType: Int, Float, String.
using PrefValue = std::variant<int, float, std::string>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

// What one save writes: optionally wipe the table first, then each key is
// either written (value) or removed (no value).
struct PrefChanges {
    bool clearAll = false;
    std::vector<std::pair<std::string, std::optional<PrefValue>>> keys;
};

class SqliteStore {
  public:
    SqliteStore() = default;
    ~SqliteStore();
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Opens or creates the file and reads every entry into values. A file that
    // is not a readable store is renamed aside and replaced by an empty store.
    bool Open(const std::filesystem::path& file, PrefMap& values);
    // Applies the changes in a single transaction; false (and nothing written)
    // when it fails.
    bool Write(const PrefChanges& changes);
    void Close();
    // Off: a write still lands whole or not at all, but is not waited onto the
    // disk (a machine that loses power may lose it).
    void SetDurable(bool durable);

  private:
    enum class OpenResult { Ok, Unreadable, Failed };
    OpenResult TryOpen(const std::filesystem::path& file, PrefMap& values, std::string& reason);
    OpenResult Load(PrefMap& values, std::string& reason);
    bool Prepare(std::string& reason);
    bool HasOwnSchema(std::string& reason);
    OpenResult ProbeWrite(std::string& reason);
    void ReportSaveFailure(const std::string& message);
    bool Exec(const char* sql);
    bool WriteOne(const std::string& key, const std::optional<PrefValue>& value);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    std::filesystem::path file_;
    bool durable_ = true;
    bool saveFailureLogged_ = false;
};

}  // namespace engine::prefs_detail
