// The real runner meeting a real wall on a real track: too thin, it dies and
// its ragdoll takes over, thrown and tumbling onto the road, and the level
// fails a second later; heavy enough, it breaks through and the ragdoll
// never wakes.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "content/track/track_templates.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/effects/ragdoll.h"
#include "runner_fixture.h"

namespace {

using engine::Rigidbody;
using engine::Vector3;

class DeathRagdollTest : public RunnerFixture {
  protected:
    HC::Core::Ragdoll& ragdoll() { return *runner().ragdoll; }
    std::vector<Rigidbody*> Bodies() {
        return ragdoll().ragdoll->gameObject()->GetComponentsInChildren<Rigidbody>(true);
    }
};

TEST_F(DeathRagdollTest, TheRunnerCarriesASleepingJointedCopyOfItsSkeleton) {
    LoadWithWall();
    ASSERT_NE(runner().ragdoll, nullptr);
    HC::Core::Ragdoll& r = ragdoll();
    EXPECT_FALSE(r.ragdollEnabled);
    EXPECT_FALSE(r.ragdoll->gameObject()->activeInHierarchy());  // no bodies in the world yet
    EXPECT_EQ(r.ragdoll->parent(), runner().graphic);
    EXPECT_EQ(r.character, runner().graphic);
    EXPECT_EQ(r.originalMesh, runner().skinneds[1]);
    // Hips, chest, head, two arms, two legs; the spine rides on the hips.
    std::vector<Rigidbody*> bodies = Bodies();
    ASSERT_EQ(bodies.size(), 7u);
    EXPECT_EQ(bodies.front(), r.ragdollHip);
    for (const char* bone : {"Hips", "Spine/Chest", "Spine/Chest/Head", "Spine/Chest/ArmL",
                             "Spine/Chest/ArmR", "LegL", "LegR"}) {
        engine::Transform* part = bone == std::string("Hips")
                                      ? r.ragdollHip->transform()
                                      : r.ragdollHip->transform()->Find(bone);
        ASSERT_NE(part, nullptr) << bone;
        EXPECT_NE(part->gameObject()->GetComponent<Rigidbody>(), nullptr) << bone;
    }
    EXPECT_EQ(r.ragdollHip->transform()->Find("Spine")->gameObject()->GetComponent<Rigidbody>(),
              nullptr);
    EXPECT_EQ(r.ragdollMesh->bones().size(), 8u);
}

TEST_F(DeathRagdollTest, AtAWallTheThinDieAsARagdollAndTheHeavyBreakThrough) {
    struct Case {
        float calories;
        bool dies;
    };
    for (Case c : {Case{0.0f, true}, Case{400.0f, false}}) {
        SCOPED_TRACE(c.calories);
        LoadWithWall();
        int failures = 0;
        hub().onGameFailed += [&failures] { ++failures; };
        runner().currentCalories = c.calories;
        runner().skinneds[1]->SetBlendShapeWeight(0, c.calories / 10.0f);
        hub().RunGame();
        for (int i = 0; i < 300 && !runner().isDead && runner().transform()->position().z < 22.0f;
             ++i)
            Frames(1);
        EXPECT_EQ(runner().isDead, c.dies);
        EXPECT_EQ(ragdoll().ragdollEnabled, c.dies);
        if (!c.dies) {
            Seconds(1.5f);
            EXPECT_FALSE(ragdoll().ragdoll->gameObject()->activeInHierarchy());
            EXPECT_EQ(failures, 0);
            EXPECT_FALSE(hub().gameFailed());
            engine::Runtime::ResetForTests();
            continue;
        }
        // The ragdoll took the body's place in its shape; the live model is hidden.
        EXPECT_TRUE(ragdoll().ragdoll->gameObject()->activeInHierarchy());
        EXPECT_EQ(ragdoll().ragdoll->parent(), nullptr);
        EXPECT_FALSE(runner().graphic->gameObject()->activeInHierarchy());
        EXPECT_FALSE(runner().collider->enabled());
        EXPECT_FLOAT_EQ(ragdoll().ragdollMesh->GetBlendShapeWeight(0),
                        runner().skinneds[1]->GetBlendShapeWeight(0));

        std::vector<std::pair<Rigidbody*, Vector3>> start;
        for (Rigidbody* body : Bodies())
            start.push_back({body, body->transform()->position()});
        const Vector3 hipStart = ragdoll().ragdollHip->transform()->position();
        float highest = hipStart.y;
        for (int i = 0; i < 18; ++i) {
            Frames(1);
            highest = std::max(highest, ragdoll().ragdollHip->transform()->position().y);
        }
        for (auto& [body, from] : start)
            EXPECT_GT(Vector3::Distance(body->transform()->position(), from), 0.3f)
                << body->gameObject()->name();
        EXPECT_GT(highest, hipStart.y + 0.1f);  // thrown up
        EXPECT_EQ(failures, 0);

        Seconds(1.0f);
        EXPECT_EQ(failures, 1);
        EXPECT_TRUE(hub().gameFailed());
        // It comes down on the road rather than through it.
        Seconds(2.0f);
        const float hipY = ragdoll().ragdollHip->transform()->position().y;
        EXPECT_GT(hipY, -0.3f);
        EXPECT_LT(hipY, 1.0f);
        engine::Runtime::ResetForTests();
    }
}

}  // namespace
