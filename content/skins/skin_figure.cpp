/*
 * Assembles a dressed runner figure for display and registers a template that builds one for each
 * shop item. The skeleton comes first, since the head and body are skinned to its bones, and the
 * outfit last, since dressing looks for those parts by name. The templates work out what is worn
 * when they are built, not when they are registered.
 */
#include "content/skins/skin_figure.h"

#include "content/figures/figure_rig.h"
#include "content/runner/runner_model.h"
#include "content/skins/wardrobe.h"
#include "engine/anim/animator.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/resources.h"
#include "game/effects/capture/simple_play.h"
#include "game/meta/shop/shop_catalog.h"
#include "game/meta/shop/shop_host.h"

namespace Content::Wardrobe {

namespace Model = RunnerModel;

engine::GameObject* BuildSkinFigure(engine::GameObject& root,
                                    const std::vector<const UIShopItem*>& worn) {
    engine::GameObject* model = engine::GameObject::Create("Model", &root.transform());
    model->SetLayer(root.layer());
    std::vector<engine::Transform*> bones = Figure::BuildSkeleton(*model, Model::Model());
    Figure::AddSkinned(*model, "Head", Model::HeadMesh(), bones);
    auto* body = Figure::AddSkinned(*model, "Body", Model::BodyMesh(), bones);
    // Round enough for the outfit to show, as a runner a few bites in.
    body->SetBlendShapeWeight(Model::kBodyFat, 35.0f);
    model->AddComponent<engine::Animator>()->SetController(Model::Controller());
    Dress(*model, OutfitOf(worn));
    // A skin just put on dances a moment after it shows.
    auto* cheer = model->AddComponent<SimplePlay>();
    const engine::AnimatorLayer& base = Model::Controller()->layers.front();
    // A controller without this state gives a negative index, and the clip is then left as it was.
    if (int state = base.FindState("Finish"); state >= 0) cheer->clip = base.states[state].clip;
    return model;
}

namespace {
// What the player wears, with `item` in place of the one of its category.
std::vector<const UIShopItem*> WornWith(const UIShopItem& item) {
    // With a hat and a trail worn, passing another hat gives the trail and the new hat. Without a
    // shop host the item is worn alone.
    std::vector<const UIShopItem*> worn;
    if (ShopHost* host = ShopHost::instance) worn = host->Worn();
    std::erase_if(worn, [&](const UIShopItem* w) { return w->wear == item.wear; });
    worn.push_back(&item);
    return worn;
}
}  // namespace

void RegisterShopSkinTemplates() {
    // The wears must be known before a figure is built, because OutfitOf silently skips an item
    // whose wear it can't find.
    RegisterShopWears();
    for (const auto& item : ShopCatalog::Shared().items) {
        const std::string name = item->skinTemplate;
        // Skipping names already taken makes a second call harmless; if two items share a name,
        // the first one keeps it.
        if (name.empty() || engine::Resources::HasTemplate(name)) continue;
        std::shared_ptr<const UIShopItem> kept = item;
        engine::Resources::RegisterTemplate(
            name, [kept](engine::GameObject& root) { BuildSkinFigure(root, WornWith(*kept)); });
    }
}

}  // namespace Content::Wardrobe
