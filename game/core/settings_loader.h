#pragma once
// Reads the tuning record from its data file (assets/settings.json). Every
// field is checked: a missing, malformed or out-of-range one is reported with
// its name and keeps its default, so a bad file never stops the game. The
// defaults the game plays with are the shipped tuning, built into the game.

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
    // Reads an assets file by name over `settings`, appending every problem.
    // A missing or unparsable file leaves `settings` as it is and returns false.
    static bool ReadFile(std::string_view assetName, Settings& settings,
                         std::vector<std::string>& problems);
    // ReadFile with the problems logged as warnings.
    static bool Load(std::string_view assetName, Settings& settings);
    // The shipped assets/settings.json as it was when the game was built.
    static std::string_view ShippedText();
    // The shipped tuning: what every missing or bad field keeps.
    static const Settings& ShippedDefaults();
    // The record the game uses, read once per process from "settings.json"
    // over the shipped tuning.
    static const Settings& Shared();
    static void ResetShared();
};

}  // namespace HC::Core
