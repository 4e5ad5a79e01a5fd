// The real runner running a small level: food and coins on the track reached
// through physics triggers, the contact dispatch by layer, and interactables.

#include <vector>

#include "engine/physics/collider.h"
#include "engine/render/graphics.h"
#include "game/gameplay/fitness_man.h"
#include "game/gameplay/food.h"
#include "game/gameplay/game_layers.h"
#include "runner_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Puts a food on the centre line, 1 unit up, as a trigger sphere on the Food layer. Call it from
// the callback given to Load, so that the food belongs to the scene being built. The scene owns
// the result and an eaten food is destroyed, so a test that looks at it afterwards needs an
// engine::Ref, not this pointer.
Food* PlaceFood(engine::Scene& s, float z, Food::EatType type) {
    GameObject* go = GameObject::CreateIn(s, "Food");
    go->SetLayer(GameLayers::Food);
    go->transform().SetPosition(Vector3(0, 1, z));
    auto* trigger = go->AddComponent<engine::SphereCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetRadius(0.5f);
    auto* food = go->AddComponent<Food>();
    food->eatType = type;
    food->isStatic = true;
    food->myCollider = trigger;
    // A coin must leave the weight alone, so that a run over four burgers and a coin still totals
    // exactly four burgers.
    if (type == Food::EatType::Money) food->calories = 0.0f;
    return food;
}

// Counts the touches it gets, like a wall or a key would.
class TouchProbe : public engine::Component, public HC::Core::IInteractable {
  public:
    int touches = 0;
    Player* by = nullptr;
    bool done = false;
    bool GetIsDone() const override { return done; }
    void SetIsDone(bool d) override { done = d; }
    bool Interact(Player* player) override {
        ++touches;
        by = player;
        return true;
    }
    // Declines and counts nothing, so touches holds only the contacts that came in through the
    // Player overload.
    bool Interact(IUnit*) override { return false; }
};

class RunScenarioTest : public RunnerFixture {};

TEST_F(RunScenarioTest, EatingOnTheWayFattensThroughTheBodyTypes) {
    Load(StraightLevel({CurveType::Default}, 60.0f), [](engine::Scene& s) {
        for (float z : {10.0f, 14.0f, 18.0f, 22.0f})
            PlaceFood(s, z, Food::EatType::Burger);
        PlaceFood(s, 26.0f, Food::EatType::Money);
    });
    float burger = tuning().burgerCalories;
    // The body type expected below rests on burgers this heavy, so a lighter tuning stops the test
    // here instead of failing there.
    ASSERT_GT(burger, 50.0f);
    hub().RunGame();
    float lastScale = runner().graphic->localScale().x;
    // Runs past the last item at 26, for at most 240 frames (4 seconds at 60 a second); the
    // assertion after the loop tells a stuck runner from a finished one.
    for (int i = 0; i < 240 && runner().transform()->position().z < 30.0f; ++i)
        Frames(1);
    ASSERT_GE(runner().transform()->position().z, 30.0f);
    Seconds(0.5f);

    EXPECT_FLOAT_EQ(runner().currentCalories, 4.0f * burger);
    // One level per meal at most: 60, 120, 180, 240 calories step up to Normal.
    EXPECT_EQ(runner().bodyType, BodyType::Normal);
    EXPECT_GT(runner().graphic->localScale().x, lastScale);
    // Only one coin lies on the track, so the stage's money is exactly one coin's worth.
    EXPECT_EQ(UserData::instance->currentStageMoneys, tuning().moneyCount);
    EXPECT_FALSE(runner().isDead);
}

