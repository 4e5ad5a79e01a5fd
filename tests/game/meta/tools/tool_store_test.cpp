/*
 * Checks how tool skins are read from a JSON catalogue and kept in PlayerPrefs as three
 * comma-separated texts: unlocked skins, chosen skins and tools with something new. ToolSkinState
 * holds one entry per tool, in catalogue order, and skin numbers count within that tool.
 * ToolSkinStore turns this state into the texts and back, so both directions need the same
 * catalogue. The tests run on a small catalogue of two tools, apart from those that read a
 * catalogue file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/prefs/player_prefs.h"
#include "game/meta/tools/tool_catalog.h"
#include "game/meta/tools/tool_skin_store.h"
#include "tests/game/core/game_fixture.h"
#include "tests/game/meta/tools/tool_defs.h"

namespace {
using engine::PlayerPrefs;

class ToolStoreTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The stored texts give a skin without its tool, so apart from Classic each skin name here
        // belongs to one tool only.
        catalog.tools = {MakeTool("Scale", {"Classic", "Piggy", "Panda", "Froggy"}),
                         MakeTool("Ring", {"Classic", "Golden", "Lava"})};
    }
    ToolCatalog catalog;
};

TEST_F(ToolStoreTest, TheShippedCatalogueLoadsCleanWithTheNamedSkins) {
    std::vector<std::string> problems;
    ToolCatalog shipped = ToolCatalog::Read(ToolCatalog::kAsset, problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    ASSERT_GE(shipped.tools.size(), 4u);
    for (const char* name : {"Classic", "Piggy", "Panda", "Froggy"})
        EXPECT_TRUE(shipped.HasSkin(name)) << name;
    // Skin 0 is what a tool wears when nothing is stored, so the default has to come first in each
    // tool.
    for (const ToolDef& tool : shipped.tools)
        EXPECT_EQ(tool.skins.front().name, ToolCatalog::kDefaultSkin) << tool.name;
}

TEST_F(ToolStoreTest, ABrokenCatalogueNamesEachFault) {
    const auto dir = std::filesystem::temp_directory_path() / "cd-tools-broken";
    std::filesystem::create_directories(dir);
    // The stream is a temporary that closes at the end of this statement, so the file is fully
    // written before Read opens it.
    std::ofstream(dir / "tools.json") << R"({"tools": [
        {"name": "A", "skins": []},
        {"name": "B", "alsoUnlocks": ["Nope"], "skins": [{"name": "X", "primary": "red"}, {"name": "X"}]},
        {"name": "B", "skins": [{"name": ""}]}]})";
    engine::Resources::SetAssetsRoot(dir);
    std::vector<std::string> problems;
    ToolCatalog::Read("tools.json", problems);
    // Looks for a fragment in any message, so the order of the problems and the rest of their
    // wording are free to change.
    auto has = [&](const char* what) {
        for (auto& p : problems)
            if (p.find(what) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("/tools/0/skins: a tool needs at least one skin"));
    EXPECT_TRUE(has("/tools/1/alsoUnlocks/0: no tool named 'Nope'"));
    EXPECT_TRUE(has("/tools/1/skins/0/primary: expected a colour"));
    EXPECT_TRUE(has("'X' is given twice"));
    EXPECT_TRUE(has("the tool 'B' is given twice"));
    EXPECT_TRUE(has("/tools/2/skins/0/name: a skin needs a name"));
    std::filesystem::remove_all(dir);
}

TEST_F(ToolStoreTest, TheThreeTextsRoundTrip) {
    ToolSkinState state = ToolSkinState::Fresh(catalog);
    state.unlocked[0][2] = state.unlocked[1][1] = state.unlocked[1][2] = true;
    // Tool 0 wears skin 2, Panda; tool 1 wears its default, which is not written, so the selected
    // text is just "Panda".
    state.chosen = {2, 0};
    state.newSkins = {false, true};
    EXPECT_EQ(ToolSkinStore::EncodeUnlocked(catalog, state), "Panda,Golden,Lava");
    EXPECT_EQ(ToolSkinStore::EncodeSelected(catalog, state), "Panda");
    // This text ends in a comma, unlike the other two.
    EXPECT_EQ(ToolSkinStore::EncodeNew(catalog, state), "Ring,");
    ToolSkinStore::Store(catalog, state);
    ToolSkinState back = ToolSkinStore::Load(catalog);
    EXPECT_EQ(back.unlocked, state.unlocked);
    EXPECT_EQ(back.chosen, state.chosen);
    EXPECT_EQ(back.newSkins, state.newSkins);
}

TEST_F(ToolStoreTest, AFreshInstallOwnsOnlyTheDefaultsAndStoresNothing) {
    ToolSkinState state = ToolSkinStore::Load(catalog);
    EXPECT_EQ(state.chosen, (std::vector<int>{0, 0}));
    EXPECT_EQ(ToolSkinStore::EncodeUnlocked(catalog, state), "");
    EXPECT_EQ(ToolSkinStore::EncodeSelected(catalog, state), "");
    EXPECT_EQ(ToolSkinStore::EncodeNew(catalog, state), "");
    // The default skin is never stored, even when it is the only other one.
    state.unlocked[0][1] = true;
    EXPECT_EQ(ToolSkinStore::EncodeUnlocked(catalog, state), "Piggy");
}

TEST_F(ToolStoreTest, GarbageIsSkippedEntryByEntryGrantingNothing) {
    engine::LogCapture log;
    // Only Piggy and Lava match a skin; the empty, blank, unreadable and unknown entries between
    // them must not stop the reading.
    PlayerPrefs::SetString(ToolSkinStore::kUnlockedKey, ",,Piggy,\xff\xfe,Nobody,  ,Lava");
    // A chosen skin that was never unlocked is not worn.
    PlayerPrefs::SetString(ToolSkinStore::kSelectedKey, "Froggy,Lava,1e9");
    PlayerPrefs::SetString(ToolSkinStore::kNewKey, "Ring,,Scale,Ghost");
    ToolSkinState state = ToolSkinStore::Load(catalog);
    EXPECT_EQ(state.unlocked[0], (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(state.unlocked[1], (std::vector<bool>{true, false, true}));
    // Froggy is locked, so Scale falls back to skin 0, while Lava was unlocked above and gives
    // Ring its skin 2.
    EXPECT_EQ(state.chosen, (std::vector<int>{0, 2}));
    EXPECT_EQ(state.newSkins, (std::vector<bool>{true, true}));
    // One warning covers the damage in all the texts, which is why the two fragments below are
    // both found with a count of 1.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("SelectedSkins: Froggy"));
    EXPECT_TRUE(log.Contains("NewSkinAvailable: Ghost"));
    // The same damage read again by the next scene is not told again.
    ToolSkinStore::Load(catalog);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

}  // namespace
