// The body-weight model on the real runner: calories to weight level, body
// type, collider, scale, blend shapes, mass, jiggle and head bar.

#include <algorithm>

#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/gameplay/progress_bar.h"
#include "runner_fixture.h"

namespace {

// Each test gets a fresh straight track and reads the runner through these helpers. The numbers
// below share one scale: the cap is 500 kcal, so 5 kcal are one percent of fat, which is one unit
// of the body blend shape and 0.1 of mass.
class WeightTest : public RunnerFixture {
  protected:
    void SetUp() override {
        RunnerFixture::SetUp();
        Load(StraightLevel({CurveType::Default}, 60.0f));
    }
    // Channel 0 of mesh 1 follows the fat share in percent, so 150 of 500 kcal settles at 30. It
    // reads 0 while there is no current player; jiggle has no such guard and needs one.
    float fatness() const { return Player::user ? runnerSkin(1, 0) : 0.0f; }
    float jiggle() const { return runnerSkin(1, 1); }
    // The cast is unchecked: the current player has to be a Unit, and mesh a valid index into its
    // skinned meshes.
    float runnerSkin(int mesh, int channel) const {
        auto* u = static_cast<Unit*>(Player::user);
        return u->skinneds[mesh]->GetBlendShapeWeight(channel);
    }
    float scale() { return runner().graphic->localScale().x; }
    std::string barText() { return runner().progressBar->textBodyType->text(); }
};

TEST_F(WeightTest, StartsVerySkinnyAtLevelZero) {
    Unit& u = runner();
    EXPECT_EQ(u.currentLevel, 0);
    EXPECT_EQ(u.bodyType, BodyType::VerySkinny);
    EXPECT_FLOAT_EQ(u.currentCalories, 0.0f);
    // This is the mass before the weight model has run. Once ChangeWeight has been called, zero
    // calories give 1.0 instead, as the loss test shows.
    EXPECT_FLOAT_EQ(u.rg->mass(), 0.5f);
    EXPECT_FLOAT_EQ(u.GetMaxCalories(), 500.0f);
    EXPECT_EQ(barText(), "Very Skinny");
    EXPECT_FLOAT_EQ(u.progressBar->transform()->localPosition().y, 3.0f);
    EXPECT_FLOAT_EQ(u.maxSpeed, tuning().speed);
}

TEST_F(WeightTest, AGainFattensWithABounceOfTheBlendShapes) {
    Unit& u = runner();
    u.ChangeWeight(150.0f, true);
    EXPECT_FLOAT_EQ(u.currentCalories, 150.0f);
    EXPECT_EQ(u.currentLevel, 1);
    EXPECT_EQ(u.bodyType, BodyType::Skinny);
    EXPECT_FLOAT_EQ(u.totalFatPercent, 0.3f);
    // Mass is 1 plus 10 times the fat share: 1 + 10 * 0.3 = 4. The same rule gives 1 at zero
    // calories and 11 at the cap.
    EXPECT_FLOAT_EQ(u.rg->mass(), 4.0f);
    EXPECT_EQ(barText(), "Skinny");
    EXPECT_EQ(u.collider->transform()->localScale(), tuning().weightLevels[1].colliderScale);

    // The shapes reach 30 over blendShapeTime, swell by the bounce, settle back.
    float highest = 0.0f;
    // The swell is over before the loop ends, so the peak has to be caught frame by frame; the
    // last value alone would show only the settled 30.
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        highest = std::max(highest, fatness());
        EXPECT_FLOAT_EQ(runnerSkin(0, 1), fatness());  // the cheeks follow the body
    }
    // Only 80% of the bounce is asked for, because sampling once per frame can miss the exact top.
    EXPECT_GT(highest, 30.0f + tuning().blendShapeBounceStrenght * 0.8f);
    EXPECT_NEAR(fatness(), 30.0f, 0.5f);
    EXPECT_NEAR(scale(), 1.0f + (tuning().playerMaxScale - 1.0f) * 0.3f, 1e-4f);
    EXPECT_NEAR(u.progressBar->slider->value(), 0.3f, 1e-4f);
    EXPECT_FLOAT_EQ(u.anim->GetFloat("Blend"), 0.3f);
}

TEST_F(WeightTest, ALevelIsSteppedOneAtATime) {
    Unit& u = runner();
    // 50 kcal is still level 0. The next call brings 350 kcal, enough for level 3, yet the level
    // moves only to 1.
    u.ChangeWeight(50.0f, false);
    u.ChangeWeight(300.0f, true);
    EXPECT_FLOAT_EQ(u.currentCalories, 350.0f);
    EXPECT_EQ(u.currentLevel, 1);
    // Each further call, of any amount that keeps the calories, catches up one level.
    const BodyType expected[] = {BodyType::Normal, BodyType::Fat, BodyType::Fat};
    for (int step = 0; step < 3; ++step) {
        u.ChangeWeight(0.0f, false);
        // The expected levels are 2, 3, 3: the third call finds the level already matching 350
        // kcal and leaves it there.
        EXPECT_EQ(u.currentLevel, std::min(2 + step, 3)) << "call " << step;
        EXPECT_EQ(u.bodyType, expected[step]) << "call " << step;
    }
    // Down the same way: a drop to 0 leaves one level per call.
    u.ChangeWeight(-1000.0f, false);
    // The calories stop at 0 at once while the level only drops from 3 to 2; the next call, which
    // cannot lower the calories further, takes it to 1.
    EXPECT_EQ(u.currentLevel, 2);
    u.ChangeWeight(-1.0f, false);
    EXPECT_EQ(u.currentLevel, 1);
}

