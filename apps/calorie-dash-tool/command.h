#pragma once
// The tool's command groups ("prefs", "levels", ...). Each group lives in its
// own file and registers itself at start-up, so adding one needs no change
// to main.cpp.

#include <filesystem>
#include <string>
#include <vector>

namespace tool {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // the command could not do its work
constexpr int kExitUsage = 2;    // the command line or a value on it is wrong

struct CommandGroup {
    const char* name;
    const char* summary;  // one line for the tool's own usage text
    // Runs the group with the arguments after its name; returns the exit code.
    int (*run)(const std::vector<std::string>& args);
};

bool RegisterCommandGroup(const CommandGroup& group);
const std::vector<CommandGroup>& CommandGroups();

// A group whose one command is "check [DIR]" on an assets folder (./assets by
// default): answers --help and a wrong command line with `usage`, else runs
// `check` on the folder.
int RunAssetsCheck(const std::vector<std::string>& args, const char* usage,
                   int (*check)(const std::filesystem::path& assets));

}  // namespace tool