// Headless nothing draws a food: far from the runner it rests, and the runner
// coming near finds it spinning and bobbing where it would have been had it
// moved all along, and eats it.
TEST_F(RunScenarioTest, AFarFoodRestsHeadlessAndIsWhereItWouldBeWhenTheRunnerComes) {
    // What one play leaves behind for comparison: whether the food kept still while far, its pose
    // in each near frame, and the calories gained.
    struct Play {
        bool restedWhileFar = true;
        std::vector<Vector3> nearPositions;
        std::vector<engine::Quaternion> nearRotations;
        float calories = 0;
    };
    // Plays the same level from a fresh fixture each time, since the two plays are compared frame
    // by frame and nothing may carry over from the first. The headless backend is started after
    // SetUp and shut down before returning, so it covers one play only.
    auto play = [this](bool headless) {
        TearDown();
        SetUp();
        if (headless) engine::Graphics::Init(engine::GraphicsBackend::Headless);
        Food* food = nullptr;
        Load(StraightLevel({CurveType::Default}, 120.0f), [&](engine::Scene& s) {
            food = PlaceFood(s, 70.0f, Food::EatType::Burger);
            // PlaceFood makes still foods; this one has to move, or the drawn play would rest as
            // well and there would be nothing to tell apart.
            food->isStatic = false;
        });
        // The raw pointer dangles once the food is eaten. The loop tests this reference before
        // each use of it, and ends when the food is gone or after 900 frames.
        engine::Ref<Food> alive(food);
        const Vector3 placed = food->transform()->position();
        hub().RunGame();
        Play out;
        for (int i = 0; i < 900 && alive; ++i) {
            const Vector3 at = food->transform()->position();
            const float away = (runner().transform()->position() - at).magnitude();
            // Frames within 1 unit of the stir distance, on either side, go into neither record,
            // so the exact frame in which the food wakes does not matter. One far frame away from
            // the starting place clears the flag for good.
            if (away > Food::kStirDistance + 1.0f) {
                out.restedWhileFar = out.restedWhileFar && at == placed;
            } else if (away < Food::kStirDistance - 1.0f) {
                out.nearPositions.push_back(at);
                out.nearRotations.push_back(food->transform()->rotation());
            }
            Frames(1);
        }
        EXPECT_FALSE(alive) << "the food was not eaten";
        out.calories = runner().currentCalories;
        if (headless) engine::Graphics::Shutdown();
        return out;
    };
    const Play drawn = play(false), headless = play(true);
    EXPECT_FALSE(drawn.restedWhileFar);
    EXPECT_TRUE(headless.restedWhileFar);
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(drawn.nearPositions.empty());
    EXPECT_EQ(headless.nearPositions, drawn.nearPositions);
    // The loop below indexes both lists with the same i, so a difference in length has to end the
    // test first.
    ASSERT_EQ(headless.nearRotations.size(), drawn.nearRotations.size());
    for (size_t i = 0; i < drawn.nearRotations.size(); ++i) {
        const engine::Quaternion a = headless.nearRotations[i], b = drawn.nearRotations[i];
        // Compared component by component without a tolerance: a woken food must have exactly the
        // rotation of one that never rested.
        EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w)
            << "frame " << i << " near the runner";
    }
    EXPECT_FLOAT_EQ(headless.calories, tuning().burgerCalories);
    EXPECT_EQ(headless.calories, drawn.calories);
}

TEST_F(RunScenarioTest, ContactsAreDispatchedByLayerAfterTheInteractable) {
    TouchProbe* probe = nullptr;
    GameObject* child = nullptr;
    GameObject* stranger = nullptr;
    Load(StraightLevel({CurveType::Default}, 60.0f), [&](engine::Scene& s) {
        GameObject* parent = GameObject::CreateIn(s, "Interactable");
        probe = parent->AddComponent<TouchProbe>();
        // The part carries no probe of its own, so the touch has to find the one on its parent. It
        // sits on the Food layer without being a Food, as the stranger does.
        child = GameObject::Create("Part", &parent->transform());
        child->SetLayer(GameLayers::Food);
        stranger = GameObject::CreateIn(s, "Stranger");
        stranger->SetLayer(GameLayers::Food);
    });
    runner().GetCollision(child);
    EXPECT_EQ(probe->touches, 1);
    EXPECT_EQ(probe->by, Player::user);
    runner().GetCollision(stranger);  // food layer without food: nothing
    EXPECT_FLOAT_EQ(runner().currentCalories, 0.0f);
}

