/*
 * Poses a small two-bone rig and checks where SkinnedMeshRenderer puts its vertices. A fixture
 * builds the hierarchy, a three-vertex strip and its skin; most tests then bind them, change a
 * bone or a blend shape weight, and bake the result into a mesh of their own. Expected positions
 * are in the renderer's space and mostly simple enough to work out by hand. Binding has to come
 * before any bone is moved, because the bind poses are taken from where the bones stand at that
 * moment. Later tests compare baking selected vertices with baking the whole mesh.
 */
#include "engine/anim/skinned_mesh_renderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

// Compares axis by axis with a tolerance of 1e-4, since rotated positions carry rounding error;
// `what` tells apart several checks in one test.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Three vertices along x: one on the body bone, one on the arm bone, one shared.
std::shared_ptr<Mesh> Strip() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "strip";
    // The arm's pivot rests at x = 1, so vertex 1 lies one unit beyond it and the shared vertex 2
    // lies right on it.
    mesh->vertices = {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}};
    mesh->normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    mesh->uv = {{0, 0}, {1, 0}, {0.5f, 1}};
    mesh->SetTriangles({0, 1, 2});
    return mesh;
}

// Model, which holds the renderer, is a sibling of Body and not a child of a bone. Moving
// Character therefore carries renderer and bones together, while moving Arm changes the pose the
// renderer sees. The raw pointers do not own the objects.
class SkinnedMeshTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::ResetForTests();
        character = GameObject::Create("Character");
        body = GameObject::Create("Body", &character->transform());
        arm = GameObject::Create("Arm", &body->transform());
        arm->transform().SetLocalPosition({1, 0, 0});
        model = GameObject::Create("Model", &character->transform());
        skinned = model->AddComponent<SkinnedMeshRenderer>();
    }
    void TearDown() override { Runtime::ResetForTests(); }

    std::shared_ptr<SkinData> MakeSkin() {
        auto skin = std::make_shared<SkinData>();
        // onBody sets no boneIndex and relies on the default naming bone 0. Indices refer to the
        // order given to SetBones: 0 is the body, 1 the arm.
        BoneWeight onBody, onArm, shared;
        onBody.weight = {1, 0, 0, 0};
        onArm.boneIndex = {1, 0, 0, 0};
        onArm.weight = {1, 0, 0, 0};
        shared.boneIndex = {0, 1, 0, 0};
        shared.weight = {0.5f, 0.5f, 0, 0};
        skin->boneWeights = {onBody, onArm, shared};
        // Deltas are listed one per vertex of Strip. Fat lifts vertices 0 and 1 by 1 in y, and
        // Jiggle moves only vertex 2 by 2 in z, so each shape's effect can be read separately.
        BlendShape fat{"Fat", {{0, 1, 0}, {0, 1, 0}, {0, 0, 0}}, {}};
        BlendShape jiggle{"Jiggle", {{0, 0, 0}, {0, 0, 0}, {0, 0, 2}}, {}};
        skin->blendShapes = {fat, jiggle};
        return skin;
    }
    // The order matters: CalculateBindPoses needs the bones set and still at rest, and the skin is
    // given its bind poses before the renderer receives it. The caller's SkinData is changed in
    // place.
    void Rig(std::shared_ptr<SkinData> skin) {
        skinned->SetBones({&body->transform(), &arm->transform()});
        skinned->SetRootBone(&body->transform());
        skin->bindposes = skinned->CalculateBindPoses();
        skinned->SetSharedMesh(Strip(), skin);
    }
    // Returns a separate mesh, so a test can keep an earlier pose while it goes on to change the
    // bones.
    Mesh Baked() const {
        Mesh out;
        skinned->BakeMesh(out);
        return out;
    }

    GameObject *character, *body, *arm, *model;
    SkinnedMeshRenderer* skinned;
};

