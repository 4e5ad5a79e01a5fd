/*
 * Places food templates on the track, gives them a frame to start up and lets a runner touch them
 * through Unit::GetCollision. What the touch did is then read from the runner's calories, the
 * stage money and the food's collider. Expected amounts come from the shared settings, except the
 * burger's 50 calories, which are written into its test as 120 + 50 = 170.
 */
#include "game/gameplay/food.h"
#include "engine/physics/collider.h"
#include "track_fixture.h"

using EatType = Food::EatType;

namespace {
class FoodTest : public TrackFixture {};

struct FoodCase {
    const char* templateName;
    EatType type;
    // A pointer to a settings field, read through settings->* at the check, so a row follows the
    // current tuning value.
    float HC::Core::Settings::*calories;
};
}  // namespace

TEST_F(FoodTest, EachFoodTakesItsTuningValueOnFirstEnable) {
    const FoodCase cases[] = {
        {"Burger", EatType::Burger, &HC::Core::Settings::burgerCalories},
        {"Free", EatType::Free, &HC::Core::Settings::freeCalories},
        {"Chiken", EatType::Chiken, &HC::Core::Settings::chikenCalories},
        {"Cola", EatType::Cola, &HC::Core::Settings::colaCalories},
        {"Donut", EatType::Donut, &HC::Core::Settings::donutCalories},
        {"Muffin", EatType::Muffin, &HC::Core::Settings::muffinCalories},
    };
    for (const FoodCase& c : cases) {
        Food* food = Place(c.templateName)->GetComponent<Food>();
        ASSERT_NE(food, nullptr) << c.templateName;
        EXPECT_EQ(food->eatType, c.type) << c.templateName;
        // The tuning value is taken when the food is enabled, so a frame has to pass before it is
        // read.
        Frames(1);
        EXPECT_FLOAT_EQ(food->calories, settings->*c.calories) << c.templateName;
    }
}

TEST_F(FoodTest, ABurgerEatenAddsItsCaloriesVanishesAndCannotBeEatenAgain) {
    Unit* runner = Runner(120);
    engine::GameObject* burger = Place("Burger");
    Frames(1);
    // The Ref turns false once its object is destroyed, while the raw pointer would dangle. The 5
    // frames below are 0.083 s, longer than the 0.05 s shrink.
    engine::Ref<engine::GameObject> ref(burger);
    Food* food = burger->GetComponent<Food>();

    runner->GetCollision(burger);
    EXPECT_FLOAT_EQ(runner->currentCalories, 170);
    EXPECT_FALSE(food->myCollider->enabled());
    EXPECT_EQ(engine::Haptics::count(engine::HapticImpact::Light), 1);
    Frames(5);  // 0.05 s of shrinking, then the end of that frame
    EXPECT_FALSE(ref);
}

TEST_F(FoodTest, ACoinPaysTheMoneyCountAndNoCalories) {
    Unit* runner = Runner(80);
    engine::GameObject* coin = Place("Coin");
    Food* food = coin->GetComponent<Food>();
    food->calories = 7;  // a coin keeps whatever value the scene gave it
    Frames(1);
    EXPECT_FLOAT_EQ(food->calories, 7);

    int before = UserData::instance->currentStageMoneys;
    runner->GetCollision(coin);
    EXPECT_EQ(UserData::instance->currentStageMoneys, before + settings->moneyCount);
    EXPECT_FLOAT_EQ(runner->currentCalories, 80);
    EXPECT_FALSE(food->myCollider->enabled());
}

TEST_F(FoodTest, FoodSpinsAndBobsUnlessStatic) {
    engine::GameObject* spinning = Place("Donut");
    engine::GameObject* still = Place("Muffin");
    // isStatic stops the turning but not the bobbing: after half a second both foods have risen,
    // and only the donut has turned.
    still->GetComponent<Food>()->isStatic = true;
    Frames(30);
    EXPECT_GT(spinning->transform().position().y, 0.05f);
    EXPECT_GT(still->transform().position().y, 0.05f);
    EXPECT_NEAR(still->transform().eulerAngles().y, 0.0f, 1e-3f);
    EXPECT_GT(spinning->transform().eulerAngles().y, 10.0f);
}
