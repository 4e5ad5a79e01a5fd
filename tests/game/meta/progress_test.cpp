// The progression displays: the rank bar's fill and roll-over, the skin
// progress steps, the leagues' arithmetic and markers, the level points.

#include "engine/prefs/player_prefs.h"
#include "engine/ui/slider.h"
#include "game/meta/progress/player_rank.h"
#include "game/meta/progress/ui_leagues_progress.h"
#include "game/meta/progress/ui_progress.h"
#include "game/meta/progress/ui_skin_progress.h"
#include "game/meta/progress/ui_xp.h"
#include "tests/game/ui/ui_fixture.h"

namespace {

// Screens get their widgets wired by hand here. Each widget is a child of the screen with its own
// RectTransform, and belongs to the scene, not to the test.
engine::Slider* AddSlider(engine::Component& parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name, parent.transform());
    go->AddComponent<engine::RectTransform>();
    return go->AddComponent<engine::Slider>();
}
engine::Text* AddText(engine::Component& parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name, parent.transform());
    go->AddComponent<engine::RectTransform>();
    return go->AddComponent<engine::Text>();
}
// The image sits inside a frame object of its own, because the leagues screen shows or hides the
// frame while it works on the point within. FramesShown depends on this nesting.
engine::Image* AddPoint(engine::Component& parent, int i) {
    engine::GameObject* frame =
        engine::GameObject::Create("Frame " + std::to_string(i), parent.transform());
    frame->AddComponent<engine::RectTransform>();
    engine::GameObject* go = engine::GameObject::Create("Point", &frame->transform());
    go->AddComponent<engine::RectTransform>();
    return go->AddComponent<engine::Image>();
}

// The need is 500 + 300 * rank up to 5000: rank 14 gives 4700, rank 15 exactly 5000, and rank 20
// stays at 5000 instead of 6500.
TEST(RankRules, TheXPARankNeedsGrowsToACap) {
    const std::pair<int, int> cases[] = {{0, 500},   {1, 800},   {2, 1100},
                                         {14, 4700}, {15, 5000}, {20, 5000}};
    for (auto [rank, needed] : cases)
        EXPECT_EQ(UIXP::XPNeeded(rank), needed) << rank;
    int rank = 1;
    float xp = 700;
    // From 700 of 800, the first 100 finish rank 1, the next 1100 finish rank 2, and 250 stay as
    // xp at rank 3. Both arguments are changed in place.
    PlayerRank::Add(rank, xp, 100 + 1100 + 250);
    EXPECT_EQ(rank, 3) << "two ranks in one win";
    EXPECT_FLOAT_EQ(xp, 250);
    PlayerRank::Add(rank, xp, -40);
    EXPECT_FLOAT_EQ(xp, 250) << "nothing is taken away";
}

class ProgressTest : public UITestBase {
  protected:
    // Makes a bare screen of type T under the UI root. The scene owns it, and its widget fields
    // are unset until the test fills them in.
    template <typename T>
    T* Build(const char* name) {
        T* made = nullptr;
        Load([&](engine::Scene&, UIManager& ui) {
            engine::RectTransform* rt = Child(ui, name);
            made = rt->gameObject()->AddComponent<T>();
        });
        return made;
    }
};

TEST_F(ProgressTest, TheRankBarFillsInAboutASecondAndRollsOver) {
    UIXP* xp = Build<UIXP>("Rank");
    xp->slider = AddSlider(*xp, "Bar");
    xp->currentLevelText = AddText(*xp, "Current");
    xp->nextLevelText = AddText(*xp, "Next");
    xp->rankXPText = AddText(*xp, "XP");
    xp->Initialize(120, 0);
    EXPECT_EQ(xp->currentLevelText->text(), "0");
    EXPECT_EQ(xp->nextLevelText->text(), "1");
    EXPECT_EQ(xp->rankXPText->text(), "120/500");

    std::vector<std::pair<int, float>> ends;
    // Despite its name the event marks the end of a fill: it comes once with the rank and xp
    // reached, and also when nothing was added.
    xp->onLevelUP += [&](int rank, float value) { ends.emplace_back(rank, value); };
    xp->Initialize(100, 0);
    // 100 + 450 = 550 passes the 500 of rank 0. The 400 up to the top take between 1.0 and 1.15 s,
    // then the bar starts again with a maximum of 800.
    xp->SetXP(450, 0);
    Seconds(1.0f);
    EXPECT_EQ(xp->currentRank, 0) << "not full yet";
    Seconds(0.15f);
    EXPECT_EQ(xp->currentRank, 1);
    EXPECT_FLOAT_EQ(xp->slider->maxValue(), 800);
    Seconds(0.3f);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].first, 1);
    // The part over the top in the crossing frame is dropped; the last frame may overshoot.
    EXPECT_GT(ends[0].second, 40.0f);
    EXPECT_LT(ends[0].second, 50.5f);
    EXPECT_EQ(xp->nextLevelText->text(), "2");

    xp->SetXP(0, 0.2f);
    Seconds(0.25f);
    EXPECT_EQ(ends.size(), 2u) << "nothing to add ends at once";
}

