// One fixed physics step of a level-sized scene: the runner (a kinematic
// capsule moved along the track), 40 static pickup triggers, 30 static
// platforms and a broken wall of 60 dynamic bricks flying apart. The wall is
// rebuilt and broken again every 150 steps so the bricks stay in the air.
// Target: median at most 1 ms.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/physics.h"

namespace {

using namespace engine;

GameObject* Place(const char* name, Vector3 position, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(position);
    go->SetLayer(layer);
    return go;
}

struct Level {
    GameObject* runner = nullptr;
    std::vector<Rigidbody*> bricks;
    std::vector<Vector3> brickHome;

    Level() {
        for (int i = 0; i < 30; ++i) {
            // Boxes 10 long at every 10 units form an unbroken floor from z = -5 to 295, with its
            // top at y = 0.
            auto* box =
                Place("platform", Vector3(0, -0.5f, i * 10.0f), 8)->AddComponent<BoxCollider>();
            box->SetSize(Vector3(6, 1, 10));
        }
        for (int i = 0; i < 40; ++i) {
            // Pickups cycle through three lanes at x = -1.5, 0 and 1.5, one every 7 units; number
            // 4 lands at x = 0, z = 33.
            auto* s = Place("food", Vector3((i % 3 - 1) * 1.5f, 0.5f, 5.0f + i * 7.0f), 17)
                          ->AddComponent<SphereCollider>();
            s->SetRadius(0.5f);
            s->SetIsTrigger(true);
        }
        runner = Place("runner", Vector3(0, 0, 0), 11);
        // Kinematic, because the benchmark loop sets the runner's position itself. The capsule
        // sits on a child, raised by half its height so that its bottom is at the runner's origin.
        runner->AddComponent<Rigidbody>()->SetIsKinematic(true);
        GameObject* model = GameObject::Create("collider", &runner->transform());
        auto* capsule = model->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        capsule->SetCenter(Vector3(0, 0.9f, 0));
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 10; ++col) {
                // Bricks of 0.48 on a 0.5 grid leave gaps of 0.02, so they start without touching.
                // BreakWall pairs bricks and brickHome by index, so both must be filled together.
                Vector3 p(-2.25f + col * 0.5f, 0.25f + row * 0.5f, 40.0f);
                GameObject* brick = Place("brick", p, 16);
                brick->AddComponent<BoxCollider>()->SetSize(Vector3(0.48f, 0.48f, 0.48f));
                bricks.push_back(brick->AddComponent<Rigidbody>());
                brickHome.push_back(p);
            }
    }

    void BreakWall() {
        for (size_t i = 0; i < bricks.size(); ++i) {
            // Pose and both velocities are reset before the impulse; otherwise motion left from
            // the last break would add to it and the rounds would differ. The blast centre is one
            // unit in front of the wall, and its radius of 6 takes in even the top corners, about
            // 3 away.
            bricks[i]->transform()->SetPositionAndRotation(brickHome[i], Quaternion::identity());
            bricks[i]->SetVelocity(Vector3::zero());
            bricks[i]->SetAngularVelocity(Vector3::zero());
            bricks[i]->AddExplosionForce(30.0f, Vector3(0, 1, 39), 6.0f, 1.0f, ForceMode::Impulse);
        }
    }
};

void BM_PhysicsStepLevel(benchmark::State& state) {
    Runtime::ResetForTests();
    Physics::ResetForTests();
    {
        // The inner block ends the life of the level and the world reference before the final
        // reset, so neither is left pointing into a scene that was reset.
        Level level;
        PhysicsWorld& world = SceneManager::GetActiveScene()->GetModule<PhysicsWorld>();
        level.BreakWall();
        float z = 0.0f;
        int step = 0;
        for (auto _ : state) {
            // The first rebuild comes at step 150, since the constructor's wall is broken before
            // the loop. Its cost is kept out of the timing. The runner restarts too, so it gets no
            // further than z = 29.8 and does not reach the wall's place at 40.
            if (++step % 150 == 0) {
                state.PauseTiming();
                level.BreakWall();
                z = 0.0f;
                state.ResumeTiming();
            }
            z += 0.2f;  // 10 m/s
            level.runner->transform().SetPosition(Vector3(0, 0, z));
            world.Step(0.02f);
        }
    }
    Runtime::ResetForTests();
}
// Five repetitions are reported only as aggregates, which include the median that the target
// refers to.
BENCHMARK(BM_PhysicsStepLevel)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
