#pragma once
// The player's key-value preference store: int, float and string values kept
// in memory and written to prefs.sqlite3 in the data folder when Save() runs.
// A save lands whole or not at all, so a crash loses only what was changed
// since the last save. Reads of a missing key, or of a key that holds another
// type, return the caller's default.
//
// Before Open() (or when the file cannot be used) the store still works, in
// memory only, and Save() reports false.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class PrefType { Int, Float, String };

class PlayerPrefs {
  public:
    // Loads the store in dataDir (created when missing), dropping whatever was
    // in memory. A file that is not a readable store is moved aside with a time
    // stamp and replaced by an empty one. False when no file could be used.
    static bool Open(const std::filesystem::path& dataDir);
    // Closes the file and empties the memory; unsaved changes are dropped.
    static void Close();
    static bool isOpen();
    static std::filesystem::path path();

    static int GetInt(std::string_view key, int defaultValue = 0);
    // An int the game keeps within [min, max]: a stored value outside it (the
    // store edited by hand, or written by another version) reads as the
    // nearest end, and is logged once per key for the process.
    static int GetInt(std::string_view key, int defaultValue, int min, int max);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static std::optional<PrefType> TypeOf(std::string_view key);
    // Every key, sorted.
    static std::vector<std::string> Keys();

    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes every change since the last save in one transaction. On failure
    // nothing is written and the changes stay pending for the next save.
    static bool Save();
    // Not durable: saves still land whole or not at all, but are not waited
    // onto the disk, which costs milliseconds each. For throwaway data folders
    // of simulated runs; a machine that loses power may lose the last saves.
    static void SetDurable(bool durable);

    static constexpr const char* kFileName = "prefs.sqlite3";
};

const char* PrefTypeName(PrefType type);  // "int", "float", "string"
std::optional<PrefType> PrefTypeFromName(std::string_view name);

}  // namespace engine
