#pragma once
// A standing runner figure for the shop: the runner's skeleton and meshes in
// its idle animation, a little rounder than a new runner, wearing what it is
// given. Its model root is the returned object's only child.

#include <vector>

#include "engine/core/object.h"

class UIShopItem;

namespace Content::Wardrobe {

// Builds the figure under `root`, dressed in `worn`.
engine::GameObject* BuildSkinFigure(engine::GameObject& root,
                                    const std::vector<const UIShopItem*>& worn);
// Registers "ShopSkin/<name>" for every item of the shop's catalogue: the
// figure in what the player wears, with that item in place of its category's.
void RegisterShopSkinTemplates();

}  // namespace Content::Wardrobe
