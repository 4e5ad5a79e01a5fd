#pragma once
// Reads the tuning record from its data file (assets/settings.json). Every
// field is checked: a missing or malformed one is reported with its name and
// keeps the record's default, so a bad file never stops the game.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/data.h"
#include "game/core/settings.h"

namespace HC::Core {

class SettingsLoader {
  public:
    // Fills `settings` from the document; each problem is appended to
    // `problems` as "<source><path>: <what is wrong>".
    static void Read(const engine::DataNode& document, std::string_view source, Settings& settings,
                     std::vector<std::string>& problems);
    // Reads an assets file by name; problems are logged as warnings. A missing
    // or unparsable file leaves every default and returns false.
    static bool Load(std::string_view assetName, Settings& settings);
    // The record the game uses, read once per process from "settings.json".
    static const Settings& Shared();
    static void ResetShared();
};

}  // namespace HC::Core
