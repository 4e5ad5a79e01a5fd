// The key (gold with a glint) and the money pack (a stack of bundles).

#include "content/track/track_look.h"
#include "content/track/track_templates.h"
#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "game/gameplay/game_layers.h"
#include "game/gameplay/key.h"
#include "game/gameplay/money_pack.h"

using engine::GameObject;
using engine::Vector3;
using namespace Content::Look;

namespace Content {
namespace {

void KeyTemplate(GameObject& root) {
    using namespace Palette;
    root.SetLayer(GameLayers::Obstacle);
    // Covers heights 0.2 to 1.8, around the key's centre at 1.0, and is wider than the key itself,
    // so a near miss still collects it.
    TriggerBox(root, Vector3(0, 1.0f, 0), Vector3(1.2f, 1.6f, 1.0f));
    auto* key = root.AddComponent<Key>();

    // A sibling of the model, set 0.12 behind it, so the key's tilt doesn't turn it and moving the
    // glint leaves the key still.
    GameObject* glint = GameObject::Create("glint", &root.transform());
    glint->SetLayer(GameLayers::Obstacle);
    glint->transform().SetLocalPosition(Vector3(0, 1.0f, 0.12f));
    // A material of its own, since the 0.55 alpha needs the transparent shader and the opaque gold
    // can't be reused.
    auto glow = std::make_shared<engine::Material>("transparent");
    glow->name = "Key Glint";
    glow->SetColor(Hex(0xFFF1A8).WithAlpha(0.55f));
    // A sphere pressed to 0.05 in depth looks like a round disc from the runner's side.
    Part(*glint, "halo", Sphere(), glow, Vector3::zero(), Vector3(1.3f, 1.3f, 0.05f));
    key->keySfx = &glint->transform();

    GameObject* model = GameObject::Create("graphic", &root.transform());
    model->SetLayer(GameLayers::Obstacle);
    model->transform().SetLocalPosition(Vector3(0, 1.0f, 0));
    // The tilt is on the model, so the parts below can be laid out as for an upright key.
    model->transform().SetLocalEulerAngles(Vector3(0, 0, -35));
    // One material for bow, shaft and teeth: changing it changes the whole key.
    auto gold = Lit(Gold, 0.85f);
    auto* bow =
        Part(*model, "bow", Torus(0.12f), gold, {0, 0.35f, 0}, Vector3::one() * 0.55f, {90, 0, 0});
    if (auto* r = bow->GetComponent<engine::MeshRenderer>()) {
        r->castShadow = true;
        r->shadowRadius = 0.35f;
    }
    Part(*model, "shaft", Cube(), gold, {0, -0.2f, 0}, {0.12f, 0.85f, 0.12f});
    // Both teeth start at x = 0.02, inside the shaft, which reaches 0.06, so no gap shows at the
    // joint.
    Part(*model, "tooth", Cube(), gold, {0.12f, -0.5f, 0}, {0.2f, 0.1f, 0.1f});
    Part(*model, "tooth", Cube(), gold, {0.1f, -0.33f, 0}, {0.16f, 0.08f, 0.1f});
    Shine(*model, {-0.12f, 0.5f, -0.08f}, 0.09f);

    // Kept outside the model, so hiding "graphic" on pickup doesn't hide the burst with it.
    GameObject* burst = GameObject::Create("pickupSfx", &root.transform());
    burst->SetLayer(GameLayers::Obstacle);
    burst->transform().SetLocalPosition(Vector3(0, 1.0f, 0));
    auto* fx =
        burst->AddComponent<engine::ParticleSystem>(engine::ParticleSystem::Preset::Sparkles);
    fx->settings.colors = {Hex(Gold), Hex(0xFFF3B0), Hex(0xFFFFFF)};
    fx->settings.burstCount = 24;
    key->pickupSfx = fx;
}

void MoneyPackTemplate(GameObject& root) {
    using namespace Palette;
    root.SetLayer(GameLayers::Obstacle);
    TriggerBox(root, Vector3(0, 0.6f, 0), Vector3(2.0f, 1.2f, 1.4f));
    auto* pack = root.AddComponent<MoneyPack>();

    GameObject* graphic = GameObject::Create("graphic", &root.transform());
    graphic->SetLayer(GameLayers::Obstacle);
    pack->graphic = graphic;
    auto paper = Lit(Money, 0.3f);
    auto band = Lit(0xF4E9C1, 0.3f);
    // Notes and collider use the same size, so the bundles collide as they look.
    const Vector3 size(0.8f, 0.22f, 0.45f);
    // Three layers of two by two would be twelve bundles; the two left out on top make it ten.
    for (int layer = 0; layer < 3; ++layer)
        for (int col = 0; col < 2; ++col)
            for (int row = 0; row < 2; ++row) {
                if (layer == 2 && row == 1) continue;  // a step on top
                GameObject* bundle = GameObject::Create("bundle", &graphic->transform());
                bundle->SetLayer(GameLayers::Obstacle);
                // Layers are 0.23 apart for bundles 0.22 high, and columns 0.85 apart for a width
                // of 0.8. The small gaps keep neighbouring colliders from starting deep inside
                // each other.
                bundle->transform().SetLocalPosition(
                    Vector3((col - 0.5f) * 0.85f, 0.11f + layer * 0.23f, (row - 0.5f) * 0.5f));
                // A fixed pattern that looks untidy, within -5 and 5 degrees: layer 1, column 1
                // gives 12 % 11 - 5 = -4. The row plays no part, so bundles one behind the other
                // turn alike.
                bundle->transform().SetLocalEulerAngles(
                    Vector3(0, (layer * 7 + col * 5) % 11 - 5.0f, 0));
                Part(*bundle, "notes", Cube(), paper, Vector3::zero(), size);
                // Larger than the notes by 0.01 in height and depth, so the band's faces lie just
                // outside theirs and don't flicker.
                Part(*bundle, "band", Cube(), band, Vector3::zero(),
                     Vector3(0.16f, size.y + 0.01f, size.z + 0.01f));
                auto* box = bundle->AddComponent<engine::BoxCollider>();
                box->SetSize(size);
                auto* body = bundle->AddComponent<engine::Rigidbody>();
                body->SetMass(0.3f);
                // Kinematic bodies ignore gravity and hits, so the stack holds its shape until
                // something switches this off. The pack keeps the bodies in its list to reach them
                // for that.
                body->SetIsKinematic(true);
                pack->rg.push_back(body);
            }

    // Placed under the root and not under "graphic", so it doesn't depend on the bundles staying
    // visible.
    GameObject* burst = GameObject::Create("fx", &root.transform());
    burst->SetLayer(GameLayers::Obstacle);
    auto* fx =
        burst->AddComponent<engine::ParticleSystem>(engine::ParticleSystem::Preset::Confetti);
    fx->settings.colors = {Hex(Money), Hex(0x9BE39F), Hex(Gold)};
    pack->fx = fx;
}

}  // namespace

void RegisterPickupTemplates() {
    engine::Resources::RegisterTemplate("Key", KeyTemplate);
    engine::Resources::RegisterTemplate("Money Pack", MoneyPackTemplate);
}

}  // namespace Content
