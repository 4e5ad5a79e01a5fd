/*
 * Serves random entries from text lists that are read at the first draw and then kept in memory.
 * The four text getters share Draw, which fetches the list through Loaded, picks an entry and, for
 * names, removes it. The lists therefore shrink with use, and the component holds what is left.
 */
#include "game/core/names.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"

namespace HC::Core {

namespace {
using List = std::optional<std::vector<std::string>>;

std::vector<std::string>& Loaded(List& list, const std::string& asset) {
    // An unreadable asset is kept as an empty list, so it is tried and warned about once.
    if (!list) {
        std::optional<std::string> text = engine::Resources::LoadText(asset);
        if (!text) engine::Log::Warning("Names: cannot read the list '" + asset + "'");
        list = text ? Names::SplitLines(*text) : std::vector<std::string>{};
    }
    return *list;
}

std::string Draw(List& list, const std::string& asset, bool remove) {
    std::vector<std::string>& entries = Loaded(list, asset);
    if (entries.empty()) return {};
    // The upper bound must be exclusive: three entries give an index of 0, 1 or 2.
    int index = engine::Random::Range(0, static_cast<int>(entries.size()));
    std::string entry = entries[index];
    if (remove) entries.erase(entries.begin() + index);
    return entry;
}

// Characters, not bytes: UTF-8 continuation bytes are not counted.
size_t CharacterCount(const std::string& s) {
    // For example "é" is the bytes C3 A9: C3 counts, A9 is a continuation byte, so the result is
    // 1.
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

std::vector<std::string> Names::SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            // The rest after the last line feed is added even when empty, so an empty text gives
            // one empty entry.
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string Names::GetFemaleName() {
    return Draw(femaleNames, femaleNamesAsset, true);
}
std::string Names::GetMaleName() {
    return Draw(maleNames, maleNamesAsset, true);
}
std::string Names::GetLastName() {
    return Draw(lastNames, lastNamesAsset, true);
}
std::string Names::GetHobby() {
    // Here hobbies is the asset's name and hobbiesStrings the loaded list.
    return Draw(hobbiesStrings, hobbies, false);
}

std::shared_ptr<engine::Sprite> Names::GetCountries() const {
    if (countries.empty()) return nullptr;
    return countries[engine::Random::Range(0, static_cast<int>(countries.size()))];
}

void Names::RemoveOversize() {
    if (!femaleNames) return;
    std::erase_if(*femaleNames, [](const std::string& n) { return CharacterCount(n) > 10; });
}

}  // namespace HC::Core
