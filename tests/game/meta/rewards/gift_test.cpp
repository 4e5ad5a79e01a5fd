/*
 * Opens the money gift and the exposed gift in the loaded game scene and checks what they pay,
 * what they leave out and how they close. The tests call LoadGame first, because the screens are
 * fetched from UIManager once the scene exists, then open a screen and usually end it with WatchAD
 * or Hide. Paying and closing take time, so Seconds runs between such an action and the checks,
 * which read the balance, the close callback or PlayerPrefs.
 */
#include <set>

#include "engine/prefs/player_prefs.h"
#include "game/meta/rewards/prize_tables.h"
#include "game/meta/rewards/ui_gift.h"
#include "game/meta/tools/tool_skin_store.h"
#include "game/meta/tools/ui_tools.h"
#include "game/ui/run_widgets/ui_perfect_button.h"
#include "tests/game/meta/rewards/rewards_fixture.h"

namespace {
using engine::PlayerPrefs;

class GiftTest : public RewardsTest {
  protected:
    void SetUp() override {
        RewardsTest::SetUp();
        // Stored before the test body calls LoadGame, so the scene loads with this stage already
        // set.
        PlayerPrefs::SetInt("Stage", 6);  // every tool is open
    }
};

TEST_F(GiftTest, AMoneyGiftPaysWhatItShowsAfterItsVideo) {
    LoadGame();
    UIGift* gift = UIManager::GetModule<UIGift>();
    ASSERT_TRUE(gift->Open());
    const PrizeTables::Gift& table = PrizeTables::Shared().gift;
    EXPECT_GE(gift->moneysCount, table.moneyMin);
    EXPECT_LE(gift->moneysCount, table.moneyMax);
    std::string shown = "+";
    shown.append(std::to_string(gift->moneysCount));
    EXPECT_EQ(gift->rubiesText->text(), shown);
    const int before = Money();
    int closed = 0;
    gift->onGiftClose = [&closed] { ++closed; };
    gift->WatchAD();
    // Waits just past the pay delay to read the balance; the longer wait below is for the close.
    Seconds(gift->showDelay + 0.2f);
    EXPECT_EQ(Money(), before + gift->moneysCount);
    Seconds(4.0f);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Shown<UIGift>());
}

// The box, and the tool skin above an exposed gift, grow in while they turn.
TEST_F(GiftTest, TheBoxAndThePreviewGrowToFullSizeAsTheyTurn) {
    LoadGame();
    // The cast gives both list entries one type, which the braced range needs.
    for (UIGift* gift : {UIManager::GetModule<UIGift>(),
                         static_cast<UIGift*>(UIManager::GetModule<UIExposedGift>())}) {
        ASSERT_TRUE(gift->Open());
        const engine::Quaternion start = gift->gift->localRotation();
        Seconds(1.0f);
        EXPECT_FLOAT_EQ(gift->gift->localScale().x, 1.0f) << gift->GetScreenName();
        EXPECT_NE(gift->gift->localRotation(), start) << gift->GetScreenName();
        if (gift->temporalTreasurePreview) {
            EXPECT_FLOAT_EQ(gift->temporalTreasurePreview->transform().localScale().x, 1.0f);
        }
        gift->Hide();
        Seconds(0.7f);
    }
}

TEST_F(GiftTest, DecliningOrAFailedVideoClosesWithNothing) {
    LoadGame();
    UIGift* gift = UIManager::GetModule<UIGift>();
    const int before = Money();
    gift->Open();
    // Comes after LoadGame because the manager is created in the active scene; without one the
    // video would be granted and the gift paid.
    VideosFail();
    gift->WatchAD();
    Seconds(1.0f);
    EXPECT_FALSE(Shown<UIGift>());
    EXPECT_EQ(Money(), before);
}

TEST_F(GiftTest, AnExposedGiftNeverHoldsTheExcludedSkinsAndUnlocksItsOwn) {
    LoadGame();
    auto* exposed = UIManager::GetModule<UIExposedGift>();
    const auto& excluded = PrizeTables::Shared().gift.excludedToolSkins;
    std::set<std::string> seen;
    // The pick is random, so one opening could miss an excluded skin by luck; thirty make that
    // unlikely.
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(exposed->Open());
        ASSERT_NE(exposed->bestTreasure, nullptr);
        seen.insert(exposed->bestTreasure->skinName);
        exposed->Hide();
        Seconds(0.7f);
    }
    for (const std::string& name : excluded)
        EXPECT_EQ(seen.count(name), 0u) << name;
    ASSERT_TRUE(exposed->Open());
    UISkinInfo* skin = exposed->bestTreasure;
    EXPECT_NE(exposed->temporalTreasurePreview, nullptr)
        << "the tool in that skin turns above the box";
    exposed->WatchAD();
    Seconds(exposed->showDelay + 0.5f);
    EXPECT_TRUE(skin->unlocked);
    EXPECT_NE(PlayerPrefs::GetString(ToolSkinStore::kUnlockedKey).find(skin->skinName),
              std::string::npos);
}

TEST_F(GiftTest, WithOnlyExcludedSkinsLeftNoExposedGiftIsOffered) {
    LoadGame();
    UITools* tools = UIManager::GetModule<UITools>();
    const auto& excluded = PrizeTables::Shared().gift.excludedToolSkins;
    for (auto& tool : tools->allTools)
        for (auto& skin : tool->toolUpgrades)
            if (std::find(excluded.begin(), excluded.end(), skin->skinName) == excluded.end())
                skin->unlocked = true;
    // Shows that the refusal below comes from the exclusion list and not from a lack of locked
    // skins.
    ASSERT_NE(tools->GetRandomSkin(), nullptr) << "excluded skins are still locked";
    auto* exposed = UIManager::GetModule<UIExposedGift>();
    int closed = 0;
    // Set before Open, since a refused Open calls it before returning.
    exposed->onGiftClose = [&closed] { ++closed; };
    EXPECT_FALSE(exposed->Open());
    EXPECT_EQ(closed, 1) << "closed at once";
    EXPECT_FALSE(Shown<UIExposedGift>());
}

}  // namespace
