#pragma once
// How the shop's skins are worn. Each kind of skin ("outfit", "shoes", "hat",
// "trail") is a wear: a check of an item's look in the catalogue, what it puts
// on a figure, and the model that stands for it on its slot icon. The runner,
// the shop's preview and the finish all wear the selected item of every
// category through Dress, so a purchase changes what the player sees.
//
// A new kind of skin registers a wear of its own; the catalogue's "wear"
// names it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/figures/figure_model.h"
#include "engine/core/object.h"

class UIShopItem;
struct ShopCatalogData;

namespace Content::Wardrobe {

// What the wears of a figure's items build up before it is dressed: the
// figure's colours, and the things that hang on its bones.
struct Outfit {
    Figure::Look look;
    // The figure is drawn as a cloud of voxels of its body in that look.
    bool voxels = false;
    // Called once the figure wears the look: a hat on the head, a trail on
    // the hips... `model` is the figure's model root (the skeleton's parent).
    std::vector<std::function<void(engine::GameObject& model)>> attachments;
};

struct Wear {
    // What is wrong with an item's look, or empty when it can be worn.
    std::function<std::string(const UIShopItem&)> check;
    // Adds the item to an outfit.
    std::function<void(Outfit&, const UIShopItem&)> put;
    // Builds the model that the item's slot icon is rendered from, under
    // `root`, fitting a box of about one unit around the origin.
    std::function<void(engine::GameObject& root, const UIShopItem&)> icon;
};

void Register(std::string kind, Wear wear);
const Wear* Find(std::string_view kind);
// The shop's own kinds; safe to call again.
void RegisterShopWears();

// Appends a problem ("<file><place>: ...") for every item whose wear is
// unknown or whose look that wear cannot use.
void CheckShopLooks(const ShopCatalogData& data, std::vector<std::string>& problems);

// The outfit of a set of items worn together, over the runner's own look.
Outfit OutfitOf(const std::vector<const UIShopItem*>& items);

// Dresses a figure built from the runner's model: `model` is its model root
// holding the skeleton and the "Head" and "Body" renderers (and, for the
// runner, the ragdoll's "Ragdoll Body"); its parent is the figure. What an
// earlier dressing attached is taken off first, voxels included when the
// outfit has none.
void Dress(engine::GameObject& model, const Outfit& outfit);

// A look's head and body as one mesh, made once per look: what the ragdoll
// draws and the voxels stand on.
const Figure::SkinnedPart& OneMeshOf(const Figure::Look& look);

// The name of the objects a dressing attaches, so the next one finds them.
inline constexpr const char* kAttachmentPrefix = "Worn ";

}  // namespace Content::Wardrobe

namespace Content {
// For the tool's shop check: every item's look can be worn.
inline void CheckShopLooks(const ShopCatalogData& data, std::vector<std::string>& problems) {
    Wardrobe::RegisterShopWears();
    Wardrobe::CheckShopLooks(data, problems);
}
}  // namespace Content
