#pragma once
// Random first names, last names, hobbies and flags for computer-driven
// characters, drawn from authored text lists (one entry a line). First and
// last names are drawn without repeats for the life of the component.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {
class Sprite;
}

namespace HC::Core {

class Names : public engine::Component {
  public:
    // Text assets: names of files under the assets folder.
    std::string femaleNamesAsset = "names/female_names.txt";
    std::string maleNamesAsset = "names/male_names.txt";
    std::string lastNamesAsset = "names/last_names.txt";
    std::string hobbies = "names/hobbies.txt";
    std::vector<std::shared_ptr<engine::Sprite>> countries;

    // Loaded from the assets on first use.
    std::optional<std::vector<std::string>> femaleNames;
    std::optional<std::vector<std::string>> maleNames;
    std::optional<std::vector<std::string>> lastNames;
    std::optional<std::vector<std::string>> hobbiesStrings;

    // A draw from an exhausted (or unreadable) list returns an empty string.
    std::string GetFemaleName();
    std::string GetMaleName();
    std::string GetLastName();
    // Hobbies may repeat.
    std::string GetHobby();
    // Null when no flag is authored.
    std::shared_ptr<engine::Sprite> GetCountries() const;
    // Keeps the female names of at most 10 characters; needs the list loaded.
    void RemoveOversize();

    // Lines separated by line feeds; a trailing line feed gives an empty last entry.
    static std::vector<std::string> SplitLines(const std::string& text);
};

}  // namespace HC::Core
