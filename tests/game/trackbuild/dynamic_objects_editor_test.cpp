/*
 * Checks when DynamicObjectsEditor turns the points of its groups into scene objects. A group with
 * a positive load distance fills point by point as frames tick and the player in Player::user
 * comes near, while a group with distance zero fills only through Respawn. The tests add groups
 * straight to the editor's list, tick the runtime, then compare the scene's root objects with the
 * done flag of the points.
 */
#include "game/track/dynamic_objects_editor.h"

#include "game/gameplay/player.h"
#include "trackbuild_fixture.h"

using engine::GameObject;
using engine::Vector3;
using HC::Core::DynamicObjectGroup;
using HC::Core::DynamicObjectsEditor;
using HC::Core::DynamicPoint;

class DynamicObjectsEditorTest : public TrackbuildFixture {
  protected:
    void SetUp() override {
        TrackbuildFixture::SetUp();
        GameObject* runner = GameObject::Create("runner");
        player = runner->AddComponent<HC::Core::Player>();
        HC::Core::Player::user = player;
        editor = GameObject::Create("dynamic objects")->AddComponent<DynamicObjectsEditor>();
    }
    void TearDown() override {
        // The static outlives the test, so it is cleared before the base class resets the runtime
        // that holds the player.
        HC::Core::Player::user = nullptr;
        TrackbuildFixture::TearDown();
    }

    static DynamicObjectGroup Group(std::string name, float distance, std::vector<Vector3> points) {
        DynamicObjectGroup g;
        g.template_ = std::move(name);
        g.dynamicLoadDistance = distance;
        for (Vector3 p : points)
            g.dynamicPoints.push_back(DynamicPoint{p, false});
        return g;
    }
    void MovePlayer(Vector3 p) { player->transform()->SetPosition(p); }

    HC::Core::Player* player = nullptr;
    DynamicObjectsEditor* editor = nullptr;
};

TEST_F(DynamicObjectsEditorTest, StreamedPointsFillWhenThePlayerComesWithinRangeAndNotBefore) {
    // The player stands at the origin, so the distances are 5, 4.99 and 20 against a limit of 5,
    // and just the second point fills.
    editor->groups.push_back(Group("tb_cone", 5.0f, {{0, 0, 5}, {0, 0, 4.99f}, {0, 0, 20}}));
    Frames(1);
    // Exactly at the load distance is not near enough.
    auto cones = RootsNamed("tb_cone");
    ASSERT_EQ(cones.size(), 1u);
    ExpectNear(cones[0]->transform().position(), {0, 0, 4.99f});
    EXPECT_EQ(cones[0]->transform().rotation(), engine::Quaternion::identity());
    EXPECT_EQ(cones[0]->transform().parent(), nullptr);
    EXPECT_FALSE(editor->groups[0].dynamicPoints[0].done);
    EXPECT_TRUE(editor->groups[0].dynamicPoints[1].done);

    // The first point is now 4.99 away and fills. The third is still 19.99 away.
    MovePlayer({0, 0, 0.01f});
    Frames(1);
    EXPECT_EQ(RootsNamed("tb_cone").size(), 2u);
    EXPECT_TRUE(editor->groups[0].dynamicPoints[0].done);
    EXPECT_FALSE(editor->groups[0].dynamicPoints[2].done);

    // Each point fills once however long the player stays near it.
    Frames(10);
    EXPECT_EQ(RootsNamed("tb_cone").size(), 2u);

    // From here the third point is sqrt(9 + 4), about 3.6, away.
    MovePlayer({3, 0, 18});
    Frames(1);
    EXPECT_EQ(RootsNamed("tb_cone").size(), 3u);
    EXPECT_TRUE(editor->groups[0].dynamicPoints[2].done);
}

TEST_F(DynamicObjectsEditorTest, FixedGroupStaysEmptyUntilRespawnAndEachRespawnAddsASet) {
    editor->groups.push_back(Group("tb_crate", 0.0f, {{0, 0, 0}, {1, 0, 0}}));
    editor->groups.push_back(Group("tb_barrel", 3.0f, {{0, 0, 1}}));
    Frames(3);
    EXPECT_TRUE(RootsNamed("tb_crate").empty());
    EXPECT_EQ(RootsNamed("tb_barrel").size(), 1u);

    editor->Respawn();
    auto crates = RootsNamed("tb_crate");
    ASSERT_EQ(crates.size(), 2u);
    ExpectNear(crates[0]->transform().position(), {0, 0, 0});
    ExpectNear(crates[1]->transform().position(), {1, 0, 0});
    // The done flag stays false for fixed points, so it does not hold back the next Respawn: 2 + 2
    // = 4 crates.
    EXPECT_FALSE(editor->groups[0].dynamicPoints[0].done);
    // Respawn leaves streamed groups alone.
    EXPECT_EQ(RootsNamed("tb_barrel").size(), 1u);

    editor->Respawn();
    EXPECT_EQ(RootsNamed("tb_crate").size(), 4u);
}

TEST_F(DynamicObjectsEditorTest, NothingFillsWithoutAPlayer) {
    // The range of 100 easily covers a point 1 away, so the missing player is what keeps it empty.
    editor->groups.push_back(Group("tb_cone", 100.0f, {{0, 0, 1}}));
    HC::Core::Player::user = nullptr;
    Frames(2);
    EXPECT_TRUE(RootsNamed("tb_cone").empty());
    EXPECT_FALSE(editor->groups[0].dynamicPoints[0].done);
}
