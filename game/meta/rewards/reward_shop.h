#pragma once
// What the reward games ask of the skins shop: the skins still locked, and
// unlocking one (selected, with its analytics event). Without a loaded shop
// there is nothing to give, and the games leave their skin prizes out.

#include <string>
#include <vector>

#include "engine/core/math.h"

class UIShop;

namespace RewardShop {

struct Skin {
    std::string name;
    // The template of its 3-D model; empty when it has none.
    std::string modelTemplate;
    // Its colours, first the main one.
    std::vector<engine::Color> colors;
};

// The shop of the scene once it has loaded its categories, else null.
UIShop* Loaded();
std::vector<Skin> LockedSkins();
// Unlocks and selects a locked skin; false when it is no locked item.
bool Unlock(const std::string& name, const std::string& eventType);
// Unlocks and selects a random locked skin; its name, or empty when none is left.
std::string UnlockRandom(const std::string& eventType);

}  // namespace RewardShop
