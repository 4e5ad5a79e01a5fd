#pragma once
// One upgrade: a level the player raises with money (or a rewarded video), at
// a price that grows with the level or comes from a table of grades, up to a
// cap. Its name is its stored key's stem ("<name> grade").

#include <string>
#include <vector>

class Upgrade {
  public:
    struct Grade {
        float value = 0;
        float price = 0;
    };

    std::string name;
    // What the screen says: the upgrade's title and what a level gives.
    std::string title;
    std::string description;
    // What the upgrade gives at its level, "{}" standing for the value.
    std::string effect;
    int currentLevel = 0;
    float baseValue = 0;
    bool autoPrice = true;
    float gradePrice = 0;
    int maxLevel = 0;
    std::vector<Grade> grades;

    std::string StoredKey() const { return name + " grade"; }
    // maxLevel with automatic prices, else the number of grades.
    int Cap() const { return autoPrice ? maxLevel : static_cast<int>(grades.size()); }
    bool Maxed() const { return currentLevel >= Cap(); }
    // The price of the next level: gradePrice × (level + 1), or that grade's price.
    float Price() const;
    float GetAutoUpgradeValue() const { return baseValue * static_cast<float>(currentLevel); }
    // The effect text at the current level ("+45 kcal").
    std::string EffectText() const;
};

// The upgrades of assets/upgrades.json (documented in docs/upgrades.md), in
// screen order. Problems are appended as "<file><place>: <what>".
std::vector<Upgrade> ReadUpgrades(const std::string& asset, std::vector<std::string>& problems);
// Read once per process, problems logged.
const std::vector<Upgrade>& SharedUpgrades();
