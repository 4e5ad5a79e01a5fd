// Trainers on the track meeting the real runner.

#include "game/gameplay/fitness_man.h"
#include "finish_fixture.h"

namespace {
using BodyType = Player::BodyType;

// Puts one trainer 14 units along a straight track and steps real frames until the runner hits or
// passes it. LoadWithTrainer builds the level and stores the spawned trainer in man, so it has to
// run before a test touches man. The tests then change calories or distances, and only after that
// start the run through hub().
class FitnessManTest : public FinishFixture {
  protected:
    // A trainer in the runner's path (or `offsetX` to the side).
    void LoadWithTrainer(float offsetX = 0.0f) {
        Content::RegisterFinishTemplates();
        LevelData level = StraightLevel({CurveType::Default}, 60.0f);
        PlacementData trainer;
        trainer.name = "trainer";
        trainer.distance = 14.0f;
        trainer.offset = {offsetX, 0, 0};
        trainer.templates = {Content::kFitnessManTemplate};
        level.sections[0].objects.push_back(trainer);
        Load(level);
        auto found = runner().gameObject()->scene()->FindObjectsOfType<FitnessMan>();
        ASSERT_EQ(found.size(), 1u);
        man = found[0];
        Frames(1);  // the spawned trainer starts
    }
    FitnessMan* man = nullptr;
};

TEST_F(FitnessManTest, TakesItsCaloriesFromTheTuning) {
    LoadWithTrainer();
    EXPECT_FLOAT_EQ(man->calories, tuning().fitnessManCalories);
    EXPECT_GT(man->calories, 0.0f);
}

// The runner loses only when strictly lighter than the trainer.
TEST_F(FitnessManTest, ARunnerAsHeavyAsTheTrainerKnocksItAwayOneCalorieLessDies) {
    for (float less : {0.0f, 1.0f}) {
        SCOPED_TRACE(less);
        LoadWithTrainer();
        const float calories = man->calories;
        runner().currentCalories = calories - less;
        hub().RunGame();
        // The Ref turns false when the trainer is destroyed, which the raw man pointer cannot
        // show.
        engine::Ref<FitnessMan> trainer(man);
        // The cap of 300 frames turns a missed meeting into a failed assertion instead of an
        // endless loop.
        for (int i = 0; i < 300 && trainer && !trainer->isPunch; ++i)
            Frames(1);
        ASSERT_TRUE(trainer);
        ASSERT_TRUE(trainer->isPunch);
        Seconds(1.0f);
        // Equal calories leave the runner at exactly 0. One less leaves it dead with its calories
        // untouched.
        if (less == 0.0f) {
            EXPECT_TRUE(trainer->isStop);
            EXPECT_TRUE(trainer->_isDead);
            EXPECT_FALSE(runner().isDead);
            EXPECT_NEAR(runner().currentCalories, 0.0f, 1e-3f);  // it took its calories
        } else {
            EXPECT_FALSE(trainer->_isDead);
            EXPECT_TRUE(runner().isDead);
            EXPECT_NEAR(runner().currentCalories, calories - 1.0f, 1e-3f);
        }
        // Both passes share one test body, so running tweens and the old scene must go before the
        // next level loads.
        engine::Tweens::KillAll();
        engine::Runtime::ResetForTests();
    }
}

TEST_F(FitnessManTest, ATrainerThePlayerPassedWalksOffAndIsRemoved) {
    LoadWithTrainer(3.5f);
    man->curentSpeed = 0.0f;  // it stands still, so the runner passes beside it
    man->skipDistance = 4.0f;
    // Set by hand so removal comes early: 14 + 10 = 24 units along a 60 unit section if the
    // trainer stays put.
    man->activeDistance = 10.0f;
    hub().RunGame();
    engine::Ref<FitnessMan> trainer(man);
    for (int i = 0; i < 300 && trainer && !trainer->isSkip; ++i)
        Frames(1);
    ASSERT_TRUE(trainer);
    EXPECT_TRUE(trainer->isSkip);
    EXPECT_FALSE(trainer->isPunch);
    const engine::Vector3 start = trainer->transform()->position();
    for (int i = 0; i < 600 && trainer; ++i)
        Frames(1);
    EXPECT_FALSE(trainer);  // destroyed once the runner was 10 away
    EXPECT_FALSE(runner().isDead);
    (void)start;
}

}  // namespace