TEST_F(SkinnedMeshTest, BlendShapeWeightsShowInTheBakedMesh) {
    auto skin = MakeSkin();
    // No bones are set in this test either, so the baked positions come from the blend shapes
    // alone.
    skin->boneWeights.clear();  // morph only
    skinned->SetSharedMesh(Strip(), skin);
    ASSERT_EQ(skinned->blendShapeCount(), 2);
    EXPECT_EQ(skinned->GetBlendShapeIndex("Jiggle"), 1);
    EXPECT_EQ(skinned->GetBlendShapeIndex("Thin"), -1);
    EXPECT_EQ(skinned->GetBlendShapeName(0), "Fat");

    struct Case {
        float weight, y;
    };
    // Weights are percentages held to 0..100: 50 adds half of Fat's delta, y = 0.5, while 150
    // gives the same as 100. Vertex 2 has a zero delta and must stay put throughout.
    for (Case c : {Case{0, 0}, Case{50, 0.5f}, Case{100, 1}, Case{150, 1}, Case{-20, 0}}) {
        skinned->SetBlendShapeWeight(0, c.weight);
        Mesh baked = Baked();
        EXPECT_NEAR(baked.vertices[0].y, c.y, 1e-5f) << "weight " << c.weight;
        EXPECT_NEAR(baked.vertices[1].y, c.y, 1e-5f) << "weight " << c.weight;
        EXPECT_EQ(baked.vertices[2], Vector3(1, 0, 0));
    }
    // The loop ended on -20, so reading back 0 shows that the stored weight itself is clamped, not
    // just its effect.
    EXPECT_FLOAT_EQ(skinned->GetBlendShapeWeight(0), 0.0f);

    skinned->SetBlendShapeWeight(0, 100);
    skinned->SetBlendShapeWeight(1, 50);
    skinned->SetBlendShapeWeight(7, 50);  // ignored
    Mesh baked = Baked();
    ExpectNear(baked.vertices[0], {0, 1, 0});
    // Jiggle at 50 adds half of its z delta of 2 to vertex 2, which Fat leaves alone.
    ExpectNear(baked.vertices[2], {1, 0, 1});
    EXPECT_EQ(baked.uv.size(), 3u);
    EXPECT_EQ(baked.triangles(), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(Strip()->vertices[0], Vector3::zero());  // the shared mesh is untouched
}

TEST_F(SkinnedMeshTest, BoneWeightsMoveVerticesWithTheirBones) {
    Rig(MakeSkin());
    Mesh rest = Baked();
    ExpectNear(rest.vertices[1], {2, 0, 0}, "rest");

    arm->transform().SetLocalPosition({1, 1, 0});
    Mesh raised = Baked();
    ExpectNear(raised.vertices[0], {0, 0, 0}, "body vertex");
    ExpectNear(raised.vertices[1], {2, 1, 0}, "arm vertex");
    // Half of the body's position (1, 0, 0) plus half of the arm's (1, 1, 0) gives y = 0.5.
    ExpectNear(raised.vertices[2], {1, 0.5f, 0}, "shared vertex");

    arm->transform().SetLocalPosition({1, 0, 0});
    arm->transform().SetLocalRotation(Quaternion::AngleAxis(90, Vector3::forward()));
    Mesh bent = Baked();
    // The vertex sits at (1, 0, 0) from the elbow; a quarter turn about z makes that (0, 1, 0),
    // and adding the elbow at (1, 0, 0) gives (1, 1, 0).
    ExpectNear(bent.vertices[1], {1, 1, 0}, "arm vertex turns about the elbow");
    ExpectNear(bent.normals[1], {-1, 0, 0}, "arm normal turns too");
}

TEST_F(SkinnedMeshTest, BlendShapesDeformBeforeTheBones) {
    Rig(MakeSkin());
    skinned->SetBlendShapeWeight(0, 100);  // arm vertex up by 1 in the bind pose
    arm->transform().SetLocalRotation(Quaternion::AngleAxis(90, Vector3::forward()));
    // The shape first takes the vertex to (2, 1, 0), which is (1, 1, 0) from the elbow. The
    // quarter turn makes that (-1, 1, 0), hence (0, 1, 0). Applying the bones first would end at
    // (1, 2, 0) instead.
    ExpectNear(Baked().vertices[1], {0, 1, 0});
}

TEST_F(SkinnedMeshTest, RecomputesOnlyWhenTheBonesMoveRelativeToTheRenderer) {
    Rig(MakeSkin());
    // The version stands in for a recompute: asking again with nothing changed must return the
    // same number.
    uint64_t first = skinned->renderMesh()->version();
    EXPECT_EQ(skinned->renderMesh()->version(), first);

    // The whole character moving keeps the pose in the renderer's space.
    character->transform().SetPosition({5, 0, 3});
    EXPECT_EQ(skinned->renderMesh()->version(), first);
    ExpectNear(skinned->renderMesh()->vertices[1], {2, 0, 0});

    arm->transform().SetLocalPosition({1, 2, 0});
    const Mesh* moved = skinned->renderMesh();
    EXPECT_NE(moved->version(), first);
    ExpectNear(moved->vertices[1], {2, 2, 0});

    // The number is saved before the weight changes, so the comparison holds even if renderMesh
    // hands back the same mesh object again.
    uint64_t second = moved->version();
    skinned->SetBlendShapeWeight(1, 10);
    EXPECT_NE(skinned->renderMesh()->version(), second);
}

TEST_F(SkinnedMeshTest, AnimatorDrivenBoneMovesTheSkin) {
    Rig(MakeSkin());
    auto clip = std::make_shared<AnimationClip>("Wave");
    // The path starts below Character, the object that carries the Animator.
    clip->AddPositionKey("Body/Arm", 0.0f, {1, 0, 0});
    clip->AddPositionKey("Body/Arm", 1.0f, {1, 3, 0});
    auto controller = std::make_shared<AnimatorController>();
    controller->AddLayer("Base").AddState("Wave", clip);
    character->AddComponent<Animator>()->SetController(controller);
    // Thirty ticks of 1/60 s reach 0.5 s, midway between the keys at y = 0 and y = 3, so the arm
    // and its vertex have risen by 1.5.
    for (int i = 0; i < 30; ++i)
        Runtime::Tick(1.0f / 60.0f);
    ExpectNear(Baked().vertices[1], {2, 1.5f, 0});
}

TEST_F(SkinnedMeshTest, CloneFollowsItsOwnBones) {
    Rig(MakeSkin());
    GameObject* copy = Instantiate(*character);
    auto* copySkin = copy->GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_NE(copySkin, nullptr);
    // The clone's bones must be the transforms inside the copy. Had they still pointed at the
    // original's, moving the copy's arm would leave the copied skin at rest.
    EXPECT_EQ(copySkin->bones()[1], copy->transform().Find("Body/Arm"));
    EXPECT_EQ(copySkin->rootBone(), copy->transform().Find("Body"));
    copy->transform().Find("Body/Arm")->SetLocalPosition({1, 1, 0});
    Mesh out;
    copySkin->BakeMesh(out);
    ExpectNear(out.vertices[1], {2, 1, 0});
    ExpectNear(Baked().vertices[1], {2, 0, 0});
}

TEST_F(SkinnedMeshTest, DestroyedBoneLeavesItsVerticesAtRest) {
    Rig(MakeSkin());
    // The result is dropped on purpose: the renderer has deformed once with the arm alive, so the
    // next bake must cope with the bone having gone since.
    Baked();
    // The fixture's `arm` pointer must not be used after this call.
    DestroyImmediate(arm);
    Mesh out = Baked();
    ExpectNear(out.vertices[1], {2, 0, 0});
    ExpectNear(out.vertices[2], {1, 0, 0});
}

}  // namespace

