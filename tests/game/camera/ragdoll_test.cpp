/*
 * Tests the swap from an animated character to physics bodies and the timers that follow. The
 * runner's ragdoll is a jointed copy of its skeleton that waits inactive, takes over the animated
 * pose and body shape on death, and can be put back; the lighter figures count down to a win after
 * a punch; a balancing body recovers some time after its last hard hit. Skeletons and meshes are
 * built by hand, small enough to predict each result. Timed checks sit just before and just after
 * a deadline at sixty frames to a second, so changing a duration means changing both counts.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "game/camera/camera_manager.h"
#include "game/core/user.h"
#include "game/effects/procedural_ragdoll.h"
#include "game/effects/ragdoll.h"
#include "game/effects/ragdoll_builder.h"
#include "game/effects/ragdoll_low.h"
#include "game/gameplay/enemy.h"
#include "game/gameplay/player.h"
#include "tests/game/core/game_fixture.h"

using namespace HC::Core;
using engine::GameObject;
using engine::Quaternion;
using engine::Rigidbody;
using engine::SkinnedMeshRenderer;
using engine::Transform;
using engine::Vector3;

namespace {
// The default tolerance suits poses that are copied; results of simulated motion are compared with
// their own, wider limits.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A one-vertex mesh with `shapes` blend shapes.
SkinnedMeshRenderer* AddMorphs(GameObject& go, int shapes) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->vertices = {Vector3::zero()};
    auto skin = std::make_shared<engine::SkinData>();
    // Each shape carries one delta because the mesh has one vertex; the tests read only the
    // weights, never the deformed shape.
    for (int i = 0; i < shapes; ++i)
        skin->blendShapes.push_back({"shape" + std::to_string(i), {Vector3::up()}, {}});
    auto* renderer = go.AddComponent<SkinnedMeshRenderer>();
    renderer->SetSharedMesh(mesh, skin);
    return renderer;
}

// The position is local to the parent, so a chain adds up: with hip at 1, spine at 0.5 and head at
// 0.5, the head stands 2 above the model.
Transform* Bone(const char* name, Transform* parent, Vector3 local) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetLocalPosition(local);
    return &go->transform();
}

// The runner as the editor builds it: an animated model with a skeleton and
// its body-shape meshes, and beside it, inactive, the ragdoll copy.
class RagdollTest : public GameFixture {
  protected:
    // Order matters here: the skeleton is built first, then copied, then posed, and only then are
    // the two halves wired into Ragdoll.
    void SetUp() override {
        GameFixture::SetUp();
        GameObject* rigObject = GameObject::Create("rig");
        camera = rigObject->AddComponent<CameraManager>();
        // Death switches the user camera off through the CameraManager, so a follower has to exist
        // even though no view is tested.
        camera->userCamera = GameObject::Create("camera")->AddComponent<TransformFollower>();

        GameObject* runner = GameObject::Create("runner");
        runner->transform().SetPosition({0, 3, 10});
        player = runner->AddComponent<Player>();
        player->rg = runner->AddComponent<Rigidbody>();
        // Without gravity the runner stays where it was put, so that any movement measured later
        // belongs to the ragdoll.
        player->rg->SetUseGravity(false);
        player->graphic = Bone("graphic", &runner->transform(), Vector3::zero());
        Player::user = player;

        Transform* model = Bone("model", player->graphic, Vector3::zero());
        animator = model->gameObject()->AddComponent<engine::Animator>();
        GameObject* body = GameObject::Create("body", model);
        originalMesh = AddMorphs(*body, 5);
        Transform* hip = Bone("hip", model, {0, 1, 0});
        Transform* spine = Bone("spine", hip, {0, 0.5f, 0});
        Bone("head", spine, {0, 0.5f, 0});
        Bone("leg", hip, {0, -0.5f, 0});

        // The copy is taken while the bones are still straight. The pose set afterwards reaches
        // only the animated skeleton, so a match after death proves that the pose was carried over
        // then.
        copy = BuildRagdollCopy(hip, player->graphic, "ragdoll");
        // Both meshes hang under the copy's root and so appear and disappear with it.
        ragdollMesh = AddMorphs(*GameObject::Create("skin", copy.root), 5);
        clothMesh = AddMorphs(*GameObject::Create("cloth", copy.root), 1);
        // An animated pose the ragdoll must start in.
        spine->SetLocalEulerAngles({30, 0, 0});
        hip->SetLocalEulerAngles({0, 20, 0});

        ragdoll = runner->AddComponent<Ragdoll>();
        ragdoll->character = model;
        ragdoll->ragdoll = copy.root;
        ragdoll->originalHip = hip;
        ragdoll->originalMesh = originalMesh;
        ragdoll->ragdollHip = copy.hip;
        ragdoll->ragdollMesh = ragdollMesh;
        ragdoll->ragdollClothMesh = clothMesh;
        // The weights 10 to 50 all differ, so a weight copied to the wrong shape shows up.
        for (int i = 0; i < 5; ++i)
            originalMesh->SetBlendShapeWeight(i, 10.0f * (i + 1));
    }
    void TearDown() override {
        // Cleared because the pointer is static and would otherwise carry over into the next test.
        Player::user = nullptr;
        GameFixture::TearDown();
    }
    std::vector<Rigidbody*> Bodies() const {
        return ragdoll->ragdoll->gameObject()->GetComponentsInChildren<Rigidbody>();
    }

    CameraManager* camera = nullptr;
    Player* player = nullptr;
    engine::Animator* animator = nullptr;
    SkinnedMeshRenderer* originalMesh = nullptr;
    SkinnedMeshRenderer* ragdollMesh = nullptr;
    SkinnedMeshRenderer* clothMesh = nullptr;
    Ragdoll* ragdoll = nullptr;
    RagdollCopy copy;
};
}  // namespace

TEST_F(RagdollTest, CopyMirrorsTheSkeletonWithJointedBodiesAndStartsInactive) {
    EXPECT_FALSE(copy.root->gameObject()->activeSelf());
    EXPECT_EQ(copy.root->parent(), player->graphic);
    ASSERT_EQ(copy.bodies.size(), 4u);
    // The hip is the root of the copy and comes first in both lists; it has nothing to hang on, so
    // it has no joint and the loop below starts at 1.
    EXPECT_EQ(copy.hip, copy.bodies[0]);
    EXPECT_EQ(copy.bones[0]->gameObject()->GetComponent<engine::Joint>(), nullptr);
    // spine and leg hang on the hip, the head on the spine
    const size_t parents[] = {0, 0, 1, 0};
    for (size_t i = 1; i < copy.bones.size(); ++i) {
        auto* joint = copy.bones[i]->gameObject()->GetComponent<engine::CharacterJoint>();
        ASSERT_NE(joint, nullptr);
        EXPECT_EQ(joint->connectedBody(), copy.bodies[parents[i]]);
        EXPECT_EQ(copy.bones[i]->parent(), copy.bones[parents[i]]);
    }
    // Bodies follow the bones depth first (hip, spine, head, leg), so index 2 is the head.
    EXPECT_FLOAT_EQ(copy.bodies[2]->mass(), 2.5f);
}

TEST_F(RagdollTest, DeathSwapsInTheRagdollInTheAnimatedPoseAndShape) {
    // Listed in the same depth-first order as copy.bones, because the two are compared index by
    // index; the name check catches a mismatch in order.
    const std::vector<Transform*> animated = {
        ragdoll->originalHip, ragdoll->originalHip->Find("spine"),
        ragdoll->originalHip->Find("spine/head"), ragdoll->originalHip->Find("leg")};
    ragdoll->EpicRagdoll(player, false);

    EXPECT_TRUE(ragdoll->ragdollEnabled);
    EXPECT_FALSE(animator->isActiveAndEnabled());  // the animator no longer drives the body
    EXPECT_TRUE(ragdoll->ragdoll->gameObject()->activeInHierarchy());
    // The ragdoll leaves the runner's hierarchy, so moving the runner no longer drags the bodies
    // along.
    EXPECT_EQ(ragdoll->ragdoll->parent(), nullptr);
    // The runner's own body stops reacting to forces while the ragdoll stands in for it.
    EXPECT_TRUE(player->rg->isKinematic());
    EXPECT_FALSE(camera->userCamera->enabled());

    ASSERT_EQ(copy.bones.size(), animated.size());
    for (size_t i = 0; i < animated.size(); ++i) {
        EXPECT_EQ(copy.bones[i]->name(), animated[i]->name());
        ExpectNear(copy.bones[i]->position(), animated[i]->position());
        EXPECT_LT(Quaternion::Angle(copy.bones[i]->rotation(), animated[i]->rotation()), 0.1f);
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(ragdollMesh->GetBlendShapeWeight(i), 10.0f * (i + 1));
    // The cloth has a single shape, and it takes the weight of the body's second one: 10 * (1 + 1)
    // = 20.
    EXPECT_FLOAT_EQ(clothMesh->GetBlendShapeWeight(0), 20.0f);
}

TEST_F(RagdollTest, EpicDeathThrowsTheBodyAwayFromBehindAndBelowTheHip) {
    Transform* hip = ragdoll->ragdollHip->transform();
    ragdoll->EpicRagdoll(player, true, Vector3(0, 0, 3));
    // A point one unit behind the hip and half a unit below it. The hip is turned by 20 degrees,
    // so its own forward is used, not the world's.
    const Vector3 centre = hip->position() - hip->forward() - Vector3(0, 0.5f, 0);
    // Distances are noted after the swap but before the first frame, when the push has not yet
    // moved anything.
    std::vector<std::pair<Rigidbody*, float>> start;
    for (Rigidbody* body : Bodies())
        start.push_back({body, Vector3::Distance(body->worldCenterOfMass(), centre)});
    const Vector3 hipStart = hip->position();
    Frames(12);
    // Twelve frames are 0.2 s, so each body has to move away at 2.5 units a second or more on
    // average.
    for (auto& [body, distance] : start)
        EXPECT_GT(Vector3::Distance(body->worldCenterOfMass(), centre), distance + 0.5f)
            << body->gameObject()->name();
    EXPECT_GT(hip->position().y, hipStart.y);         // thrown upward
    EXPECT_GT(hip->position().z - hipStart.z, 0.5f);  // and forward, helped by the extra push
}

TEST_F(RagdollTest, PlainSwapDoesNotPushAndASecondDeathDoesNothing) {
    ragdoll->EpicRagdoll(player, false);
    const Vector3 hipStart = ragdoll->ragdollHip->transform()->position();
    Frames(6);
    const Vector3 moved = ragdoll->ragdollHip->transform()->position() - hipStart;
    // Sideways drift would betray a push; the small tolerance leaves room for the joints pulling
    // on the bent pose.
    EXPECT_NEAR(moved.x, 0.0f, 0.05f);
    EXPECT_NEAR(moved.z, 0.0f, 0.05f);
    EXPECT_LT(moved.y, 0.0f);  // only falling

    // Changing the source weight makes a repeated swap visible: had the second call run, the
    // ragdoll's weight would be 90 and not 10.
    originalMesh->SetBlendShapeWeight(0, 90);
    ragdoll->EpicRagdoll(player, true, Vector3(0, 50, 0));
    EXPECT_FLOAT_EQ(ragdollMesh->GetBlendShapeWeight(0), 10.0f);
    Frames(3);
    // An upward push of 50 was asked for, so a low vertical speed shows that it was never applied.
    EXPECT_LT(ragdoll->ragdollHip->velocity().y, 5.0f);
}

TEST_F(RagdollTest, DisableRestoresTheAnimatedCharacter) {
    ragdoll->EpicRagdoll(player, false);
    Frames(10);
    // Read before the restore, because the ragdoll goes back under the runner's graphic and its
    // hip may no longer be at this place afterwards.
    const Vector3 hip = ragdoll->ragdollHip->transform()->position();
    ragdoll->DisableRagdoll(player);
    EXPECT_FALSE(ragdoll->ragdollEnabled);
    EXPECT_FALSE(player->rg->isKinematic());
    // The runner is moved to where the ragdoll's hip ended up, not back to where it died.
    ExpectNear(player->transform()->position(), hip);
    EXPECT_EQ(ragdoll->ragdoll->parent(), player->graphic);
    EXPECT_FALSE(ragdoll->ragdoll->gameObject()->activeSelf());
    EXPECT_TRUE(animator->isActiveAndEnabled());
}

namespace {
class RagdollLowTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        user = GameObject::Create("user")->AddComponent<User>();
        user->RunGame();
    }
    // The parameter type is written out in full because the RagdollType alias is declared further
    // down. The body can use the alias, since member function bodies are compiled as if they came
    // after the whole class.
    RagdollLow* MakeRagdoll(RagdollLow::RagdollType type, int bodies) {
        GameObject* go = GameObject::Create("figure");
        go->SetActive(false);  // set up like the editor, then woken
        auto* low = go->AddComponent<RagdollLow>();
        low->ragdollType = type;
        for (int i = 0; i < bodies; ++i) {
            GameObject* part = GameObject::Create("part", &go->transform());
            // Parts are stacked 0.4 apart as siblings directly under the figure, with no joints
            // between them, so each body moves on its own.
            part->transform().SetLocalPosition({0, 0.4f * i, 0});
            low->colliders.push_back(part->AddComponent<engine::SphereCollider>());
            auto* body = part->AddComponent<Rigidbody>();
            body->SetUseGravity(false);
            // Only the trainer's figure gets bodies that forces can move; the other types start
            // kinematic.
            body->SetIsKinematic(type != RagdollType::FitnnessMan);
            low->rgs.push_back(body);
        }
        // Both lists are complete before the figure becomes active, so whatever it does with its
        // parts on waking reaches all of them.
        go->SetActive(true);
        return low;
    }
    using RagdollType = RagdollLow::RagdollType;
    User* user = nullptr;
};
}  // namespace

TEST_F(RagdollLowTest, PunchedFigureWinsTheLevelTenSecondsLater) {
    RagdollLow* low = MakeRagdoll(RagdollType::Bot, 1);
    Frames(30);
    EXPECT_FLOAT_EQ(low->timer, 10.0f);  // nothing counts before the punch
    low->isStartRagdoll = true;
    // The pair of waits brackets the deadline: 590 frames are short of ten seconds, and 590 + 12 =
    // 602 are just past it.
    Frames(590);  // 9.83 s
    EXPECT_FALSE(user->gameWinned());
    Frames(12);
    EXPECT_TRUE(user->gameWinned());
    // Running out of time also marks the figure as landed, although it never touched a floor.
    EXPECT_TRUE(low->isGround);
}

TEST_F(RagdollLowTest, HandledLandingStopsTheTimer) {
    RagdollLow* low = MakeRagdoll(RagdollType::Bot, 1);
    low->isStartRagdoll = true;
    low->isGround = true;
    // Eleven seconds, longer than the whole countdown, so a timer that still ran would have won by
    // now.
    Frames(660);
    EXPECT_FALSE(user->gameWinned());
    EXPECT_FLOAT_EQ(low->timer, 10.0f);
}

TEST_F(RagdollLowTest, FloorProbeBouncesFirstAndWinsTwoSecondsAfterTheSecondContact) {
    GameObject* floor = GameObject::Create("floor");
    floor->SetLayer(GameLayers::Floor);
    // The slab is 0.2 thick and centred on its object, so its top is at 0.1 and the figure placed
    // at 0.6 is half a unit above it.
    floor->AddComponent<engine::BoxCollider>()->SetSize({20, 0.2f, 20});
    RagdollLow* low = MakeRagdoll(RagdollType::Bot, 1);
    low->transform()->SetPosition({0, 0.6f, 0});
    Frames(1);
    low->CheckFloor();  // not punched yet: no probe
    EXPECT_FALSE(low->isCheck);
    Enemy* figure = GameObject::Create("enemy")->AddComponent<Enemy>();
    // The figure and its ragdoll point at each other: the probe finds the enemy to punch again,
    // and the enemy knows which ragdoll it belongs to.
    figure->ragdollLow = low;
    figure->forceDecrement = 15.0f;
    figure->direction = {0, 0, 1};
    low->enemy = figure;
    low->forceDecrement = 15.0f;
    low->isStartRagdoll = true;
    low->CheckFloor();  // first contact: punched again, weaker and steeper
    EXPECT_TRUE(low->isCheck);
    EXPECT_FALSE(low->isGround);
    EXPECT_FLOAT_EQ(figure->force, 25.0f);
    EXPECT_FLOAT_EQ(figure->coefY, 3.0f);
    // Nothing is moved between the two calls; isCheck, left set by the first contact, is what
    // makes this one count as the landing.
    low->CheckFloor();
    EXPECT_TRUE(low->isGround);
    // 110 frames are about 1.83 s and 125 about 2.08 s, on either side of the two-second wait.
    Frames(110);
    EXPECT_FALSE(user->gameWinned());
    Frames(15);
    EXPECT_TRUE(user->gameWinned());
}

TEST_F(RagdollLowTest, TrainerRagdollShowsTheAlternativeSkinInTheAnimatedPose) {
    RagdollLow* low = MakeRagdoll(RagdollType::FitnnessMan, 2);
    for (Rigidbody* body : low->rgs)
        EXPECT_FALSE(body->isKinematic());

    GameObject* animated = GameObject::Create("animated");
    Transform* hip = Bone("hip", &animated->transform(), {1, 2, 3});
    Bone("spine", hip, {0, 0.5f, 0.2f});
    hip->SetLocalEulerAngles({0, 45, 0});
    low->originalHip = hip;
    // Listed in the order of the animated bones, hip and then spine, since parts and bones are
    // paired by position.
    low->ragdollBody = {low->rgs[0]->transform(), low->rgs[1]->transform()};
    low->animationBody = animated;
    GameObject* animSkin = GameObject::Create("anim skin");
    low->skinnedMeshAnimBody = AddMorphs(*animSkin, 1);
    low->body = GameObject::Create("ragdoll body");
    low->body->SetActive(false);
    low->skin = GameObject::Create("ragdoll skin");
    // A second shape is present so that the skin has more than the one that gets switched on.
    SkinnedMeshRenderer* skin = AddMorphs(*low->skin, 2);
    low->skin->SetActive(false);

    low->EnableRagdoll();
    EXPECT_FLOAT_EQ(skin->GetBlendShapeWeight(0), 100.0f);
    EXPECT_FALSE(animated->activeSelf());
    EXPECT_FALSE(animSkin->activeSelf());
    EXPECT_TRUE(low->body->activeSelf());
    EXPECT_TRUE(low->skin->activeSelf());
    ExpectNear(low->rgs[0]->transform()->position(), hip->position());
    // The parts are siblings while the spine is a child of the turned hip, so copying local
    // positions would not do. In world space the spine is at about (1.14, 2.5, 3.14).
    ExpectNear(low->rgs[1]->transform()->position(), hip->Find("spine")->position());
}

TEST_F(RagdollLowTest, PushIsAnImpulseOnEveryBodyAndOnTheExtraOne) {
    RagdollLow* low = MakeRagdoll(RagdollType::FitnnessMan, 2);
    low->rgs[1]->SetMass(2.0f);
    low->AddForceRagdoll(Vector3(1, 0, 0), 4.0f);  // no extra body: skipped
    Frames(2);
    EXPECT_NEAR(low->rgs[0]->velocity().x, 4.0f, 0.05f);
    // An impulse changes speed by force over mass: 4 / 1 = 4 for the first body and 4 / 2 = 2 for
    // this one.
    EXPECT_NEAR(low->rgs[1]->velocity().x, 2.0f, 0.05f);

    GameObject* extra = GameObject::Create("extra");
    low->rg = extra->AddComponent<Rigidbody>();
    // A kinematic body ignores impulses, so the push has to make it dynamic first; the checks
    // below look for both the change and the speed.
    low->rg->SetIsKinematic(true);
    low->rg->SetUseGravity(false);
    low->AddForceRagdoll(Vector3(0, 0, 1), 3.0f);
    Frames(2);
    EXPECT_FALSE(low->rg->isKinematic());
    EXPECT_NEAR(low->rg->velocity().z, 3.0f, 0.05f);
}

TEST_F(RagdollLowTest, RunnerCopyRidesAsKinematicTriggers) {
    RagdollLow* low = MakeRagdoll(RagdollType::Unit, 2);
    for (Rigidbody* body : low->rgs)
        EXPECT_TRUE(body->isKinematic());
    // MakeRagdoll leaves the trigger flag alone, so finding it set shows that the figure did this
    // itself for its type.
    for (engine::Collider* collider : low->colliders)
        EXPECT_TRUE(collider->isTrigger());
}

namespace {
class ProceduralRagdollTest : public GameFixture {};
}  // namespace

TEST_F(ProceduralRagdollTest, BalanceReturnsThreeSecondsAfterTheLastHardHit) {
    GameObject* go = GameObject::Create("balancer");
    auto* procedural = go->AddComponent<ProceduralRagdoll>();
    procedural->hip = go->AddComponent<Rigidbody>();
    go->AddComponent<engine::SphereCollider>();
    procedural->hip->SetUseGravity(false);
    // Half the speed used in each hit, so a hit is clearly above the limit.
    procedural->breakBalanceMagnitude = 5.0f;
    auto hit = [&] {
        procedural->hip->SetVelocity({10, 0, 0});
        Frames(3);
        // The body is stopped again so that only the short burst counts as a hit and the wait
        // afterwards is spent at rest.
        procedural->hip->SetVelocity(Vector3::zero());
        Frames(1);
    };
    hit();
    EXPECT_FALSE(procedural->balance);
    Frames(56);  // one second after the first hit
    hit();
    // By the end of this wait 56 + 4 + 170 = 230 frames, or 3.8 s, have passed since the first
    // hit. Balance would be back already if the second hit had not restarted the count.
    Frames(170);  // about 2.9 s after the second
    EXPECT_FALSE(procedural->balance);
    // 170 + 12 = 182 frames, just over three seconds after the second hit.
    Frames(12);
    EXPECT_TRUE(procedural->balance);
}
