// The shop's kinds of skin: outfits colour the shirt and the shorts, shoes
// the shoes, hats sit on the head bone, trails stream from the hips.

#include <cmath>

#include "content/figures/figure_model.h"
#include "content/runner/voxel_runner.h"
#include "content/skins/hats.h"
#include "content/skins/wardrobe.h"
#include "content/track/track_look.h"
#include "engine/render/trail_renderer.h"
#include "game/meta/shop/ui_shop_item.h"

namespace Content::Wardrobe {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vector3;

// Items may list fewer colours than a wear reads: with one colour, index 1 gives the fallback.
Color ColourAt(const UIShopItem& item, size_t i, Color fallback = Color::white()) {
    return i < item.colors.size() ? item.colors[i] : fallback;
}

// Gives 0xRRGGBB without the alpha, so icon pieces take no transparency from their colour.
uint32_t Rgb(Color c) {
    engine::Color32 b = engine::Color32::From(c);
    return (uint32_t(b.r) << 16) | (uint32_t(b.g) << 8) | b.b;
}

void Piece(GameObject& root, const std::shared_ptr<engine::Mesh>& mesh, Color c, Vector3 at,
           Vector3 size, Vector3 euler = Vector3::zero()) {
    Look::Part(root, "Icon Part", mesh, Look::Lit(Rgb(c), 0.35f), at, size, euler);
}

// Returns a check that holds its own copy of the count. Extra colours are accepted; with a count
// of 2 and one colour listed, the message is: needs 2 colours in "colors".
std::function<std::string(const UIShopItem&)> NeedsColours(size_t count) {
    return [count](const UIShopItem& item) -> std::string {
        if (item.colors.size() >= count) return {};
        return "needs " + std::to_string(count) + " colour" + (count > 1 ? "s" : "") +
               " in \"colors\"";
    };
}

// A red "no" sign: the icon of wearing nothing of a kind.
void NoneIcon(GameObject& root) {
    const Color red = Color::FromHex(0xE63946);
    Piece(root, Look::Torus(0.1f), red, Vector3::zero(), {0.9f, 0.9f, 0.9f}, {90, 0, 0});
    Piece(root, Look::Cube(), red, Vector3::zero(), {0.1f, 0.82f, 0.1f}, {0, 0, 45});
}

// The prefix in the name is how the next dressing finds the object and takes it off, so whatever
// hangs on a bone should be made here. Returns null when the skeleton has no such bone, which
// callers must check.
GameObject* OnBone(GameObject& model, const char* bonePath, const char* name, Vector3 at) {
    engine::Transform* bone = model.transform().Find(bonePath);
    if (!bone) return nullptr;
    GameObject* go = GameObject::Create(std::string(kAttachmentPrefix) + name, bone);
    go->SetLayer(bone->gameObject()->layer());
    go->transform().SetLocalPosition(at);
    return go;
}

// The outfit's model that draws the runner as a cloud of voxels.
constexpr const char* kVoxelOutfit = "voxel";

Wear OutfitWear() {
    Wear w;
    w.check = [](const UIShopItem& item) -> std::string {
        // An empty model is an ordinary coloured outfit; any other name has to be the voxel one.
        if (!item.model.empty() && item.model != kVoxelOutfit)
            return "no outfit model named '" + item.model + "'";
        return NeedsColours(2)(item);
    };
    w.put = [](Outfit& o, const UIShopItem& item) {
        // A missing colour falls back to what the outfit already has, so the runner's own colour
        // stays.
        o.look.shirt = ColourAt(item, 0, o.look.shirt);
        o.look.shorts = ColourAt(item, 1, o.look.shorts);
        if (item.model == kVoxelOutfit) o.voxels = true;
    };
    // The voxel icon passes the item through OutfitOf, so it relies on this wear being registered
    // by the time an icon is drawn.
    w.icon = [](GameObject& root, const UIShopItem& item) {
        // What the player buys: the whole runner in voxels, not a shirt.
        if (item.model == kVoxelOutfit)
            return BuildVoxelStatue(root, OneMeshOf(OutfitOf({&item}).look), 1.5f);
        Color shirt = ColourAt(item, 0), shorts = ColourAt(item, 1);
        Piece(root, Look::RoundedCube(), shirt, {0, 0.16f, 0}, {0.66f, 0.56f, 0.38f});
        for (float s : {-1.0f, 1.0f})
            Piece(root, Look::Cylinder(), shirt, {s * 0.4f, 0.3f, 0}, {0.22f, 0.16f, 0.22f},
                  {0, 0, -s * 65});
        // The collar is the shirt's colour darkened to 80 percent, with alpha set to 1 so that the
        // darkening can't make it see-through.
        Piece(root, Look::Sphere(), (shirt * 0.8f).WithAlpha(1.0f), {0, 0.44f, 0.02f},
              {0.26f, 0.08f, 0.3f});
        Piece(root, Look::RoundedCube(), shorts, {0, -0.22f, 0}, {0.62f, 0.26f, 0.36f});
        for (float s : {-1.0f, 1.0f})
            Piece(root, Look::Cylinder(), shorts, {s * 0.16f, -0.38f, 0}, {0.28f, 0.1f, 0.3f});
    };
    return w;
}

Wear ShoesWear() {
    Wear w;
    w.check = NeedsColours(1);
    w.put = [](Outfit& o, const UIShopItem& item) {
        o.look.shoes = ColourAt(item, 0, o.look.shoes);
    };
    w.icon = [](GameObject& root, const UIShopItem& item) {
        Color shoe = ColourAt(item, 0);
        // The sign s also shifts the shoes along z, to -0.06 and 0.06, so one stands slightly
        // ahead of the other.
        for (float s : {-1.0f, 1.0f}) {
            Vector3 at(s * 0.24f, 0, s * 0.06f);
            Piece(root, Look::Sphere(), shoe, at + Vector3(0, 0.08f, 0.02f), {0.34f, 0.3f, 0.66f});
            Piece(root, Look::Sphere(), shoe, at + Vector3(0, 0.2f, -0.14f), {0.28f, 0.3f, 0.3f});
            Piece(root, Look::RoundedCube(), Color::white(), at + Vector3(0, -0.06f, 0.02f),
                  {0.36f, 0.1f, 0.7f});
            Piece(root, Look::Cube(), Color::white(), at + Vector3(0, 0.21f, 0.12f),
                  {0.2f, 0.03f, 0.05f}, {-30, 0, 0});
        }
    };
    return w;
}

Wear HatWear() {
    Wear w;
    w.check = [](const UIShopItem& item) -> std::string {
        if (!Hats::Known(item.model)) return "no hat model named '" + item.model + "'";
        // One colour is enough, as the accent then takes the main colour.
        if (item.model != "none" && item.colors.empty()) return "needs a colour in \"colors\"";
        return {};
    };
    w.put = [](Outfit& o, const UIShopItem& item) {
        // Nothing needs to be removed here, since dressing has already taken off the earlier hat.
        if (item.model == "none") return;
        std::string model = item.model;
        Color main = ColourAt(item, 0), accent = ColourAt(item, 1, main);
        // The attachment runs later, when the figure is dressed, so it captures copies of the name
        // and colours and not the item.
        o.attachments.push_back([model, main, accent](GameObject& figure) {
            if (GameObject* hat =
                    OnBone(figure, Figure::BonePath(Figure::Head), "Hat", {0, 0.29f, -0.03f}))
                Hats::Build(*hat, model, main, accent);
        });
    };
    w.icon = [](GameObject& root, const UIShopItem& item) {
        if (item.model == "none") return NoneIcon(root);
        GameObject* hat = GameObject::Create("Hat", &root.transform());
        hat->SetLayer(root.layer());
        float h = Hats::Height(item.model);
        hat->transform().SetLocalScale(Vector3::one() * 1.35f);
        // Lowers the hat by half its scaled height to centre it on the origin. A height of 0.58
        // gives -0.58 * 0.5 * 1.35, about -0.39, so the hat reaches from -0.39 to 0.39.
        hat->transform().SetLocalPosition({0, -h * 0.5f * 1.35f, 0});
        Hats::Build(*hat, item.model, ColourAt(item, 0), ColourAt(item, 1, ColourAt(item, 0)));
    };
    return w;
}

engine::Gradient TrailColours(const UIShopItem& item) {
    std::vector<engine::GradientColorKey> keys;
    // Spreads the colours evenly from 0 to 1: three of them land at 0, 0.5 and 1. A single colour
    // goes at 0, which avoids dividing by zero.
    for (size_t i = 0; i < item.colors.size(); ++i)
        keys.push_back({item.colors[i], item.colors.size() > 1
                                            ? static_cast<float>(i) / (item.colors.size() - 1)
                                            : 0.0f});
    engine::Gradient g;
    // The alpha keys fade the trail from 0.85 at its start to nothing at its end, whatever the
    // colours.
    g.SetKeys(keys, {{0.85f, 0.0f}, {0.0f, 1.0f}});
    return g;
}

Wear TrailWear() {
    Wear w;
    w.check = [](const UIShopItem& item) -> std::string {
        if (item.model == "none") return {};
        return NeedsColours(2)(item);
    };
    w.put = [](Outfit& o, const UIShopItem& item) {
        if (item.model == "none") return;
        // Worked out now and captured by value, so the attachment doesn't depend on the item
        // later.
        engine::Gradient colours = TrailColours(item);
        o.attachments.push_back([colours](GameObject& figure) {
            GameObject* go =
                OnBone(figure, Figure::BonePath(Figure::Hips), "Trail", {0, 0.05f, -0.25f});
            if (!go) return;
            auto* trail = go->AddComponent<engine::TrailRenderer>();
            trail->time = 0.45f;
            trail->startWidth = 0.6f;
            trail->endWidth = 0.05f;
            trail->minVertexDistance = 0.2f;
            trail->colorGradient = colours;
        });
    };
    w.icon = [](GameObject& root, const UIShopItem& item) {
        if (item.model == "none") return NoneIcon(root);
        engine::Gradient colours = TrailColours(item);
        // Nine beads stand in for the trail, with t rising in steps of 1/8. The middle one, i = 4,
        // has t = 0.5, so x = 0 and size 0.34 - 0.11 = 0.23; the last is down to 0.12.
        const int n = 9;
        for (int i = 0; i < n; ++i) {
            float t = static_cast<float>(i) / (n - 1);
            Vector3 at(-0.5f + t, 0.28f * std::sin(t * 5.5f - 1.2f), 0);
            float size = 0.34f - 0.22f * t;
            // The gradient's alpha falls to 0 at the far end, so it is set back to 1 here to keep
            // the last beads solid.
            Color c = colours.Evaluate(t).WithAlpha(1.0f);
            Piece(root, Look::Sphere(), c, at, {size, size, size});
        }
    };
    return w;
}
}  // namespace

void RegisterShopWears() {
    // The four kinds are registered together, so finding one stands for all. A later call
    // therefore leaves the registry as it is.
    if (Find("outfit")) return;
    Register("outfit", OutfitWear());
    Register("shoes", ShoesWear());
    Register("hat", HatWear());
    Register("trail", TrailWear());
}

}  // namespace Content::Wardrobe
