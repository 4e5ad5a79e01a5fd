#include "game/effects/voxel_character.h"

#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/effects/equipmentizer.h"
#include "game/effects/test_shot.h"
#include "game/effects/voxel_skinned_reader.h"
#include "tests/game/effects/voxel_fixture.h"

using engine::Vector3;
using BodyType = VoxelCharacter::VoxelBodyType;

namespace {
// A skinned strip of five bones with a voxel on each vertex, grouped as the
// game groups a figure: the generator, the reader and the character share
// the root object.
class VoxelCharacterTest : public VoxelFixture {
  protected:
    void SetUp() override {
        VoxelFixture::SetUp();
        root = engine::GameObject::Create("Figure");
        strip = SkinnedStrip(*root, {"Head", "Chest", "Hand", "Hand", "Foot"});
        gen = root->AddComponent<VoxelMeshGenerator>();
        gen->inputSkinnedMesh = strip.renderer;
        gen->voxelTemplate = VoxelTemplate();
        gen->voxelSize = 0.2f;
        gen->GenerateVertexVoxels();
        character = root->AddComponent<VoxelCharacter>();
    }
    VoxelCharacter::VoxelBodyPart Part(BodyType type, std::vector<engine::Transform*> bones) {
        VoxelCharacter::VoxelBodyPart part;
        part.bodyType = type;
        part.bones = std::move(bones);
        return part;
    }
    engine::GameObject* root = nullptr;
    Strip strip;
    VoxelMeshGenerator* gen = nullptr;
    VoxelCharacter* character = nullptr;
};
}  // namespace

