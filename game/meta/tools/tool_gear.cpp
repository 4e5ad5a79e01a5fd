/*
 * Dresses a level's gear in the skin stored for its tool. DressInChosenSkin finds the tool in the
 * shared catalogue, loads the stored state and hands the chosen skin to Dress, which swaps tinted
 * materials onto the ToolTint parts and sets an ornament under each anchor. Tinted materials are
 * shared through the resource registry under a name made of original and colour. After a choice
 * changes, it must be stored before RedressAll, because each gear reads the store again.
 */
#include "game/meta/tools/tool_gear.h"

#include <cstdio>

#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/render/renderer.h"
#include "game/meta/tools/tool_skin_store.h"

namespace {
// One material per original and colour, so a level's gear draws with few.
std::shared_ptr<engine::Material> Tinted(const std::shared_ptr<engine::Material>& original,
                                         engine::Color color) {
    char hex[16];
    // Adding 0.5 rounds to the nearest step, so a channel of 170/255 comes out as AA even if the
    // float falls slightly short of 170.
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", static_cast<int>(color.r * 255 + 0.5f),
                  static_cast<int>(color.g * 255 + 0.5f), static_cast<int>(color.b * 255 + 0.5f));
    std::string name = "Tool " + (original ? original->name : std::string("lit")) + " " + hex;
    if (auto m = engine::Resources::Get<engine::Material>(name)) return m;
    auto m = original ? std::make_shared<engine::Material>(*original)
                      : std::make_shared<engine::Material>("lit");
    m->name = name;
    m->SetColor(color);
    engine::Resources::Register<engine::Material>(name, m);
    return m;
}

void ClearOrnaments(engine::Transform& anchor) {
    // Counting down keeps the remaining indices valid if a child leaves the list. Switching it off
    // first hides it even if the destruction takes effect later.
    for (int i = anchor.childCount() - 1; i >= 0; --i) {
        engine::GameObject* child = anchor.GetChild(i)->gameObject();
        if (child->name() == ToolGear::kOrnamentName) {
            child->SetActive(false);
            engine::Destroy(child);
        }
    }
}
}  // namespace

// A role outside the enum gets the primary colour.
engine::Color ToolGear::RoleColor(const ToolSkinDef& look, int role) {
    switch (role) {
        case ToolTint::Secondary:
            return look.secondary;
        case ToolTint::Accent:
            return look.accent;
        default:
            return look.primary;
    }
}

void ToolGear::Start() {
    // A gear that was given a look through Dress before its start keeps it.
    if (!dressed_) DressInChosenSkin();
}

void ToolGear::Dress(const ToolSkinDef& look) {
    dressed_ = true;
    dressedIn = look.name;
    for (ToolTint* tint : GetComponentsInChildren<ToolTint>(true)) {
        auto* renderer = tint->GetComponent<engine::Renderer>();
        if (!renderer) continue;
        // Saved on the first dressing only. By the second, the renderer already holds a tinted
        // material, and tinting that would lose the part's own one.
        if (!tint->original) tint->original = renderer->material();
        renderer->SetMaterial(Tinted(tint->original, RoleColor(look, tint->role)));
    }
    const std::string ornament = look.ornament.empty() ? "" : OrnamentTemplate(look.ornament);
    for (ToolOrnamentAnchor* anchor : GetComponentsInChildren<ToolOrnamentAnchor>(true)) {
        // Old ornaments go before the check below, so changing to a skin without an ornament
        // leaves the anchor bare.
        ClearOrnaments(*anchor->transform());
        if (ornament.empty() || !engine::Resources::HasTemplate(ornament)) continue;
        engine::GameObject* o = engine::Resources::Instantiate(ornament, anchor->transform());
        if (!o) continue;
        o->SetName(kOrnamentName);
        o->SetLayerRecursively(anchor->gameObject()->layer());
        o->transform().SetLocalScale(engine::Vector3::one() * anchor->size);
    }
}

void ToolGear::DressInChosenSkin() {
    const ToolCatalog& catalog = ToolCatalog::Shared();
    for (size_t t = 0; t < catalog.tools.size(); ++t) {
        if (catalog.tools[t].name != toolName || catalog.tools[t].skins.empty()) continue;
        ToolSkinState state = ToolSkinStore::Load(catalog);
        // Load builds its state from the same catalogue, so index t fits both, and the test above
        // has ruled out a tool without skins. A toolName that the catalogue lacks leaves the gear
        // as it is.
        Dress(catalog.tools[t].skins[state.chosen[t]]);
        return;
    }
}

void ToolGear::RedressAll() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene) return;
    for (ToolGear* gear : scene->FindObjectsOfType<ToolGear>())
        gear->DressInChosenSkin();
}
