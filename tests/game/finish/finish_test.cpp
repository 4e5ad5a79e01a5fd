// Every finish set-up played to its end by the real runner: each ends in a
// win and pays the run's money, multiplied by the landing zone for the
// trampoline.

#include <cmath>

#include "content/finish/finish_templates.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "finish_fixture.h"
#include "game/effects/ragdoll_low.h"
#include "game/gameplay/bounce_floor.h"
#include "game/gameplay/enemy.h"
#include "game/gameplay/enemyes_line.h"
#include "game/ui/run_widgets/ui_runing_scale_bar.h"

namespace {
using FinishType = HC::Core::Stage::FinishType;
using BodyType = Player::BodyType;

// The reading is the mass plus ten times the type's weight, cut down to a whole number: 4.9 + 50 =
// 54.9 shows 54, and 11 + 55.9 = 66.9 shows 66, where rounding would give 55 and 67.
TEST(WeighingTest, TheDisplayDropsTheFraction) {
    struct Case {
        float mass, weightOfType;
        int kilograms;
    } cases[] = {{6.0f, 2.5f, 31}, {4.9f, 5.0f, 54}, {1.0f, 0.0f, 1}, {11.0f, 5.59f, 66}};
    for (const Case& c : cases)
        EXPECT_EQ(Finish::WeighedKilograms(c.mass, c.weightOfType), c.kilograms)
            << c.mass << " + 10 x " << c.weightOfType;
    EXPECT_EQ(Finish::WeightText(31), "31 kg");
}

class FinishTest : public FinishFixture {};

TEST_F(FinishTest, WeighingANormalRunnerReadsItsKilogramsAndWins) {
    LoadFinish(FinishType::Weight, R"({"weightNormal": 2.5, "weightTime": 1.0})");
    RunToTheLine(BodyType::Normal, 6.0f);
    ASSERT_TRUE(PlayUntilWon(8.0f));
    EXPECT_TRUE(finish().isDone);
    // The scale's cube ends at the height given by weightNormal itself, while the reading also
    // includes the mass: 6 + 10 x 2.5 = 31.
    EXPECT_NEAR(finish().scaleCube->transform().localPosition().y, 2.5f, 1e-4f);
    EXPECT_EQ(finish().massWeighingTxt, 31);
    EXPECT_EQ(finish().textBodyWeight->text(), "31 kg");
    EXPECT_EQ(UserData::instance->currentStageMoneys, kRunMoney);
}

// The same sum as in the display test, 4.9 + 10 x 5 = 54.9, but reached through the running count,
// which must not go on to 55.
TEST_F(FinishTest, WeighingStopsAtTheWholeKilogramBelow) {
    LoadFinish(FinishType::Weight, R"({"weightVeryFat": 5.0, "weightTime": 1.0})");
    RunToTheLine(BodyType::VeryFat, 4.9f);
    ASSERT_TRUE(PlayUntilWon(8.0f));
    EXPECT_EQ(finish().massWeighingTxt, 54);
    EXPECT_EQ(finish().textBodyWeight->text(), "54 kg");
}

TEST_F(FinishTest, APunchedFigureBouncesWeakerAndTheLevelIsWon) {
    LoadFinish(FinishType::Punch, R"({"punchFat": 40})");
    RunToTheLine(BodyType::Fat, 9.0f);
    // The pointer is taken up front and used to the end, since the figure leaves the finish's
    // hierarchy once it is punched.
    Enemy* figure = finish().enemy;
    for (int i = 0; i < 600 && !figure->ragdollLow->isStartRagdoll; ++i)
        Frames(1);
    ASSERT_TRUE(figure->ragdollLow->isStartRagdoll);
    // The runner is Fat, so the force comes from punchFat. It is checked before the figure lands,
    // because the floor contact lowers it.
    EXPECT_FLOAT_EQ(figure->force, 40.0f);
    EXPECT_FLOAT_EQ(figure->forceDecrement, 11.0f);
    EXPECT_EQ(figure->transform()->parent(), nullptr);  // it flies on its own
    ASSERT_TRUE(PlayUntilWon(12.0f));
    // The first floor contact punched it again with 40 - 11.
    EXPECT_TRUE(figure->ragdollLow->isCheck);
    EXPECT_FLOAT_EQ(figure->force, 29.0f);
    EXPECT_EQ(UserData::instance->currentStageMoneys, kRunMoney);
}

TEST_F(FinishTest, AVeryFatBowlerWalksToTheFarthestTargetAndKnocksThePinsOver) {
    LoadFinish(FinishType::Bowling);
    RunToTheLine(BodyType::VeryFat, 11.0f);
    ASSERT_TRUE(PlayUntilWon(5.0f));
    // Targets are picked by body type: VeryFat walks to index 4, Skinny only to index 1.
    engine::Transform* farthest = &finish().moveToTypeTarget[4]->transform();
    EXPECT_EQ(finish().moveToTarget, farthest);
    const engine::Vector3 at = runner().transform()->position();
    // Only x and z are compared, so the runner's height may differ from the target's.
    EXPECT_NEAR(at.z, farthest->position().z, 1e-3f);
    EXPECT_NEAR(at.x, farthest->position().x, 1e-3f);
    EnemyesLine* pins = finish().gameObject()->GetComponentInChildren<EnemyesLine>();
    ASSERT_NE(pins, nullptr);
    // A pin's first body stays kinematic while it stands, so a body that has stopped being
    // kinematic is the sign of a pin that was hit.
    for (Enemy* pin : pins->enemies)
        EXPECT_FALSE(pin->ragdollLow->rgs[0]->isKinematic());
    EXPECT_EQ(UserData::instance->currentStageMoneys, kRunMoney);
}

TEST_F(FinishTest, ASkinnyBowlerStopsShortOfThePins) {
    LoadFinish(FinishType::Bowling);
    RunToTheLine(BodyType::Skinny, 2.0f);
    // The level is won even though no pin falls; stopping short changes the show, not the result.
    ASSERT_TRUE(PlayUntilWon(5.0f));
    EXPECT_EQ(finish().moveToTarget, &finish().moveToTypeTarget[1]->transform());
    EnemyesLine* pins = finish().gameObject()->GetComponentInChildren<EnemyesLine>();
    for (Enemy* pin : pins->enemies)
        EXPECT_TRUE(pin->ragdollLow->rgs[0]->isKinematic());
}

TEST_F(FinishTest, AGreenTapThrowsTheFigureToTheBestZoneAndMultipliesTheMoney) {
    // The fifth zone pays five times; the tap dial sits in the scene as in
    // the game screen's touch bar.
    UIRuningScaleBar* bar = nullptr;
    // The bar is built inside the load callback so that it is already in the scene when the level
    // starts. It is captured by reference because the test needs the pointer after loading.
    LoadFinish(FinishType::Trampoline, R"({"moneyMultipliers": [1, 2, 3, 4, 5]})",
               [&bar](engine::Scene& s) {
                   engine::GameObject* ui = engine::GameObject::CreateIn(s, "Touch Bar");
                   ui->AddComponent<engine::RectTransform>();
                   bar = Content::BuildRunScaleBar(&ui->transform());
               });
    ASSERT_NE(bar, nullptr);
    RunToTheLine(BodyType::Normal, 6.0f);
    Seconds(2.5f);  // the walk onto the board
    ASSERT_FALSE(finish().isFly);
    // The dial's own animation is stopped first, or it could turn the pointer away from the angle
    // set by hand. Stop then reads the pointer at 90 degrees as zone 4 and sends the figure flying
    // within the same call.
    bar->sequence.Kill();
    bar->pointToRotation->transform()->SetLocalEulerAngles({0, 0, 90.0f});
    bar->Stop();
    EXPECT_EQ(bar->state, 4);
    EXPECT_TRUE(finish().isFly);
    // Were this tap accepted, zone 0 would pay 1 x 120 instead of the 5 x 120 = 600 expected
    // below.
    finish().WaitTap(0);  // a second tap result is ignored
    ASSERT_TRUE(PlayUntilWon(10.0f));
    EXPECT_EQ(UserData::instance->currentStageMoneys, 5 * kRunMoney);
    Enemy* figure = finish().enemy;
    const engine::Vector3 landing = finish().jumpPosition[4]->position();
    // Zones count from 0, so state 4, the fifth multiplier and jumpPosition[4] all mean the same
    // zone. The aimed point is held to a tighter limit than the place where the figure ends up.
    EXPECT_LT(engine::Vector3::Distance(figure->jumpPoint, landing), 1e-3f);
    EXPECT_LT(engine::Vector3::Distance(figure->transform()->position(), landing), 1e-2f);
    ASSERT_NE(finish().jumpPosition[4]->gameObject()->GetComponentInParent<BounceFloor>(), nullptr);
}

}  // namespace
