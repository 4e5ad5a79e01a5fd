#pragma once
// Where the game keeps its files (the preference store, the analytics log):
// the folder given with --data-dir, else $XDG_DATA_HOME/calorie-dash, else
// ~/.local/share/calorie-dash.

#include <filesystem>
#include <string>

namespace engine {

class DataFolder {
  public:
    // An empty path goes back to the default.
    static void Set(std::filesystem::path folder);
    // Takes "--data-dir DIR" or "--data-dir=DIR" from a command line, if there.
    static void SetFromArguments(int argc, const char* const* argv);
    // The chosen folder, created when missing.
    static std::filesystem::path Get();
    // The folder used when none is set, from the environment; not created.
    static std::filesystem::path Default();
    // Takes the chosen folder for this process alone, until it ends: two games
    // on one folder would each save their own balance over the other's. False,
    // with the reason in `problem`, when another process holds it.
    static bool Lock(std::string& problem);
    static constexpr const char* kLockFileName = "lock";
};

}  // namespace engine