TEST_F(ProgressTest, SkinProgressStepsToTheSkinAndReportsItOnce) {
    UISkinProgress* screen = Build<UISkinProgress>("Skin Progress");
    engine::GameObject* fillObject = engine::GameObject::Create("Fill", screen->transform());
    fillObject->AddComponent<engine::RectTransform>();
    screen->itemFill = fillObject->AddComponent<engine::Image>();
    screen->itemSliderFill = AddSlider(*screen, "Bar");
    screen->itemProgress = AddText(*screen, "Percent");
    int completed = 0;
    screen->onProgressComplete += [&](HC::Core::ISkin*) { ++completed; };

    // Without a start and a step the screen begins at 0 and uses steps of 0.2. progressValue is
    // the step, not the progress, so it reads 0.2 beside a text of 0%.
    screen->InitializeProgress(std::nullopt, std::nullopt, nullptr, 1);
    EXPECT_EQ(screen->itemProgress->text(), "0%");
    EXPECT_FLOAT_EQ(screen->progressValue, 0.2f);
    for (int step = 1; step <= 5; ++step) {
        screen->ProgressNext(0.3f, false);
        Seconds(0.4f);
        // Five steps of 0.2 reach the top. The fill image and the bar are two animations ending at
        // the same point, and only one completion may come out of them.
        EXPECT_EQ(completed, step == 5 ? 1 : 0) << "step " << step << ", fill and bar both ran";
        if (step == 2) {
            EXPECT_EQ(screen->itemProgress->text(), "40%");
        }
    }
    EXPECT_EQ(screen->itemProgress->text(), "100%");
    EXPECT_NEAR(engine::PlayerPrefs::GetFloat(UISkinProgress::kKey), 1.0f, 1e-5f);

    screen->InitializeProgress(0.5f, 0.25f, nullptr, 1);
    EXPECT_EQ(screen->itemProgress->text(), "50%");
    // The second step comes before the first has finished. Together they go 0.5 + 0.25 + 0.25 = 1,
    // and the total count rises from 1 to 2 only.
    screen->ProgressNext(0.1f, false);
    screen->ProgressNext(0.1f, false);
    Seconds(0.3f);
    EXPECT_EQ(completed, 2) << "two quick steps fill it once";
}

// Leagues of 5, 10 and 15 levels make a round of 30. There are 15 points, as many as the largest
// league needs; smaller leagues hide the surplus frames.
class LeaguesTest : public ProgressTest {
  protected:
    void SetUp() override {
        ProgressTest::SetUp();
        screen = Build<UILeaguesProgress>("Leagues");
        screen->stagesInLeague = {5, 10, 15};
        for (int i = 0; i < 15; ++i)
            screen->levelsPointsFill.push_back(AddPoint(*screen, i));
        for (int i = 0; i < 3; ++i)
            screen->keysDone.push_back(AddPoint(*screen, 100 + i));
        screen->levelText = AddText(*screen, "Title");
        for (int i = 0; i < 3; ++i)
            screen->stageSkins.push_back(std::make_shared<engine::Texture>(4, 4));
        screen->currentSkin = AddPoint(*screen, 200);
        screen->nextSkin = AddPoint(*screen, 201);
    }
    // Counts the frames around the points, not the points themselves, as hiding is done on the
    // parent object.
    int FramesShown() const {
        int n = 0;
        for (engine::Image* p : screen->levelsPointsFill)
            n += p->transform()->parent()->gameObject()->activeSelf();
        return n;
    }
    // A key that is not earned has scale 0, an earned one scale 1.
    float KeyScale(int k) const { return screen->keysDone[k]->transform()->localScale().x; }
    UILeaguesProgress* screen = nullptr;
};