TEST_F(VoxelCharacterTest, PartsTakeTheVoxelsOfTheirBonesByName) {
    // A bone of another skeleton with a part's name counts as that bone.
    engine::GameObject* otherHead = engine::GameObject::Create("Head");
    character->voxelBodyParts = {
        Part(BodyType::Head, {&otherHead->transform()}), Part(BodyType::LeftHand, {strip.bones[2]}),
        // The same bone twice: the repeat is taken off once.
        Part(BodyType::body, {strip.bones[1], strip.bones[1]}), Part(BodyType::RightLeg, {})};
    character->voxelBodyParts[3].voxelsIds = {4};
    engine::LogCapture log;
    character->AssignVoxelsToBodyParts();
    auto& parts = character->voxelBodyParts;
    EXPECT_EQ(parts[0].voxelsIds, (std::vector<int32_t>{0}));
    // Both "Hand" vertices: the renderer's bone 3 is named "Hand" too.
    EXPECT_EQ(parts[1].voxelsIds, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(parts[2].voxelsIds, (std::vector<int32_t>{1}));
    EXPECT_EQ(parts[2].voxelsCount, 1);
    // A part without bones keeps what it had and is reported.
    EXPECT_EQ(parts[3].voxelsIds, (std::vector<int32_t>{4}));
    EXPECT_TRUE(log.Contains("Нету назначенных костей в части тела типа RightLeg",
                             engine::LogLevel::Warning));
}

TEST_F(VoxelCharacterTest, TheLargestWeightDecidesAndATieKeepsTheFirst) {
    engine::GameObject* other = engine::GameObject::Create("Other");
    engine::BoneWeight tie;
    tie.boneIndex = {1, 0, 2, 3};
    tie.weight = {0.5f, 0.5f, 0, 0};
    engine::BoneWeight last;
    last.boneIndex = {0, 1, 2, 4};
    last.weight = {0.2f, 0.2f, 0.2f, 0.4f};
    Strip two = SkinnedStrip(*other, {"A", "B", "C", "D", "E"}, {tie, last});
    gen->inputSkinnedMesh = two.renderer;
    gen->GenerateVertexVoxels();
    character->voxelBodyParts = {Part(BodyType::Head, {two.bones[1]}),
                                 Part(BodyType::LeftLeg, {two.bones[4]})};
    character->AssignVoxelsToBodyParts();
    // Vertex 0 ties between bones 1 and 0 and goes to bone 1 ("B"); vertex
    // 1 leans most on its last slot, bone 4 ("E"), as vertex 4 does.
    EXPECT_EQ(character->voxelBodyParts[0].voxelsIds, (std::vector<int32_t>{0}));
    EXPECT_EQ(character->voxelBodyParts[1].voxelsIds, (std::vector<int32_t>{1, 4}));
}

TEST_F(VoxelCharacterTest, HitsRemoveNearVoxelsAndReportEmptiedParts) {
    character->voxelBodyParts = {Part(BodyType::Head, {strip.bones[0]}),
                                 Part(BodyType::LeftHand, {strip.bones[2]}),
                                 Part(BodyType::RightHand, {strip.bones[2]})};
    character->AssignVoxelsToBodyParts();
    std::vector<int> removed;
    std::vector<Vector3> points;
    std::vector<BodyType> emptied;
    character->onVoxelDestroyed += [&](VoxelMeshGenerator::Voxel& v, Vector3 point) {
        // Raised while the voxel still has its object.
        ASSERT_NE(v.voxelObject, nullptr);
        points.push_back(point);
        removed.push_back(static_cast<int>(&v - gen->voxels.data()));
    };
    character->onVoxelBodyPartDestroyed += [&](BodyType t) { emptied.push_back(t); };

    character->HitVoxels(Vector3(0, 5, 0), 0.45f);  // far from every voxel
    EXPECT_TRUE(removed.empty());
    EXPECT_TRUE(emptied.empty());

    character->HitVoxels(Vector3(0.1f, 0, 0), 0.45f);
    EXPECT_EQ(removed, (std::vector<int>{0}));
    EXPECT_EQ(points, (std::vector<Vector3>{{0.1f, 0, 0}}));
    EXPECT_EQ(emptied, (std::vector<BodyType>{BodyType::Head}));
    EXPECT_TRUE(gen->voxels[0].disabled);
    EXPECT_EQ(gen->voxels[0].voxelObject, nullptr);
    EXPECT_EQ(character->voxelBodyParts[0].voxelsCount, 0);
    character->HitVoxels(Vector3(0.1f, 0, 0), 0.45f);
    EXPECT_EQ(removed.size(), 1u);
    EXPECT_EQ(emptied.size(), 1u);

    // Voxels 2 and 3 belong to both hands: the left hand takes them, and the
    // right one, having none left to count, is never reported.
    removed.clear();
    character->HitVoxels(Vector3(2.5f, 0, 0), 0.6f);
    EXPECT_EQ(removed, (std::vector<int>{2, 3}));
    EXPECT_EQ(emptied, (std::vector<BodyType>{BodyType::Head, BodyType::LeftHand}));
    EXPECT_EQ(character->voxelBodyParts[2].voxelsCount, 2);
    // Exactly at the radius is not inside it.
    removed.clear();
    character->HitVoxels(Vector3(1.5f, 0, 0), 0.5f);
    EXPECT_TRUE(removed.empty());
}

TEST_F(VoxelCharacterTest, ReaderGlidesTheVoxelsOntoTheBakedPoseEveryNineFrames) {
    auto* reader = root->AddComponent<VoxelSkinnedReader>();
    reader->voxelMeshGenerator = gen;
    reader->InterpolationEase = engine::AnimationCurve::Linear(0, 0, 1, 1);
    Frames(1);
    EXPECT_NEAR(reader->syncTime, 1.0f / 9.0f, 1e-5f);
    // The first glide starts and ends where the voxels stand.
    strip.bones[0]->SetLocalPosition(Vector3(0, 0.9f, 0));
    std::vector<float> seen;
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        seen.push_back(reader->syncTime);
    }
    EXPECT_NEAR(seen.back(), 1.0f, 1e-5f);
    EXPECT_NEAR(gen->voxels[0].voxelObject->transform().localPosition().y, 0.0f, 1e-5f);
    // The tenth frame bakes the moved bone and glides towards it.
    Frames(1);
    EXPECT_NEAR(reader->syncTime, 1.0f / 9.0f, 1e-5f);
    EXPECT_NEAR(gen->voxels[0].voxelObject->transform().localPosition().y, 0.1f, 1e-4f);
    Frames(8);
    EXPECT_NEAR(gen->voxels[0].voxelObject->transform().localPosition().y, 0.9f, 1e-4f);
    EXPECT_NEAR(gen->voxels[1].voxelObject->transform().localPosition().x, 1.0f, 1e-5f);
    // A shot-off voxel is left where it flew.
    character->voxelBodyParts = {Part(BodyType::Head, {strip.bones[0]})};
    character->AssignVoxelsToBodyParts();
    engine::GameObject* flown = gen->voxels[0].voxelObject;
    character->HitVoxels(flown->transform().position(), 0.1f);
    flown->transform().SetLocalPosition(Vector3(7, 7, 7));
    Frames(12);
    EXPECT_EQ(flown->transform().localPosition(), Vector3(7, 7, 7));
}

