#include "engine/prefs/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace {
constexpr const char* kAppFolder = "calorie-dash";

struct FolderState {
    std::mutex mutex;
    std::filesystem::path chosen;
};

FolderState& State() {
    static FolderState state;
    return state;
}

// The XDG rules ignore relative values, so a stray relative setting cannot
// scatter saves into whatever directory the game was started from.
std::filesystem::path AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return {};
    return value;
}

std::filesystem::path HomeFolder() {
    std::filesystem::path home = AbsoluteEnv("HOME");
    if (!home.empty()) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return {};
}
}  // namespace

void DataFolder::Set(std::filesystem::path folder) {
    std::lock_guard lock(State().mutex);
    State().chosen = std::move(folder);
}

void DataFolder::SetFromArguments(int argc, const char* const* argv) {
    constexpr std::string_view kOption = "--data-dir";
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == kOption && i + 1 < argc) {
            Set(argv[i + 1]);
            return;
        }
        if (arg.starts_with(kOption) && arg.size() > kOption.size() && arg[kOption.size()] == '=') {
            Set(std::filesystem::path(arg.substr(kOption.size() + 1)));
            return;
        }
    }
}

std::filesystem::path DataFolder::Default() {
    if (auto xdg = AbsoluteEnv("XDG_DATA_HOME"); !xdg.empty()) return xdg / kAppFolder;
    if (auto home = HomeFolder(); !home.empty()) return home / ".local" / "share" / kAppFolder;
    return std::filesystem::current_path() / kAppFolder;
}

std::filesystem::path DataFolder::Get() {
    std::filesystem::path folder;
    {
        std::lock_guard lock(State().mutex);
        folder = State().chosen;
    }
    if (folder.empty()) folder = Default();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        Log::Warning("Cannot create the data folder " + folder.string() + ": " + error.message());
    return folder;
}

}  // namespace engine
