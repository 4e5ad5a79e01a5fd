/*
 * Assembles the lottery's drum as a hidden object tree and stores the pieces in the UILottery
 * passed in. Picture and physics are kept apart: the glass sphere and shards hang under one child,
 * the wall colliders under a kinematic body beside it, so turning one does not turn the other. The
 * balls have rigidbodies of their own under the common root, so the drum moves them by contact and
 * not by parenting. Their colours come later, through the dressBall callback set here.
 */
#include "content/rewards/lottery_drum.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/track/track_look.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "game/meta/rewards/ui_lottery.h"

namespace Content::Rewards {

using engine::GameObject;
using engine::Vector3;
using namespace Content::Look;

namespace {
constexpr float kWall = 0.5f;

// Makes a new material on each call, so changing the tint of one pane or shell leaves the others
// alone.
std::shared_ptr<engine::Material> Glass(engine::Color tint) {
    auto m = std::make_shared<engine::Material>("transparent");
    m->name = "Lottery Glass";
    m->renderQueue = 3000;
    m->SetColor(tint);
    m->SetFloat("_Glossiness", 0.9f);
    return m;
}

// Unit vector with Y up: latitude 90 gives (0, 1, 0), and at latitude 0 longitude 0 is +X and 90
// is +Z.
Vector3 Direction(float latDeg, float lonDeg) {
    const float lat = latDeg * engine::Mathf::Deg2Rad, lon = lonDeg * engine::Mathf::Deg2Rad;
    return {std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
}

// Tiles round the inside of the drum, overlapping so no ball slips between.
void DrumWall(GameObject& drum) {
    const float step = 18.0f;
    // An 18 degree arc at radius 3.2 is about 1.005 long; the factor 1.35 makes the tile about
    // 1.36, which covers the gaps between flat tiles and neighbouring rings.
    const float tile = 2.0f * engine::Mathf::PI * kDrumRadius * step / 360.0f * 1.35f;
    for (float lat = -90.0f; lat <= 90.0f; lat += step) {
        // Rings shrink with the cosine of latitude: 20 tiles at the equator, 12 at 54 degrees, 6
        // at 72. At the poles the count rounds to 0, so the minimum of 1 is what closes the top
        // and bottom.
        const int around = std::max(
            1,
            static_cast<int>(std::round(360.0f / step * std::cos(lat * engine::Mathf::Deg2Rad))));
        for (int i = 0; i < around; ++i) {
            const Vector3 d = Direction(lat, 360.0f * i / around);
            // Pushed out by half the thickness, so the middle of the tile's inner face just
            // touches the drum's radius.
            GameObject* t = Child(drum, "Wall", d * (kDrumRadius + kWall * 0.5f));
            // At the poles the direction is parallel to up, which leaves the look rotation
            // undefined, so forward serves as the up hint there.
            t->transform().SetLocalRotation(engine::Quaternion::LookRotation(
                d, std::fabs(d.y) > 0.99f ? Vector3::forward() : Vector3::up()));
            t->AddComponent<engine::BoxCollider>()->SetSize({tile, tile, kWall});
        }
    }
}

void Stand(GameObject& root) {
    Part(root, "Base", Cylinder(), Lit(0xFF6FA8, 0.5f), Vector3(0, -kDrumRadius - 1.35f, 0),
         Vector3(4.2f, 0.35f, 4.2f));
    Part(root, "Column", Cylinder(), Lit(0xFFC21A, 0.9f), Vector3(0, -kDrumRadius - 0.7f, 0),
         Vector3(0.7f, 0.45f, 0.7f));
    for (float side : {-1.0f, 1.0f}) {
        Part(root, "Arm", Cube(), Lit(0xFFC21A, 0.9f),
             Vector3(side * (kDrumRadius + 0.35f), -1.6f, 0), Vector3(0.3f, 3.4f, 0.3f));
        // Turned 90 degrees about Z so the cylinder's axis lies along X, the line of the axle.
        Part(root, "Hub", Cylinder(), Lit(0xFFE680, 0.9f),
             Vector3(side * (kDrumRadius + 0.2f), 0, 0), Vector3(1.0f, 0.22f, 1.0f),
             Vector3(0, 0, 90));
    }
    Part(root, "Foot", Cube(), Lit(0xFFC21A, 0.9f), Vector3(0, -kDrumRadius - 0.35f, 0),
         Vector3(2 * kDrumRadius + 1.0f, 0.3f, 0.3f));
}

engine::Rigidbody* Ball(GameObject& parent, int i, Vector3 at) {
    GameObject* ball = Child(parent, "Ball " + std::to_string(i), at);
    auto* body = ball->AddComponent<engine::Rigidbody>();
    // Masses differ from ball to ball, so equal knocks do not move them equally.
    body->SetMass(engine::Random::Range(0.3f, 1.0f));
    body->SetDrag(0.1f);
    ball->AddComponent<engine::SphereCollider>()->SetRadius(kBallRadius);
    // A core of its own colours, a band round it, and the clear shell.
    auto core = std::make_shared<engine::Material>("lit");
    core->name = "Lottery Ball Core " + std::to_string(i);
    auto band = std::make_shared<engine::Material>("lit");
    band->name = "Lottery Ball Band " + std::to_string(i);
    Part(*ball, "Core", Sphere(), core, Vector3::zero(), Vector3::one() * kBallRadius * 1.45f);
    Part(*ball, "Band", Torus(0.12f), band, Vector3::zero(), Vector3::one() * kBallRadius * 1.55f,
         Vector3(90, 0, 0));
    Part(*ball, "Shell", Sphere(), Glass({1, 1, 1, 0.28f}), Vector3::zero(),
         Vector3::one() * kBallRadius * 2.0f);
    Shine(*ball, Vector3(-0.2f, 0.25f, -0.42f), 0.16f);
    return body;
}
}  // namespace

void BuildLotteryDrum(GameObject& stage, Vector3 centre, UILottery& lottery) {
    GameObject* root = Child(stage, "Lottery", centre);
    lottery.lottery = root;
    Stand(*root);
    GameObject* graphic = Child(*root, "Drum Graphic");
    lottery.lotteryGraphic = &graphic->transform();
    GameObject* whole = Part(*graphic, "Drum", Sphere(), Glass({0.72f, 0.9f, 1.0f, 0.22f}),
                             Vector3::zero(), Vector3::one() * kDrumRadius * 2.0f);
    lottery.lotteryStatic = whole;
    Part(*whole, "Rim", Torus(0.03f), Lit(0xFFC21A, 0.9f), Vector3::zero(), Vector3::one() * 1.02f,
         Vector3(90, 0, 0));

    GameObject* shards = Child(*graphic, "Shards");
    lottery.lotteryPartsGroup = shards;
    for (int i = 0; i < 14; ++i) {
        // Latitude cycles through -60, -30, 0, 30 and 60 while longitude makes a full turn about
        // every 7 shards. Shard 7 is back near shard 0's longitude but at latitude 0 instead of
        // -60, so the 14 places are all different.
        const Vector3 d = Direction(-60.0f + (i % 5) * 30.0f, i * 51.4f);
        GameObject* s = Part(*shards, "Shard", Cube(), Glass({0.72f, 0.9f, 1.0f, 0.4f}),
                             d * kDrumRadius, Vector3(1.9f, 1.5f, 0.06f));
        s->transform().SetLocalRotation(engine::Quaternion::LookRotation(d));
        // The three lists share one index, and the pose is read after the rotation is set, so they
        // hold each shard's assembled place.
        lottery.lotteryParts.push_back(&s->transform());
        lottery.partsPositions.push_back(s->transform().localPosition());
        lottery.partsRotations.push_back(s->transform().localEulerAngles());
    }
    shards->SetActive(false);

    GameObject* drum = Child(*root, "Drum Body");
    auto* body = drum->AddComponent<engine::Rigidbody>();
    // Kinematic, so the balls' impacts cannot push or spin the drum.
    body->SetIsKinematic(true);
    DrumWall(*drum);
    lottery.sphere = body;

    // Offsets from the root: neighbours are at least 1.4 apart, more than the 1.1 ball diameter,
    // and the outer balls reach 1.95, well inside the 3.2 radius, so nothing starts overlapping.
    const Vector3 spots[6] = {{0, 0, 0},    {1.4f, 0, 0},  {-1.4f, 0, 0},
                              {0, 1.4f, 0}, {0, -1.4f, 0}, {0, 0, 1.4f}};
    for (int i = 0; i < 6; ++i) {
        lottery.spawnPositions.push_back(spots[i]);
        lottery.balls.push_back(Ball(*root, i, spots[i]));
    }
    // Finds the parts by the names Ball gave them, so renaming "Core" or "Band" there would stop
    // the colouring. A skin without colours gets pink and white; one with a single colour gets a
    // white band.
    lottery.dressBall = [](engine::Rigidbody& ball, const RewardShop::Skin& skin) {
        const engine::Color main =
            skin.colors.empty() ? engine::Color(1, 0.45f, 0.62f) : skin.colors[0];
        const engine::Color second =
            skin.colors.size() > 1 ? skin.colors[1] : engine::Color::white();
        for (auto* r : ball.GetComponentsInChildren<engine::MeshRenderer>()) {
            const std::string& name = r->gameObject()->name();
            if (name == "Core") r->material()->SetColor(main);
            if (name == "Band") r->material()->SetColor(second);
        }
    };

    auto* ambient =
        graphic->AddComponent<engine::ParticleSystem>(engine::ParticleSystem::Preset::Sparkles);
    ambient->settings.rateOverTime = 6;
    ambient->settings.emitRadius = kDrumRadius;
    // Unscaled time keeps the sparkles going even when the game's time scale is slowed or zero.
    ambient->settings.useUnscaledTime = true;
    lottery.fx = ambient;
    GameObject* pop = Child(*root, "Open Burst");
    auto* open =
        pop->AddComponent<engine::ParticleSystem>(engine::ParticleSystem::Preset::Confetti);
    open->settings.useUnscaledTime = true;
    open->settings.burstCount = 40;
    lottery.openFx = open;
    GameObject* boom = Child(*root, "Burst");
    auto* burst =
        boom->AddComponent<engine::ParticleSystem>(engine::ParticleSystem::Preset::Confetti);
    burst->settings.burstCount = 120;
    burst->settings.spreadAngle = 180;
    burst->settings.startSpeedMax = 12;
    lottery.boomFX = burst;
    // Comes after all the children exist, since a child added later would miss the stage's layer.
    root->SetLayerRecursively(stage.layer());
    root->SetActive(false);
}

}  // namespace Content::Rewards
