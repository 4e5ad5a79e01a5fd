// calorie-dash-tool prefs: look into and edit the player's preference store.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/calorie-dash-tool/command.h"
#include "engine/prefs/data_folder.h"
#include "engine/prefs/player_prefs.h"

namespace tool {

namespace {
using engine::PlayerPrefs;
using engine::PrefType;

constexpr const char* kUsage =
    "usage: calorie-dash-tool prefs <command> [--data-dir DIR]\n"
    "\n"
    "commands:\n"
    "  dump                              print the store as one JSON object:\n"
    "                                    key -> {\"type\": ..., \"value\": ...}\n"
    "  get KEY                           print the value stored under KEY\n"
    "  set KEY int|float|string VALUE    store VALUE under KEY and save\n"
    "  delete KEY                        remove KEY and save\n"
    "\n"
    "The store is prefs.sqlite3 in DIR, by default $XDG_DATA_HOME/calorie-dash\n"
    "or ~/.local/share/calorie-dash. Put -- before a KEY or VALUE that starts\n"
    "with --.\n";

// The handlers read words[1] to words[3] without a check of their own; RunPrefs compares the count
// with the subcommand table before it calls them.
struct PrefsArgs {
    std::vector<std::string> words;  // command and its operands
    // Stays unset when no --data-dir was given, which makes OpenStore use the default folder.
    std::optional<std::filesystem::path> dataDir;
    bool help = false;
};

// A bad type or value: the command line is understood, so the usage text
// would only bury the message.
int ValueError(const std::string& problem) {
    std::fprintf(stderr, "calorie-dash-tool prefs: %s\n", problem.c_str());
    return kExitUsage;
}

int UsageError(const std::string& problem) {
    std::fprintf(stderr, "calorie-dash-tool prefs: %s\n\n%s", problem.c_str(), kUsage);
    return kExitUsage;
}

// Options may stand anywhere; everything after "--" is an operand, so a
// negative number or a value that looks like an option can still be given.
std::optional<PrefsArgs> Parse(const std::vector<std::string>& args, std::string& problem) {
    constexpr std::string_view kDataDir = "--data-dir";
    PrefsArgs parsed;
    bool operandsOnly = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // This test comes first so that nothing after the first "--" is read as an option, not
        // even another "--". For example, "set -- name string --help" gives the words set, name,
        // string and --help.
        if (operandsOnly) {
            parsed.words.emplace_back(arg);
        } else if (arg == "--") {
            operandsOnly = true;
        } else if (arg == "-h" || arg == "--help") {
            parsed.help = true;
        } else if (arg == kDataDir) {
            if (i + 1 == args.size()) {
                problem = "--data-dir needs a folder";
                return std::nullopt;
            }
            // Takes the next word whatever it looks like, and the increment keeps the loop from
            // reading it again as an option or operand.
            parsed.dataDir = args[++i];
        } else if (arg.starts_with(std::string(kDataDir) + "=")) {
            // The extra one skips the equals sign: "--data-dir=/tmp/x" leaves "/tmp/x".
            parsed.dataDir = std::string(arg.substr(kDataDir.size() + 1));
        } else if (arg.starts_with("--")) {
            problem = "unknown option '" + std::string(arg) + "'";
            return std::nullopt;
        } else {
            // A word with a single dash other than -h also lands here, so "set lives int -5" works
            // without "--".
            parsed.words.emplace_back(arg);
        }
    }
    // Catches both "--data-dir=" and an empty word after --data-dir, which the loop lets through.
    if (parsed.dataDir && parsed.dataDir->empty()) {
        problem = "--data-dir needs a folder";
        return std::nullopt;
    }
    return parsed;
}

// The whole text must be the number. from_chars stops at the x of "12x", so `end` falls short and
// the value is refused; it also takes no leading blank or plus sign. 2147483648 is refused through
// the range error.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(std::string_view text) {
    float value = 0.0f;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reads "inf" and "nan" without an error, so the finite test is needed to keep them
    // out of the store. A value too large for a float, such as 1e99, already fails with a range
    // error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The shortest text that reads back as the same float.
std::string FloatText(float value) {
    // The shortest form of a float fits easily in 32 characters, so to_chars cannot run out of
    // room here. It writes no terminating null, which is why the string is built from the two
    // ends.
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// The key must exist, since the type is dereferenced unchecked; Get asks HasKey first.
std::string ValueText(const std::string& key) {
    switch (*PlayerPrefs::TypeOf(key)) {
        case PrefType::Int:
            return std::to_string(PlayerPrefs::GetInt(key));
        case PrefType::Float:
            return FloatText(PlayerPrefs::GetFloat(key));
        case PrefType::String:
            return PlayerPrefs::GetString(key);
    }
    return {};
}

// Has the same precondition as ValueText, met in Dump by passing only keys that the store itself
// listed. Numbers stay JSON numbers rather than becoming strings.
nlohmann::json ValueJson(const std::string& key) {
    switch (*PlayerPrefs::TypeOf(key)) {
        case PrefType::Int:
            return PlayerPrefs::GetInt(key);
        case PrefType::Float:
            // Through its shortest text, so 0.1f prints as 0.1 and not as the
            // nearest double's long expansion.
            return std::strtod(FloatText(PlayerPrefs::GetFloat(key)).c_str(), nullptr);
        case PrefType::String:
            return PlayerPrefs::GetString(key);
    }
    return nullptr;
}

bool OpenStore(const PrefsArgs& args) {
    std::filesystem::path folder = args.dataDir ? *args.dataDir : engine::DataFolder::Get();
    if (PlayerPrefs::Open(folder)) return true;
    std::fprintf(stderr, "calorie-dash-tool prefs: cannot open the preference store in %s\n",
                 folder.c_str());
    return false;
}

// Needs the store to be open, as the message names its path. A missing key is a failure of the
// work and not of the command line, hence exit code 1 and no usage text.
int NoSuchKey(const std::string& key) {
    std::fprintf(stderr, "calorie-dash-tool prefs: no key '%s' in %s\n", key.c_str(),
                 PlayerPrefs::path().c_str());
    return kExitFailure;
}

// Last step of Set and Delete: the change counts as done only if the save succeeds, so a script
// can rely on the exit code.
int Saved() {
    if (PlayerPrefs::Save()) return kExitOk;
    std::fprintf(stderr, "calorie-dash-tool prefs: could not save %s\n",
                 PlayerPrefs::path().c_str());
    return kExitFailure;
}

int Dump(const PrefsArgs& args) {
    if (!OpenStore(args)) return kExitFailure;
    // Starting from an explicit object makes an empty store print as {}; a default json value
    // would print as null.
    nlohmann::json store = nlohmann::json::object();
    for (const std::string& key : PlayerPrefs::Keys())
        store[key] = {{"type", engine::PrefTypeName(*PlayerPrefs::TypeOf(key))},
                      {"value", ValueJson(key)}};
    // Stored text need not be valid UTF-8; show such bytes as U+FFFD.
    std::string text = store.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    std::printf("%s\n", text.c_str());
    return kExitOk;
}

int Get(const PrefsArgs& args) {
    const std::string& key = args.words[1];
    if (!OpenStore(args)) return kExitFailure;
    if (!PlayerPrefs::HasKey(key)) return NoSuchKey(key);
    std::string text = ValueText(key);
    // Written by length because a stored string may hold null bytes, at which a %s format would
    // stop.
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    return kExitOk;
}

int Set(const PrefsArgs& args) {
    const std::string& key = args.words[1];
    const std::string& typeName = args.words[2];
    const std::string& text = args.words[3];
    // Everything is checked before the store is opened, so a rejected value
    // leaves the file untouched.
    std::optional<PrefType> type = engine::PrefTypeFromName(typeName);
    if (!type) return ValueError("bad type '" + typeName + "': expected int, float or string");
    std::optional<int> number;
    std::optional<float> real;
    // The assignment inside the condition is tested for holding a value, not for the number
    // itself, so 0 is accepted. `number` is filled only for the int type and `real` only for
    // float, which is what the writes below go by.
    if (*type == PrefType::Int && !(number = ParseInt(text)))
        return ValueError("bad int value '" + text +
                          "': expected a whole number from -2147483648 to 2147483647");
    if (*type == PrefType::Float && !(real = ParseFloat(text)))
        return ValueError("bad float value '" + text + "': expected a finite number like 0.75");
    if (!OpenStore(args)) return kExitFailure;
    if (number) PlayerPrefs::SetInt(key, *number);
    if (real) PlayerPrefs::SetFloat(key, *real);
    if (*type == PrefType::String) PlayerPrefs::SetString(key, text);
    return Saved();
}

int Delete(const PrefsArgs& args) {
    const std::string& key = args.words[1];
    if (!OpenStore(args)) return kExitFailure;
    // Deleting a key that is not there is reported as a failure, and nothing is saved.
    if (!PlayerPrefs::HasKey(key)) return NoSuchKey(key);
    PlayerPrefs::DeleteKey(key);
    return Saved();
}

struct Subcommand {
    const char* name;
    // Operands after the command name, which is not counted.
    size_t operands;
    int (*run)(const PrefsArgs&);
};

// A new command needs a row here and a line in kUsage. The count must cover the highest index its
// handler reads from `words`: Set reads up to words[3], so it asks for 3.
constexpr Subcommand kSubcommands[] = {
    {"dump", 0, Dump},
    {"get", 1, Get},
    {"set", 3, Set},
    {"delete", 1, Delete},
};

int RunPrefs(const std::vector<std::string>& rawArgs) {
    std::string problem;
    std::optional<PrefsArgs> args = Parse(rawArgs, problem);
    if (!args) return UsageError(problem);
    // Help wins over a missing or unknown command, but not over a bad option: Parse gives up at
    // the first error, so "--bogus --help" is still a usage error.
    if (args->help) {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    if (args->words.empty()) return UsageError("missing command");
    for (const Subcommand& sub : kSubcommands) {
        if (args->words[0] != sub.name) continue;
        // The command name is itself one of the words: "set lives int 5" has four, matching 3 + 1.
        if (args->words.size() != sub.operands + 1)
            return UsageError(std::string("wrong number of arguments for '") + sub.name + "'");
        int code = sub.run(*args);
        // Closing here covers every way out of a handler. It has to come after the run, because
        // the handlers' messages still ask the store for its path.
        PlayerPrefs::Close();
        return code;
    }
    return UsageError("unknown command '" + args->words[0] + "'");
}

[[maybe_unused]] const bool kRegistered = RegisterCommandGroup(
    {"prefs", "inspect and edit the preference store (dump, get, set, delete)", RunPrefs});
}  // namespace

}  // namespace tool
