/*
 * Keeps the assets folder, a map of template builders and a map of shared objects in one
 * function-local state. Named files and folders go through ResolvePath, which turns a relative
 * name into a path under the root or refuses it. Instantiate looks up a builder and runs it on a
 * new root object inside a deferred-awake scope. Register and Get in the header reach the shared
 * map through Store and Find.
 */
#include "engine/core/resources.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
struct ResourceState {
    fs::path root = "assets";
    std::map<std::string, Resources::TemplateBuilder, std::less<>> templates;
    std::map<std::pair<std::type_index, std::string>, std::any> shared;
};

ResourceState& S() {
    static ResourceState s;
    return s;
}
}  // namespace

void Resources::SetAssetsRoot(fs::path root) {
    S().root = std::move(root);
}
const fs::path& Resources::assetsRoot() {
    return S().root;
}

std::optional<fs::path> Resources::ResolvePath(std::string_view name) {
    fs::path relative(name);
    // An empty name is refused as well, so a caller that means the root itself has to handle that
    // before calling, as ListFolder does.
    bool escapes = name.empty() || relative.is_absolute() || relative.has_root_name();
    for (auto& part : relative)
        if (part == "..") escapes = true;
    if (!escapes) {
        // Also refuse links that lead out of the assets folder.
        std::error_code ec;
        fs::path root = fs::weakly_canonical(S().root, ec);
        fs::path full = fs::weakly_canonical(S().root / relative, ec);
        // Compares whole path components: with root /game/assets, a file that resolves to
        // /game/assets2/a.txt differs at assets2 and is refused, where a plain string prefix would
        // have matched.
        auto [rootEnd, fullIt] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
        if (ec || rootEnd != root.end()) escapes = true;
    }
    if (escapes) {
        Log::Error("Resources: refused '" + std::string(name) +
                   "': it leads outside the assets folder");
        return std::nullopt;
    }
    return S().root / relative;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    auto path = ResolvePath(name);
    if (!path) return std::nullopt;
    // Data files are small: something else in their place (a device, a huge
    // file) is refused instead of read into memory without end.
    constexpr std::uintmax_t kMaxDataFile = 64u << 20;
    std::error_code ec;
    if (!fs::is_regular_file(*path, ec)) return std::nullopt;
    // On failure file_size returns the largest uintmax_t, so a size that can't be read takes this
    // branch too. A file of exactly 67108864 bytes still passes.
    if (fs::file_size(*path, ec) > kMaxDataFile || ec) {
        Log::Error("Resources: refused '" + std::string(name) + "': larger than 64 MB");
        return std::nullopt;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    // An empty file gives an empty string, which callers can tell from the nullopt of a missing
    // one.
    return buffer.str();
}

bool Resources::Exists(std::string_view name) {
    auto path = ResolvePath(name);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

std::vector<std::string> Resources::ListFolder(std::string_view folder,
                                               std::string_view extension) {
    std::vector<std::string> names;
    auto path = folder.empty() ? std::optional<fs::path>(S().root) : ResolvePath(folder);
    std::error_code ec;
    if (!path || !fs::is_directory(*path, ec)) return names;
    // Every step with an error code: a symlink loop or an entry that vanished
    // is skipped, never thrown at the caller.
    fs::directory_iterator it(*path, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        std::error_code entryError;
        if (!entry.is_regular_file(entryError)) continue;
        // extension() keeps the dot, so the filter has to be given as ".json", not "json".
        if (!extension.empty() && entry.path().extension() != extension) continue;
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no specified order, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

void Resources::RegisterTemplate(std::string name, TemplateBuilder builder) {
    S().templates[std::move(name)] = std::move(builder);
}

bool Resources::HasTemplate(std::string_view name) {
    return S().templates.find(name) != S().templates.end();
}

std::vector<std::string> Resources::TemplateNames() {
    std::vector<std::string> names;
    for (auto& [name, builder] : S().templates)
        names.push_back(name);
    return names;
}

GameObject* Resources::Instantiate(std::string_view name, Transform* parent) {
    auto it = S().templates.find(name);
    if (it == S().templates.end()) {
        Log::Warning("Resources: no template named '" + std::string(name) + "'");
        return nullptr;
    }
    // The copy also keeps the running function alive if the builder replaces its own entry or
    // clears the map.
    auto builder = it->second;  // the builder may register more templates
    // Scopes nest, so when a builder instantiates another template, the inner object's queued
    // components wait until the outermost scope ends.
    Runtime::BeginDeferredAwake();
    GameObject* root = GameObject::Create(std::string(name), parent);
    builder(*root);
    Runtime::EndDeferredAwake();
    return root;
}

void Resources::Store(std::type_index type, std::string name, std::any value) {
    S().shared[{type, std::move(name)}] = std::move(value);
}

// The pointer refers to the value inside the map, so it holds only until that entry is cleared,
// and a later Store under the same key changes what it shows. Get copies the shared_ptr out at
// once.
const std::any* Resources::Find(std::type_index type, std::string_view name) {
    auto it = S().shared.find({type, std::string(name)});
    return it == S().shared.end() ? nullptr : &it->second;
}

void Resources::ClearShared() {
    S().shared.clear();
}
void Resources::ClearTemplates() {
    S().templates.clear();
}

}  // namespace engine
