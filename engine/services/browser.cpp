/*
 * Opens web addresses by handing them to xdg-open, after checking that they are http or https with
 * a host and no blanks. A replaceable launcher, kept in a static, can take the place of the real
 * process start and receives the same argument list.
 */
#include "engine/services/browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <thread>

#include "engine/core/log.h"

extern char** environ;

namespace engine {

namespace {
bool SpawnDetached(const std::vector<std::string>& argv) {
    // The pointers refer to the strings in argv, which must stay unchanged until the spawn call
    // returns. The list ends with null, as exec requires.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // Looks the program up in PATH and runs it without a shell, so characters such as & in an
    // address have no special meaning.
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    // Reap the launcher when it ends so it leaves no zombie; the game goes on.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

Browser::Launcher& CurrentLauncher() {
    static Browser::Launcher launcher;
    return launcher;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), s.begin(), [](char p, char c) {
               return std::tolower(static_cast<unsigned char>(c)) == p;
           });
}
}  // namespace

bool Browser::IsOpenableUrl(std::string_view url) {
    size_t hostStart;
    if (StartsWithNoCase(url, "https://"))
        hostStart = 8;
    else if (StartsWithNoCase(url, "http://"))
        hostStart = 7;
    else
        return false;
    if (hostStart >= url.size() || url[hostStart] == '/') return false;  // no host
    // Spaces and control characters never belong in an address.
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        // The unsigned cast matters: bytes of 0x80 and above would be negative as signed char and
        // count as control characters.
        return u <= 0x20 || u == 0x7f;
    });
}

bool Browser::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("browser: refused to open '" + std::string(url) +
                     "': only http and https addresses are opened");
        return false;
    }
    std::vector<std::string> argv{"xdg-open", std::string(url)};
    const Launcher& launcher = CurrentLauncher();
    // True means the launcher started, not that a page opened; its exit status is not examined.
    bool started = launcher ? launcher(argv) : SpawnDetached(argv);
    if (!started) Log::Warning("browser: could not start xdg-open for '" + std::string(url) + "'");
    return started;
}

void Browser::SetLauncher(Launcher launcher) {
    CurrentLauncher() = std::move(launcher);
}

}  // namespace engine
