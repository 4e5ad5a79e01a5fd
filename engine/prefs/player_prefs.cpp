/*
 * Keeps the player's preferences in one process-wide in-memory map, guarded by a mutex, and hands
 * the SQLite store only what has changed. Open fills the map, reads and writes then touch memory
 * alone, and Save turns the pending marks into one batch for the store. Setting or deleting a key
 * marks it as pending, and a wipe is remembered as a flag that replaces the marks made before it.
 * Close or another Open forgets whatever was still pending.
 */
#include "engine/prefs/player_prefs.h"

#include <memory>
#include <mutex>
#include <set>

#include "engine/core/log.h"
#include "engine/prefs/backends/sqlite_store.h"

namespace engine {

namespace {
using prefs_detail::PrefChanges;
using prefs_detail::PrefMap;
using prefs_detail::PrefValue;

// Everything lives in memory; the file only sees whole saves. dirty holds the
// keys set or deleted since the last save; cleared means the table is wiped
// first (DeleteAll).
struct PrefsState {
    std::mutex mutex;
    PrefMap values;
    std::set<std::string, std::less<>> dirty;
    bool cleared = false;
    prefs_detail::SqliteStore store;
    std::filesystem::path file;
    bool open = false;
    // Keys whose out-of-range value was already reported; Close leaves it alone, so reopening does
    // not repeat a warning.
    std::set<std::string, std::less<>> clampLogged;
};

// Built on first use, so other static initialisers may call in too.
PrefsState& State() {
    static PrefsState state;
    return state;
}

// Returns a copy, so a string stays valid after the lock is released and the entry changes.
template <typename T>
T Get(std::string_view key, T defaultValue) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    return defaultValue;
}

// Replaces the old value even when its type differs, so a key holds one type at a time.
void Set(std::string_view key, PrefValue value) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    s.values.insert_or_assign(std::string(key), std::move(value));
    s.dirty.emplace(key);
}
}  // namespace

const char* PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    return "?";
}

std::optional<PrefType> PrefTypeFromName(std::string_view name) {
    for (PrefType type : {PrefType::Int, PrefType::Float, PrefType::String})
        if (name == PrefTypeName(type)) return type;
    return std::nullopt;
}

// Errors from creating the folder are not checked here; the store's own Open decides the result.
bool PlayerPrefs::Open(const std::filesystem::path& dataDir) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    s.dirty.clear();
    s.cleared = false;
    s.file = dataDir / kFileName;
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    s.open = s.store.Open(s.file, s.values);
    return s.open;
}

void PlayerPrefs::Close() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    s.store.Close();
    s.values.clear();
    s.dirty.clear();
    s.cleared = false;
    s.file.clear();
    s.open = false;
}

bool PlayerPrefs::isOpen() {
    std::lock_guard lock(State().mutex);
    return State().open;
}

std::filesystem::path PlayerPrefs::path() {
    std::lock_guard lock(State().mutex);
    return State().file;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Get<int>(key, defaultValue);
}

// With 0..10, a stored 15 reads as 10, but the map keeps 15 until the caller sets the key.
int PlayerPrefs::GetInt(std::string_view key, int defaultValue, int min, int max) {
    int value = Get<int>(key, defaultValue);
    if (value >= min && value <= max) return value;
    int clamped = value < min ? min : max;
    bool first = false;
    {
        // Get has already released the mutex, which is not recursive, so it is taken afresh here
        // and dropped again before logging.
        std::lock_guard lock(State().mutex);
        first = State().clampLogged.emplace(key).second;
    }
    if (first)
        Log::Warning("The stored \"" + std::string(key) + "\" (" + std::to_string(value) +
                     ") is outside " + std::to_string(min) + ".." + std::to_string(max) +
                     "; it reads as " + std::to_string(clamped));
    return clamped;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Get<float>(key, defaultValue);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key, std::string(defaultValue));
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    // The index picks the variant's alternative outright; 0, 1 and 2 must follow the order of
    // PrefType, because TypeOf casts the index back.
    Set(key, PrefValue(std::in_place_index<0>, value));
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Set(key, PrefValue(std::in_place_index<1>, value));
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Set(key, PrefValue(std::in_place_index<2>, std::string(value)));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    std::lock_guard lock(State().mutex);
    return State().values.find(key) != State().values.end();
}

std::optional<PrefType> PlayerPrefs::TypeOf(std::string_view key) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) return std::nullopt;
    return static_cast<PrefType>(it->second.index());
}

std::vector<std::string> PlayerPrefs::Keys() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> keys;
    keys.reserve(s.values.size());
    for (const auto& [key, value] : s.values)
        keys.push_back(key);
    return keys;
}

// A missing key is not marked, so deleting it gives Save nothing to write.
void PlayerPrefs::DeleteKey(std::string_view key) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    s.dirty.emplace(key);
}

// Earlier marks are dropped because the wipe covers them. After DeleteAll and SetInt("a", 1), Save
// sends clearAll together with the single key "a".
void PlayerPrefs::DeleteAll() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    s.values.clear();
    s.dirty.clear();
    s.cleared = true;
}

void PlayerPrefs::SetDurable(bool durable) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    s.store.SetDurable(durable);
}

bool PlayerPrefs::Save() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.open) return false;
    if (!s.cleared && s.dirty.empty()) return true;
    PrefChanges changes;
    changes.clearAll = s.cleared;
    changes.keys.reserve(s.dirty.size());
    // A pending key no longer in the map goes out as nullopt, which stands for a deletion.
    for (const std::string& key : s.dirty) {
        auto it = s.values.find(key);
        changes.keys.emplace_back(
            key, it == s.values.end() ? std::nullopt : std::optional<PrefValue>(it->second));
    }
    // The marks are cleared only after a successful write, so a failed save can be tried again.
    if (!s.store.Write(changes)) return false;
    s.dirty.clear();
    s.cleared = false;
    return true;
}

}  // namespace engine