TEST_F(SkinnedMeshTest, BakedVerticesAreTheBakedMeshsOwnToTheLastBit) {
    Rig(MakeSkin());
    // Uneven weights, offsets and angles give results that need rounding, so a partial bake that
    // computed differently would be likely to show up under the exact comparisons below.
    skinned->SetBlendShapeWeight(0, 37);
    skinned->SetBlendShapeWeight(1, 81);
    arm->transform().SetLocalPosition({1.1f, 0.3f, -0.2f});
    arm->transform().SetLocalRotation(Quaternion::Euler(13, 71, 29));
    character->transform().SetLocalPosition({5, -2, 3});

    // Out of range entries keep what the caller had there.
    const Vector3 kept{7, 7, 7};
    std::vector<Vector3> picked(5, kept);
    // Slot i receives the vertex named by index i. The strip has vertices 0 to 2, so -1 and 3 are
    // out of range and slots 2 and 4 stay at (7, 7, 7).
    skinned->BakeVertices({2, 0, -1, 1, 3}, picked);
    Mesh full = Baked();
    const Vector3 expected[] = {full.vertices[2], full.vertices[0], kept, full.vertices[1], kept};
    for (size_t i = 0; i < picked.size(); ++i) {
        EXPECT_EQ(picked[i].x, expected[i].x) << i;
        EXPECT_EQ(picked[i].y, expected[i].y) << i;
        EXPECT_EQ(picked[i].z, expected[i].z) << i;
    }
    // Asking for a few vertices leaves the renderer's own deformed mesh current.
    arm->transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    // The arm has turned since the last full bake, and the partial bake goes first. If it marked
    // the new pose as already computed, Baked would return the old shape and the last check would
    // fail. The output also shrinks from five entries to the one asked for.
    skinned->BakeVertices({1}, picked);
    EXPECT_EQ(picked.size(), 1u);
    ExpectNear(picked[0], Baked().vertices[1]);
}