TEST_F(WeightTest, ALossSlimsWithoutBounce) {
    Unit& u = runner();
    u.ChangeWeight(120.0f, false);
    // Lets the shape settle at 120 / 500 = 24 percent, the height the loss must not exceed.
    Seconds(0.5f);
    ASSERT_EQ(u.currentLevel, 1);
    u.ChangeWeight(-500.0f, true);
    EXPECT_FLOAT_EQ(u.currentCalories, 0.0f);
    EXPECT_EQ(u.currentLevel, 0);
    EXPECT_FLOAT_EQ(u.totalFatPercent, 0.0f);
    EXPECT_FLOAT_EQ(u.rg->mass(), 1.0f);
    // Sampling starts before the first frame, so the maximum includes the starting value and any
    // bounce upwards would push it over 24.
    float highest = fatness();
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        highest = std::max(highest, fatness());
    }
    EXPECT_LE(highest, 24.0f + 1e-3f);
    EXPECT_FLOAT_EQ(fatness(), 0.0f);
    EXPECT_NEAR(scale(), 1.0f, 1e-5f);
}

TEST_F(WeightTest, CaloriesAreClampedToTheLastLevel) {
    Unit& u = runner();
    u.ChangeWeight(700.0f, true);
    EXPECT_FLOAT_EQ(u.currentCalories, 500.0f);
    EXPECT_FLOAT_EQ(u.totalFatPercent, 1.0f);
    EXPECT_FLOAT_EQ(u.rg->mass(), 11.0f);
    // This call sets the calories rather than adding to them: adding -20 to 500 would leave 480,
    // while setting -20 clamps to 0.
    u.ChangeCurrentCalories(-20.0f, true);
    EXPECT_FLOAT_EQ(u.currentCalories, 0.0f);
}

TEST_F(WeightTest, TheJiggleRunsOnlyWhileFat) {
    Unit& u = runner();
    // One call with the calories and three with nothing, since the level climbs one step per call
    // and Fat is the third.
    for (int i = 0; i < 4; ++i)
        u.ChangeWeight(i == 0 ? 350.0f : 0.0f, false);
    ASSERT_EQ(u.bodyType, BodyType::Fat);
    ASSERT_TRUE(u.fatRunBlend.has_value());
    float highest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        highest = std::max(highest, jiggle());
    }
    EXPECT_GT(highest, 90.0f);
    // 250 kcal are left, one level down, and the jiggle handle has to be gone within the same
    // call.
    u.ChangeWeight(-100.0f, false);  // back to Normal
    EXPECT_FALSE(u.fatRunBlend.has_value());
    Seconds(0.05f);
    Frames(1);
    EXPECT_FLOAT_EQ(jiggle(), 0.0f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(jiggle(), 0.0f);
}

TEST_F(WeightTest, TheHeadBarRisesWithTheFatness) {
    Unit& u = runner();
    float maxScale = tuning().playerMaxScale;
    // The bar starts at a fixed height of 3, so a change of 0 is needed to put it under the model
    // before the lower end is measured.
    u.ChangeWeight(0.0f, false);
    Seconds(1.0f);
    EXPECT_NEAR(u.progressBar->transform()->localPosition().y, 2.3f * maxScale, 1e-4f);
    u.ChangeWeight(500.0f, false);
    Seconds(1.0f);
    EXPECT_NEAR(u.progressBar->transform()->localPosition().y, 2.8f * maxScale, 1e-4f);
}

TEST_F(WeightTest, BodyTypesReadWithSpaces) {
    EXPECT_EQ(Unit::BodyTypeText(BodyType::VerySkinny), "Very Skinny");
    EXPECT_EQ(Unit::BodyTypeText(BodyType::Skinny), "Skinny");
    EXPECT_EQ(Unit::BodyTypeText(BodyType::Normal), "Normal");
    EXPECT_EQ(Unit::BodyTypeText(BodyType::Fat), "Fat");
    EXPECT_EQ(Unit::BodyTypeText(BodyType::VeryFat), "Very Fat");
}

TEST_F(WeightTest, ARunningTrackSlimsEveryFrameUntilItEnds) {
    Unit& u = runner();
    u.ChangeWeight(200.0f, false);
    u.LoseWeight(-40.0f);
    Seconds(1.0f);
    // The argument is a rate per second: 200 - 40 * 1 = 160. The tolerance of 1.5 kcal is worth
    // about 0.04 s of slimming, room for frame rounding.
    EXPECT_NEAR(u.currentCalories, 160.0f, 1.5f);
    EXPECT_NEAR(controller().speed, tuning().runningTrackSpeed * 0.5f, 1e-3f);
    u.LoseWeight(-40.0f);  // a second track replaces the first
    Seconds(0.5f);
    // 160 - 40 * 0.5 = 140. Had the two tracks added up, the loss would be 80 a second and the
    // result about 120.
    EXPECT_NEAR(u.currentCalories, 140.0f, 1.5f);
    u.LoseWeightEnd();
    float left = u.currentCalories;
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(u.currentCalories, left);
    EXPECT_NEAR(controller().speed, u.maxSpeed, 1e-3f);
}

}  // namespace
