// calorie-dash-tool: design-time and support commands. The first argument
// names a command group; the rest belongs to that group.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "apps/calorie-dash-tool/command.h"

namespace tool {

namespace {
// The list is a static inside the function, so it is built on first use. Groups register from
// initialisers in other files, whose order is not fixed, and a plain global vector might not exist
// yet when the first one runs.
std::vector<CommandGroup>& Registry() {
    static std::vector<CommandGroup> groups;
    return groups;
}

void PrintUsage(std::FILE* out) {
    std::fprintf(out, "usage: calorie-dash-tool <group> <command> [options]\n\ngroups:\n");
    for (const CommandGroup& group : CommandGroups())
        std::fprintf(out, "  %-10s %s\n", group.name, group.summary);
    std::fprintf(out, "\nRun 'calorie-dash-tool <group> --help' for a group's commands.\n");
}
}  // namespace

// The result is always true; it exists so that a namespace-scope constant can be initialised with
// the call, which makes it run at start-up. The group's name and summary are kept as pointers, so
// they must live as long as the program, as string literals do.
bool RegisterCommandGroup(const CommandGroup& group) {
    Registry().push_back(group);
    return true;
}

const std::vector<CommandGroup>& CommandGroups() {
    return Registry();
}

int RunAssetsCheck(const std::vector<std::string>& args, const char* usage,
                   int (*check)(const std::filesystem::path& assets)) {
    // Help that was asked for goes to stdout with success; a missing command prints the same text
    // to stderr as a usage error. Past this block args[0] exists.
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::fputs(usage, args.empty() ? stderr : stdout);
        return args.empty() ? kExitUsage : kExitOk;
    }
    if (args[0] != "check" || args.size() > 2) {
        std::fputs(usage, stderr);
        return kExitUsage;
    }
    return check(args.size() == 2 ? std::filesystem::path(args[1])
                                  : std::filesystem::path("assets"));
}

}  // namespace tool

int main(int argc, char** argv) {
    if (argc < 2) {
        tool::PrintUsage(stderr);
        return tool::kExitUsage;
    }
    std::string_view name = argv[1];
    if (name == "-h" || name == "--help" || name == "help") {
        tool::PrintUsage(stdout);
        return tool::kExitOk;
    }
    // The first group with a matching name wins, as registration does not look for duplicates.
    // With no words after the name, argv + 2 equals argv + argc and the group gets an empty list.
    for (const tool::CommandGroup& group : tool::CommandGroups())
        if (name == group.name) return group.run(std::vector<std::string>(argv + 2, argv + argc));
    std::fprintf(stderr, "calorie-dash-tool: unknown command group '%s'\n\n", argv[1]);
    tool::PrintUsage(stderr);
    return tool::kExitUsage;
}