TEST_F(RunScenarioTest, GetFatPlaysTheEatenEffectAndAddsTheCalories) {
    Food* food = nullptr;
    Load(StraightLevel({CurveType::Default}, 60.0f),
         [&](engine::Scene& s) { food = PlaceFood(s, 40.0f, Food::EatType::Donut); });
    engine::Ref<GameObject> eaten(food->gameObject());
    // Called directly with the food 40 units along and the run not started, so no physics contact
    // takes part.
    runner().GetFat(food);
    EXPECT_FLOAT_EQ(runner().currentCalories, tuning().donutCalories);
    // The collider goes off within the call, so the food cannot be touched again while its effect
    // plays; the object itself is gone within 0.2 seconds.
    EXPECT_FALSE(food->myCollider->enabled());
    Seconds(0.2f);
    EXPECT_FALSE(eaten);
}

}  // namespace

namespace {

// A trainer as heavy as the runner loses to it; a heavier one kicks it down.
TEST_F(RunScenarioTest, ATrainerLosesToARunnerAtLeastAsHeavy) {
    struct Case {
        float trainerCalories;
        bool runnerWins;
    };
    // The runner weighs 150 in both cases: against 150 the tie goes to the runner, against 151 it
    // loses by one calorie. Each case loads the scene again, so the weight or death of one does
    // not reach the next.
    for (Case c : {Case{150.0f, true}, Case{151.0f, false}}) {
        SCOPED_TRACE(c.trainerCalories);
        FitnessMan* trainer = nullptr;
        Load(StraightLevel({CurveType::Default}, 80.0f), [&](engine::Scene& s) {
            GameObject* go = GameObject::CreateIn(s, "Trainer");
            go->SetLayer(GameLayers::Trainer);
            // Too far off to be reached in the 0.8 seconds played, so the only meeting is the
            // GetCollision call below.
            go->transform().SetPosition(Vector3(0, 0, 60));
            trainer = go->AddComponent<FitnessMan>();
        });
        trainer->calories = c.trainerCalories;  // after its start took the tuning's
        hub().RunGame();
        runner().ChangeWeight(150.0f, false);
        Seconds(0.3f);
        runner().GetCollision(trainer->gameObject());
        EXPECT_EQ(trainer->isStop, c.runnerWins);
        // The hit layer is read twice: at full weight 0.1 seconds after the contact, and back at
        // zero 0.4 seconds later. Changing either wait can miss the pose or its end.
        Seconds(0.1f);
        if (c.runnerWins) {
            EXPECT_FLOAT_EQ(runner().anim->GetLayerWeight(1), 1.0f);  // the hit layer
        }
        Seconds(0.4f);
        if (c.runnerWins) {
            // Winning takes the runner from 150 calories to 0, while losing leaves its weight as
            // it was and costs it speed, steering and life.
            EXPECT_FLOAT_EQ(runner().currentCalories, 0.0f);
            EXPECT_FALSE(runner().isDead);
            EXPECT_FLOAT_EQ(runner().anim->GetLayerWeight(1), 0.0f);
        } else {
            EXPECT_FLOAT_EQ(runner().currentCalories, 150.0f);
            EXPECT_TRUE(hub().userInput->lockControl);
            EXPECT_FLOAT_EQ(controller().speed, 0.0f);
            EXPECT_TRUE(runner().isDead);
        }
    }
}

// A trainer knocked away is met once: touching its limbs again after the
// runner slimmed below it neither stops the runner nor locks its steering.
TEST_F(RunScenarioTest, AKnockedTrainerIsNotMetAgain) {
    FitnessMan* trainer = nullptr;
    Load(StraightLevel({CurveType::Default}, 80.0f), [&](engine::Scene& s) {
        GameObject* go = GameObject::CreateIn(s, "Trainer");
        go->SetLayer(GameLayers::Trainer);
        go->transform().SetPosition(Vector3(0, 0, 60));
        trainer = go->AddComponent<FitnessMan>();
    });
    trainer->calories = 150.0f;
    hub().RunGame();
    runner().ChangeWeight(150.0f, false);
    Seconds(0.3f);
    runner().GetCollision(trainer->gameObject());
    Seconds(0.5f);
    ASSERT_FLOAT_EQ(runner().currentCalories, 0.0f);
    // With 0 calories against 150 the runner would lose this meeting on weight alone; it keeps
    // running only because this trainer was already beaten.
    runner().GetCollision(trainer->gameObject());
    Seconds(0.5f);
    EXPECT_FALSE(hub().userInput->lockControl);
    EXPECT_GT(controller().speed, 1.0f);
    EXPECT_FALSE(runner().isDead);
}

}  // namespace
