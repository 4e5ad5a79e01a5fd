#pragma once
// Opening an address in the user's browser. Only http and https addresses
// are opened; anything else is refused with a warning. The address is handed
// to the launcher as a single argument of a program started directly (on a
// desktop `xdg-open ADDRESS`), never through a shell, and not waited for.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Browser {
  public:
    // The program and its arguments; returns whether it started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    static bool OpenURL(std::string_view url);
    static bool IsOpenableUrl(std::string_view url);
    // Tests replace the launcher; null restores the system one.
    static void SetLauncher(Launcher launcher);
};

}  // namespace engine
