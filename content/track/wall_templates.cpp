// The brick wall across the road and the burst of its breaking.

#include "content/track/track_look.h"
#include "content/track/track_templates.h"
#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particles.h"
#include "game/gameplay/game_layers.h"
#include "game/gameplay/wall.h"

using engine::GameObject;
using engine::Vector3;
using namespace Content::Look;

namespace Content {
namespace {

constexpr float kWidth = 7.2f;
constexpr int kColumns = 5, kRows = 4;
constexpr float kBrickHeight = 0.75f, kDepth = 0.6f;

void AddBrick(GameObject& bricks, Wall& wall, Vector3 center, float width, int index) {
    using namespace Palette;
    const uint32_t tones[] = {Brick1, Brick2, Brick3};
    GameObject* brick = GameObject::Create("brick", &bricks.transform());
    brick->SetLayer(GameLayers::Wall);
    brick->transform().SetLocalPosition(center);
    Vector3 size(width - 0.04f, kBrickHeight - 0.04f, kDepth);
    Part(*brick, "mesh", RoundedCube(), Lit(tones[index % 3], 0.3f), Vector3::zero(), size);
    brick->AddComponent<engine::BoxCollider>()->SetSize(size);
    auto* body = brick->AddComponent<engine::Rigidbody>();
    body->SetMass(0.5f);
    body->SetIsKinematic(true);
    wall.rgParts.push_back(body);
}

// Rows of five bricks, every other one shifted by half a brick: big blocks
// read well from the run camera, and each one is a body once the wall breaks.
void WallTemplate(GameObject& root) {
    root.SetLayer(GameLayers::Obstacle);
    auto* wall = root.AddComponent<Wall>();
    // The trigger stands just in front of the bricks, so the runner decides
    // before it touches them.
    wall->triggerCollider = TriggerBox(root, Vector3(0, kRows * kBrickHeight * 0.5f, -0.5f),
                                       Vector3(kWidth + 0.4f, kRows * kBrickHeight, kDepth + 0.8f));
    GameObject* bricks = GameObject::Create("bricks", &root.transform());
    bricks->SetLayer(GameLayers::Wall);
    const float full = kWidth / kColumns;
    int index = 0;
    for (int row = 0; row < kRows; ++row) {
        float y = kBrickHeight * (row + 0.5f);
        float x = -kWidth * 0.5f;
        if (row % 2) {
            AddBrick(*bricks, *wall, Vector3(x + full * 0.25f, y, 0), full * 0.5f, index++);
            x += full * 0.5f;
        }
        while (x + full <= kWidth * 0.5f + 1e-3f) {
            AddBrick(*bricks, *wall, Vector3(x + full * 0.5f, y, 0), full, index++);
            x += full;
        }
        if (row % 2)
            AddBrick(*bricks, *wall, Vector3(x + full * 0.25f, y, 0), full * 0.5f, index++);
        index += row;
    }
}

// Brick-coloured debris; the burst removes itself.
void FXWallTemplate(GameObject& root) {
    using namespace Palette;
    auto* fx = root.AddComponent<engine::ParticleSystem>(engine::ParticleSystem::Preset::Debris);
    fx->settings.colors = {Hex(Brick1), Hex(Brick2), Hex(Brick3), Hex(0xF4D7B5)};
    fx->settings.burstCount = 40;
    fx->settings.spreadAngle = 60;
    fx->playOnEnable = true;
    engine::Destroy(&root, 3.0f);
}

}  // namespace

void RegisterWallTemplates() {
    engine::Resources::RegisterTemplate("Wall", WallTemplate);
    engine::Resources::RegisterTemplate("FX Wall", FXWallTemplate);
}

}  // namespace Content