TEST_F(VoxelCharacterTest, EquipmentIsReboundByBoneName) {
    engine::GameObject* armour = engine::GameObject::Create("Armour");
    Strip own = SkinnedStrip(*armour, {"Chest", "Hand", "Tail"});
    auto* equip = own.renderer->gameObject()->AddComponent<Equipmentizer>();
    engine::LogCapture log;
    equip->Equip(strip.renderer);
    const auto& bones = own.renderer->bones();
    ASSERT_EQ(bones.size(), 3u);
    EXPECT_EQ(bones[0], strip.bones[1]);
    // Two target bones are named "Hand": the later one wins.
    EXPECT_EQ(bones[1], strip.bones[3]);
    EXPECT_EQ(bones[2], nullptr);
    EXPECT_TRUE(log.Contains("Unable to map bone \"Tail\" to target skeleton."));
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 1);

    // With autoEquip it binds itself on its first frame.
    engine::GameObject* hat = engine::GameObject::Create("Hat");
    Strip hatStrip = SkinnedStrip(*hat, {"Head"});
    auto* auto_ = hatStrip.renderer->gameObject()->AddComponent<Equipmentizer>();
    auto_->autoEquip = true;
    auto_->autoTarget = strip.renderer;
    Frames(1);
    EXPECT_EQ(hatStrip.renderer->bones()[0], strip.bones[0]);
}

TEST_F(VoxelCharacterTest, TestShotKnocksVoxelsOffWhereTheRayHits) {
    engine::Layers::SetName(10, "Player");
    root->SetLayer(10);
    auto* box = root->AddComponent<engine::BoxCollider>();
    box->SetCenter(Vector3(2, 0, 0));
    box->SetSize(Vector3(5, 1, 0.4f));
    character->voxelBodyParts = {Part(BodyType::body, strip.bones)};
    character->AssignVoxelsToBodyParts();
    engine::GameObject* eye = engine::GameObject::Create("Camera");
    eye->transform().SetPosition(Vector3(0, 0, -10));
    auto* camera = eye->AddComponent<engine::Camera>();
    auto* shot = engine::GameObject::Create("Shot")->AddComponent<TestShot>();
    shot->camera = camera;
    Frames(2);
    engine::GameObject* voxel = gen->voxels[0].voxelObject;
    Vector3 screen = camera->WorldToScreenPoint(Vector3(0, 0, 0));
    ASSERT_TRUE(shot->ShootAt(engine::Vector2(screen.x, screen.y)));
    EXPECT_EQ(gen->voxels[0].voxelObject, nullptr);
    EXPECT_NE(gen->voxels[1].voxelObject, nullptr);
    // The voxel left the body as a small physics body.
    EXPECT_EQ(voxel->transform().parent(), nullptr);
    EXPECT_TRUE(voxel->GetComponent<engine::BoxCollider>()->enabled());
    ASSERT_NE(voxel->GetComponent<engine::Rigidbody>(), nullptr);
    // A miss hits nothing.
    Vector3 away = camera->WorldToScreenPoint(Vector3(0, 8, 0));
    EXPECT_FALSE(shot->ShootAt(engine::Vector2(away.x, away.y)));
}
