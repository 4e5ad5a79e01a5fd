/*
 * Drives the tools screen inside the shipped game scene, from the level locks on its tiles to the
 * skin the finish wears. LoadGame stores the level, loads the scene and finds the screen, so a
 * test that needs stored skins must write them before calling it. Tests then click tiles and skin
 * handlers or call the screen directly, and let frames or seconds pass where a fade has to run.
 * The expected names, levels and skin order come from the shipped catalogue, except in the paging
 * test, which gives the screen a catalogue of its own.
 */
#include <algorithm>
#include <set>

#include "content/content.h"
#include "engine/core/scene.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/renderer.h"
#include "game/core/stage.h"
#include "game/core/user.h"
#include "game/meta/tools/tool_gear.h"
#include "game/meta/tools/tool_skin_store.h"
#include "game/meta/tools/ui_tools.h"
#include "tests/game/meta/tools/tool_defs.h"
#include "tests/game/ui/ui_fixture.h"

namespace {
using engine::PlayerPrefs;
using HC::Core::User;

// The shipped game scene, its tools screen opened on level `stage`.
class ToolsScreenTest : public UITestBase {
  protected:
    void LoadGame(int stage = 1) {
        // Written before the scene loads, since the screen is already initialized for this level
        // when the checks below run.
        PlayerPrefs::SetInt("Stage", stage);
        User::gameLoaded = false;
        Content::Register();
        engine::SceneManager::LoadSceneImmediate("Game");
        Frames(2);
        tools = UIManager::GetModule<UITools>();
        ASSERT_NE(tools, nullptr);
        ASSERT_TRUE(tools->initialized());
    }
    // Gives null for a name without a tile; the tests use the result directly, so they pass only
    // names that are in the catalogue.
    UIToolHandler* TileOf(const std::string& name) {
        for (UIToolHandler* tile : tools->toolsHandlers)
            if (tile->toolInfo->name == name) return tile;
        return nullptr;
    }
    UITools* tools = nullptr;
};

TEST_F(ToolsScreenTest, ToolsOpenAtTheirLevelAndLockedOnesTellIt) {
    LoadGame(2);
    EXPECT_TRUE(tools->GetTool("Scale")->unlocked);
    EXPECT_TRUE(tools->GetTool("Boxing Ring")->unlocked);
    UIToolObject* ball = tools->GetTool("Bowling Ball");
    EXPECT_FALSE(ball->unlocked);
    UIToolHandler* tile = TileOf("Bowling Ball");
    EXPECT_TRUE(tile->procedureLocked->gameObject()->activeSelf());
    EXPECT_EQ(tile->unlockDayText->text(), "Unlocks at level 3");
    tools->Show();
    Seconds(0.5f);
    // Two taps within 1.25 s show the level once; the skin page stays shut.
    tile->Click();
    Seconds(0.3f);
    EXPECT_GT(tile->unlockDayGroup->alpha(), 0.5f);
    // The time of the first showing. If the second tap restarted the message, this stamp would
    // change.
    const float shownAt = tile->showDayTimestamp;
    tile->Click();
    EXPECT_EQ(tile->showDayTimestamp, shownAt);
    EXPECT_FALSE(tools->choseSkinGroup->gameObject()->activeSelf());
    // By now about 1.9 seconds have passed since the first tap, enough for the message to fade out
    // again.
    Seconds(1.6f);
    EXPECT_LT(tile->unlockDayGroup->alpha(), 0.05f);
}

TEST_F(ToolsScreenTest, ChoosingASkinOnItsPageIsStoredWhenTheScreenCloses) {
    PlayerPrefs::SetString(ToolSkinStore::kUnlockedKey, "Piggy");
    LoadGame(1);
    tools->Show();
    Seconds(0.5f);
    TileOf("Scale")->Click();
    Seconds(0.5f);
    ASSERT_TRUE(tools->choseSkinGroup->gameObject()->activeSelf());
    EXPECT_EQ(tools->toolNameText->text(), "Scale");
    ASSERT_EQ(tools->toolSkinHandlers.size(), 4u);
    // A locked skin cannot be chosen; an unlocked one can.
    tools->toolSkinHandlers[2]->Click();
    EXPECT_EQ(tools->GetTool("Scale")->currentTool, 0);
    tools->toolSkinHandlers[1]->Click();
    EXPECT_EQ(tools->GetTool("Scale")->currentTool, 1);
    EXPECT_TRUE(tools->toolSkinHandlers[1]->selectIcon->gameObject()->activeSelf());
    EXPECT_FALSE(tools->toolSkinHandlers[0]->selectIcon->gameObject()->activeSelf());
    // Until the screen closes the choice lives in memory only; the same key is read again after
    // Hide.
    EXPECT_EQ(PlayerPrefs::GetString(ToolSkinStore::kSelectedKey), "");
    tools->BackToTools();
    Seconds(0.6f);
    EXPECT_FALSE(tools->choseSkinGroup->gameObject()->activeSelf());
    tools->Hide();
    Seconds(0.6f);
    EXPECT_EQ(PlayerPrefs::GetString(ToolSkinStore::kSelectedKey), "Piggy");
    EXPECT_FALSE(tools->gameObject()->activeSelf());
}

TEST_F(ToolsScreenTest, TheFinishWearsTheChosenSkin) {
    PlayerPrefs::SetString(ToolSkinStore::kUnlockedKey, "Piggy,Candy");
    PlayerPrefs::SetString(ToolSkinStore::kSelectedKey, "Piggy,Candy");
    LoadGame(1);
    Frames(2);
    // Pairs of tool and skin, so the order in which the scene returns its gear does not matter.
    std::set<std::string> worn;
    ToolGear* scale = nullptr;
    for (ToolGear* gear : engine::SceneManager::GetActiveScene()->FindObjectsOfType<ToolGear>()) {
        worn.insert(gear->toolName + "=" + gear->dressedIn);
        if (gear->toolName == "Scale") scale = gear;
    }
    EXPECT_TRUE(worn.count("Scale=Piggy"));
    EXPECT_TRUE(worn.count("Finish Line=Candy"));
    ASSERT_NE(scale, nullptr);
    // Piggy is taken by its place, right after the default, so this index depends on the order in
    // the shipped catalogue.
    const ToolSkinDef& piggy = ToolCatalog::Shared().Find("Scale")->skins[1];
    int pink = 0;
    // Counts the tinted parts whose material has the colour Piggy gives to their role; each match
    // adds one.
    for (ToolTint* tint : scale->GetComponentsInChildren<ToolTint>())
        pink += tint->GetComponent<engine::Renderer>()->material()->color() ==
                ToolGear::RoleColor(piggy, tint->role);
    EXPECT_GE(pink, 3);
    ToolOrnamentAnchor* anchor = scale->GetComponentInChildren<ToolOrnamentAnchor>();
    ASSERT_NE(anchor, nullptr);
    // Exactly one child: the ornament is there and has not been added twice.
    ASSERT_EQ(anchor->transform()->childCount(), 1);
    EXPECT_EQ(anchor->transform()->GetChild(0)->gameObject()->name(), ToolGear::kOrnamentName);
    // Going back to the first skin on the screen redresses the finish at once.
    tools->GetTool("Scale")->SelectTool(0);
    tools->SaveData();
    EXPECT_EQ(scale->dressedIn, "Classic");
}

TEST_F(ToolsScreenTest, TilesFillNineThenTenPerPageAndChainsOpenTogether) {
    LoadGame(1);
    ToolCatalog many;
    for (int i = 1; i <= 20; ++i) {
        // Appended, not concatenated: GCC 12 misreads the concatenation as overlapping copies.
        std::string number = std::to_string(i);
        // Opening at level 99 keeps all twenty locked when the screen is set up for level 1, so
        // the tools found open later were opened by UnlockTool.
        many.tools.push_back(MakeTool(std::string("Tool ").append(number),
                                      {"Classic", std::string("S").append(number)}, 99));
    }
    many.tools[0].name = "Shave Kit";
    many.tools[0].alsoUnlocks = {"Tool 2", "Tool 3", "Tool 4"};
    many.tools[1].alsoUnlocks = {"Shave Kit"};  // a loop stops
    // The screen was already filled from the shipped catalogue; exactly 20 tiles afterwards shows
    // that the old ones were replaced, not added to.
    tools->Initialize(many, 1);
    ASSERT_EQ(tools->toolsHandlers.size(), 20u);
    // The page is found by the tile's parent; a parent outside `pages` would give pages.size() and
    // fail the check.
    auto pageOf = [&](int i) {
        engine::Transform* parent = tools->toolsHandlers[i]->transform()->parent();
        return std::find(tools->pages.begin(), tools->pages.end(), parent) - tools->pages.begin();
    };
    EXPECT_EQ(pageOf(0), 0);
    EXPECT_EQ(pageOf(8), 0);
    EXPECT_EQ(pageOf(9), 1);
    EXPECT_EQ(pageOf(18), 1);
    // Nine tiles fill places 0 to 8 and ten more fill 9 to 18, so the twentieth starts a third
    // page.
    EXPECT_EQ(pageOf(19), 2);
    tools->UnlockTool("Shave Kit");
    int open = 0;
    for (auto& tool : tools->allTools)
        open += tool->unlocked;
    // Shave Kit and the three tools it names. Tool 2 points back to Shave Kit, which is already
    // open and adds nothing.
    EXPECT_EQ(open, 4);
}

TEST_F(ToolsScreenTest, RandomSkinsComeFromOpenToolsOutsideTheBans) {
    LoadGame(1);  // Finish Line and Scale are open
    const std::vector<std::string> animals = {"Piggy", "Panda", "Froggy"};
    std::set<std::string> drawn;
    // The draw is random, so it is repeated often enough for each of the three skins to turn up in
    // practice.
    for (int i = 0; i < 200; ++i) {
        UISkinInfo* skin = tools->GetRandomSkin(&animals);
        ASSERT_NE(skin, nullptr);
        // The bans cover all of Scale's skins but its default, which leaves Finish Line as the
        // only source.
        EXPECT_EQ(skin->toolName, "Finish Line");
        drawn.insert(skin->skinName);
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"Candy", "Neon", "Royal"}));
    for (const char* name : {"Candy", "Neon", "Royal"})
        tools->UnlockSkin(std::string(name), false);
    // With the last three candidates unlocked the pool is empty and the result is null; without
    // the bans Scale's locked animals are still there to draw.
    EXPECT_EQ(tools->GetRandomSkin(&animals), nullptr);
    EXPECT_NE(tools->GetRandomSkin(), nullptr);
    // Counts the three skins just unlocked and not the defaults that each tool owns from the
    // start.
    EXPECT_EQ(tools->WonSkins(), 3);
}

}  // namespace