TEST_F(SkinnedMeshTest, BakedVerticesOnLikeAndUnlikeBonesStayTheirOwn) {
    // Neighbours on the same two bones: equal weights, then weights that
    // differ only in their split, then in which bone comes first.
    auto skin = std::make_shared<SkinData>();
    auto weights = [](std::array<int, 4> bones, std::array<float, 4> w) {
        BoneWeight bw;
        bw.boneIndex = bones;
        bw.weight = w;
        return bw;
    };
    skin->boneWeights = {
        weights({0, 1, 0, 0}, {0.5f, 0.5f, 0, 0}), weights({0, 1, 0, 0}, {0.5f, 0.5f, 0, 0}),
        weights({0, 1, 0, 0}, {0.25f, 0.75f, 0, 0}), weights({1, 0, 0, 0}, {0.25f, 0.75f, 0, 0})};
    // Rig is not used because it attaches Strip, whose three vertices would not match these four
    // weights.
    skinned->SetBones({&body->transform(), &arm->transform()});
    skin->bindposes = skinned->CalculateBindPoses();
    auto mesh = std::make_shared<Mesh>();
    // Vertices 2 and 3 share one position, so only their weights can part them: the arm has a 0.75
    // share of vertex 2 but 0.25 of vertex 3, whose bones are listed the other way round.
    mesh->vertices = {{0, 0, 0}, {1, 2, 0}, {2, 0, 1}, {2, 0, 1}};
    mesh->SetTriangles({0, 1, 2, 1, 2, 3});
    skinned->SetSharedMesh(mesh, skin);
    arm->transform().SetLocalRotation(Quaternion::Euler(0, 40, 90));

    std::vector<Vector3> picked;
    skinned->BakeVertices({0, 1, 2, 3}, picked);
    Mesh full = Baked();
    ASSERT_EQ(picked.size(), 4u);
    for (size_t i = 0; i < picked.size(); ++i) {
        EXPECT_EQ(picked[i].x, full.vertices[i].x) << i;
        EXPECT_EQ(picked[i].y, full.vertices[i].y) << i;
        EXPECT_EQ(picked[i].z, full.vertices[i].z) << i;
    }
    EXPECT_NE(picked[2].x, picked[3].x);  // the order of the bones matters
}
