/*
 * Turns a set of worn items into a look, a voxel flag and a list of attachments, then applies them
 * to a figure. Each item finds its wear by name in a shared registry, and the wear writes into the
 * outfit. Dressing takes off the old attachments, swaps in meshes made for the new look and runs
 * the attachments last. The meshes are cached by colour and kept until the process ends, so
 * figures in the same look share them.
 */
#include "content/skins/wardrobe.h"

#include <map>

#include "content/runner/runner_model.h"
#include "content/runner/voxel_runner.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "game/meta/shop/shop_catalog.h"

namespace Content::Wardrobe {

namespace {
std::map<std::string, Wear, std::less<>>& Wears() {
    static std::map<std::string, Wear, std::less<>> wears;
    return wears;
}

// A look's meshes, made once per look the game meets: the runner's head and
// body, and the one-mesh copy its ragdoll draws.
struct LookMeshes {
    // The model is built from the look before the body runs, because the merged mesh is made from
    // it.
    explicit LookMeshes(const Figure::Look& look) : model(look) {
        ragdoll = model.Merged({{"Fat", RunnerModel::kBodyFat, RunnerModel::kHeadCheeks},
                                {"Jiggle", RunnerModel::kBodyJiggle, -1}});
    }
    Figure::Model model;
    Figure::SkinnedPart ragdoll;
};

// The key is the red, green and blue of the five colours as bytes, such as "255.214.238;" for one
// of them. Alpha is left out. A colour added to the look must be added here too, or two different
// looks would share one set of meshes.
std::string KeyOf(const Figure::Look& look) {
    std::string key;
    for (const engine::Color& c : {look.skin, look.shirt, look.shorts, look.shoes, look.hair})
        key += std::to_string(engine::Color32::From(c).r) + "." +
               std::to_string(engine::Color32::From(c).g) + "." +
               std::to_string(engine::Color32::From(c).b) + ";";
    return key;
}

const LookMeshes& MeshesOf(const Figure::Look& look) {
    static std::map<std::string, std::unique_ptr<LookMeshes>> cache;
    auto& slot = cache[KeyOf(look)];
    // An entry is never removed or replaced, so the returned reference stays valid.
    if (!slot) slot = std::make_unique<LookMeshes>(look);
    return *slot;
}

// Swaps a renderer's meshes and keeps the fatness it showed.
void Swap(engine::Transform* part, const Figure::SkinnedPart& meshes) {
    auto* renderer =
        part ? part->gameObject()->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
    // A figure without this part, such as one with no ragdoll, is passed over, and one that
    // already shows the mesh is left alone.
    if (!renderer || renderer->sharedMesh() == meshes.mesh) return;
    std::vector<float> weights;
    // Weights are carried over by index, so the old and new meshes must list their blend shapes in
    // the same order.
    for (int i = 0; i < static_cast<int>(meshes.skin->blendShapes.size()); ++i)
        weights.push_back(renderer->GetBlendShapeWeight(i));
    renderer->SetSharedMesh(meshes.mesh, meshes.skin);
    for (int i = 0; i < static_cast<int>(weights.size()); ++i)
        renderer->SetBlendShapeWeight(i, weights[i]);
}

void TakeOff(engine::Transform& t) {
    // Collected first and removed after the walk, so the children are not altered while they are
    // being visited. The search doesn't go below a match, since what hangs under it goes with it.
    std::vector<engine::GameObject*> worn;
    for (engine::Transform* child : t.children()) {
        if (child->name().rfind(kAttachmentPrefix, 0) == 0)
            worn.push_back(child->gameObject());
        else
            TakeOff(*child);
    }
    // Gone at the end of the frame; out of sight and out of the next search now.
    for (engine::GameObject* go : worn) {
        go->SetName("Taken Off");
        go->SetActive(false);
        engine::Destroy(go);
    }
}
}  // namespace

void Register(std::string kind, Wear wear) {
    // Registering a kind again replaces its wear.
    Wears()[std::move(kind)] = std::move(wear);
}

const Wear* Find(std::string_view kind) {
    auto it = Wears().find(kind);
    return it == Wears().end() ? nullptr : &it->second;
}

void CheckShopLooks(const ShopCatalogData& data, std::vector<std::string>& problems) {
    for (const auto& category : data.categories)
        for (const auto& page : category.pages)
            for (const auto& item : page.items) {
                const std::string where = std::string(ShopCatalog::kAsset) + ": item '" +
                                          item->name + "' of '" + category.categoryName + "': ";
                const Wear* wear = Find(item->wear);
                if (!wear) {
                    problems.push_back(where + "no wear named '" + item->wear + "'");
                    continue;
                }
                if (wear->check)
                    if (std::string what = wear->check(*item); !what.empty())
                        problems.push_back(where + what);
            }
}

Outfit OutfitOf(const std::vector<const UIShopItem*>& items) {
    Outfit outfit;
    outfit.look = RunnerModel::Look();
    // Items are applied in list order, so where two set the same colour the later one wins. Null
    // items and unknown wears are skipped.
    for (const UIShopItem* item : items)
        if (const Wear* wear = item ? Find(item->wear) : nullptr; wear && wear->put)
            wear->put(outfit, *item);
    return outfit;
}

const Figure::SkinnedPart& OneMeshOf(const Figure::Look& look) {
    return MeshesOf(look).ragdoll;
}

void Dress(engine::GameObject& model, const Outfit& outfit) {
    TakeOff(model.transform());
    const LookMeshes& meshes = MeshesOf(outfit.look);
    Swap(model.transform().Find("Head"), meshes.model.head());
    Swap(model.transform().Find("Body"), meshes.model.body());
    Swap(model.transform().FindDeep("Ragdoll Body"), meshes.ragdoll);
    // Called even when the flag is false, so that voxels from an earlier outfit are cleared.
    WearVoxels(model, meshes.ragdoll, outfit.voxels);
    for (const auto& attach : outfit.attachments)
        attach(model);
}

}  // namespace Content::Wardrobe
