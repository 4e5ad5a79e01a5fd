#include "engine/prefs/data_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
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

bool DataFolder::Lock(std::string& problem) {
    std::filesystem::path file = Get() / kLockFileName;
    // Kept open for the life of the process: the kernel lets the lock go when
    // the process ends, however it ends, so a killed game never blocks the next.
    static int held = -1;
    if (held >= 0) return true;
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A folder that cannot hold the lock cannot hold saves either; the
        // store says so itself and the game plays on without them.
        Log::Warning("Cannot lock the data folder " + file.parent_path().string());
        return true;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        char owner[32] = {};
        ssize_t n = pread(fd, owner, sizeof owner - 1, 0);
        close(fd);
        std::string pid = n > 0 ? std::string(owner, static_cast<size_t>(n)) : "";
        while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' '))
            pid.pop_back();
        problem = "the data folder " + file.parent_path().string() + " is in use by another game" +
                  (pid.empty() ? "" : " (process " + pid + ")") +
                  "; close it first or give another --data-dir";
        return false;
    }
    std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) < 0)
        Log::Warning("Cannot note this process in " + file.string());
    held = fd;
    return true;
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