TEST_F(LeaguesTest, TheLeagueOfALevelIsWorkedOutFromItsNumber) {
    struct Case {
        int level, league, position, frames, first, loops;
    };
    // Levels count from 0, positions from 1. Level 29 is 29 - 15 = 14 into league 2, so position
    // 15. Level 35 is past the first 30: round 1, league 0 again, but now with 15 frames from
    // level 30 on, which is how position 6 can exist there.
    const Case cases[] = {
        {0, 0, 1, 5, 0, 0}, {5, 1, 1, 10, 5, 0}, {29, 2, 15, 15, 15, 0}, {35, 0, 6, 15, 30, 1}};
    for (const Case& c : cases) {
        screen->InitializeUI(c.level);
        EXPECT_EQ(screen->league, c.league) << c.level;
        EXPECT_EQ(screen->level, c.position) << c.level;
        EXPECT_EQ(screen->loops, c.loops) << c.level;
        EXPECT_EQ(FramesShown(), c.frames) << c.level;
        ASSERT_EQ(screen->LevelNumbersInCurrentLeague().size(), static_cast<size_t>(c.frames));
        EXPECT_EQ(screen->LevelNumbersInCurrentLeague().front(), c.first) << c.level;
        EXPECT_EQ(screen->levelText->text(), "LEVEL " + std::to_string(c.level + 1));
        EXPECT_EQ(screen->currentSkin->sprite(), screen->stageSkins[c.league]);
    }
    EXPECT_EQ(KeyScale(0), 1.0f) << "level 36 is the 6th of its league: the first key shows";
    EXPECT_EQ(screen->GetLevelInLeague(29), 15);
    screen->InitializeUI(35);
    EXPECT_EQ(screen->league, 0) << "the same emblem again";
}

TEST_F(LeaguesTest, WinningTheFifthOrFourteenthLevelPopsAKey) {
    // Index 4 is position 5. The key is still hidden on entry and pops only when ProgressTo plays
    // the win.
    screen->InitializeUI(4);  // level 5, the last of league 0
    EXPECT_EQ(KeyScale(0), 0.0f);
    screen->ProgressTo();
    Seconds(1.0f);
    EXPECT_NEAR(KeyScale(0), 1.0f, 1e-3f);
    // 28 - 15 = 13, so position 14 of the last league, whose win brings the third key.
    screen->InitializeUI(28);  // the 14th level of league 2
    EXPECT_EQ(KeyScale(2), 0.0f);
    screen->ProgressTo();
    Seconds(1.0f);
    EXPECT_NEAR(KeyScale(2), 1.0f, 1e-3f);
    // The marker has moved on to index 14, the fifteenth point, which is the next level to play.
    EXPECT_EQ(screen->currentLevelImage, screen->levelsPointsFill[14]);
}

TEST(LeagueArithmetic, LeaguesWithoutLevelsCountAsOneAndNeverHang) {
    // Zero and negative sizes are counted as one level, so each level completes a league: after 6
    // levels 6 are complete and the position is back at 1. An empty list must give a position too.
    auto place = UILeaguesProgress::PlaceOf({0, -3}, 6);
    EXPECT_EQ(place.completed, 6);
    EXPECT_EQ(place.position, 1);
    EXPECT_EQ(UILeaguesProgress::PlaceOf({}, 12).position, 1);
}

TEST_F(ProgressTest, LevelPointsCompleteAndTheBarSlides) {
    UIProgress* bar = Build<UIProgress>("Level Bar");
    for (int i = 0; i < 5; ++i)
        bar->points.push_back({AddPoint(*bar, i), nullptr});
    bar->progressSlider = AddSlider(*bar, "Bar");
    bar->progressText = AddText(*bar, "Percent");
    bar->Initialize(2, 5);
    // The current point counts as lit: with progress 2, points 0, 1 and 2 are on, while the bar
    // shows 2 / 5.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bar->points[i].progressPoint->alpha() > 0.5f, i <= 2) << i;
    EXPECT_FLOAT_EQ(bar->progressSlider->value(), 0.4f);
    EXPECT_EQ(bar->progressText->text(), "40%");
    bar->ProgressToNext(true);
    Seconds(0.45f);
    EXPECT_NEAR(bar->progressSlider->value(), 0.6f, 1e-3f);
    EXPECT_EQ(bar->progressText->text(), "60%");
    // From the last point, index 4, the next step gives 5 / 5. The bar may fill, but there is no
    // sixth point to light.
    bar->currentProgress = 4;
    bar->ProgressToNext(true);
    EXPECT_FLOAT_EQ(bar->CurrentProgress(), 1.0f) << "past the last point";
}

}  // namespace
