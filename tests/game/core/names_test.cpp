/*
 * Checks how name lists are split, loaded on first use and drawn from, and that the shipped lists
 * are fit for that. Each test gets a fresh component on its own object. Tests that need known
 * entries write small list files to a temporary folder and make it the assets root; the others
 * read the shipped assets set by the base fixture. Draws come in random order, so results are
 * sorted before they are compared.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "game/core/names.h"
#include "game_fixture.h"

using namespace HC::Core;
namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

class NamesTest : public GameFixture {
  protected:
    // The base goes first because it resets the runtime; an object created before that would not
    // outlive it.
    void SetUp() override {
        GameFixture::SetUp();
        names = engine::GameObject::Create("Names")->AddComponent<Names>();
    }
    // The folder is still empty when a test wrote no list, and then there is nothing to remove.
    void TearDown() override {
        if (!folder.empty()) fs::remove_all(folder);
        GameFixture::TearDown();
    }
    // Assets of this test only: one list file.
    void UseList(const std::string& file, const std::string& text) {
        // The first call creates the folder and switches the assets root to it, so shipped lists
        // are out of reach from then on. Later calls add files to the same folder. The test's name
        // is part of the path, which keeps tests apart.
        if (folder.empty()) {
            folder =
                fs::temp_directory_path() /
                ("names_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
            fs::create_directories(folder / "names");
            engine::Resources::SetAssetsRoot(folder);
        }
        // Binary mode keeps line feeds as written on every platform. The temporary stream closes
        // at the end of the statement, so the file is complete before anything loads it.
        std::ofstream(folder / "names" / file, std::ios::binary) << text;
    }
    // Takes the draw as a member pointer, so one helper serves every list.
    static Lines DrawAll(std::string (Names::*draw)(), Names& n, int count) {
        Lines drawn;
        for (int i = 0; i < count; ++i)
            drawn.push_back((n.*draw)());
        return drawn;
    }

    // Not owned: the component belongs to its game object and is gone after the runtime reset in
    // TearDown.
    Names* names = nullptr;
    fs::path folder;
};

TEST_F(NamesTest, SplitsAtLineFeedsKeepingEmptyEntries) {
    EXPECT_EQ(Names::SplitLines("Ann\nBea"), (Lines{"Ann", "Bea"}));
    EXPECT_EQ(Names::SplitLines("Ann\nBea\n"), (Lines{"Ann", "Bea", ""}));
    EXPECT_EQ(Names::SplitLines("Ann\n\nBea"), (Lines{"Ann", "", "Bea"}));
    // The number of entries is the number of line feeds plus one, so empty text still gives one
    // empty entry.
    EXPECT_EQ(Names::SplitLines(""), (Lines{""}));
    EXPECT_EQ(Names::SplitLines("Ann\r\nBea"), (Lines{"Ann\r", "Bea"})) << "only line feeds split";
}

TEST_F(NamesTest, DrawsEveryNameOnceThenEmpty) {
    UseList("male_names.txt", "Al\nBo\nCy\nDan\nEd");
    Lines drawn = DrawAll(&Names::GetMaleName, *names, 5);
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (Lines{"Al", "Bo", "Cy", "Dan", "Ed"}));
    EXPECT_EQ(names->GetMaleName(), "") << "an exhausted list gives an empty name";
    // The list must be loaded and empty, which differs from a list that was never loaded.
    EXPECT_TRUE(names->maleNames && names->maleNames->empty());
}

TEST_F(NamesTest, TrailingLineFeedGivesAnEmptyLastEntry) {
    UseList("last_names.txt", "Ames\nBirch\n");
    // Two names and the empty entry after the last line feed make three draws; the empty one sorts
    // first.
    Lines drawn = DrawAll(&Names::GetLastName, *names, 3);
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (Lines{"", "Ames", "Birch"}));
}

// Drawing a hobby does not use it up: one entry serves three draws.
TEST_F(NamesTest, HobbiesRepeatAndListsLoadOnFirstUse) {
    UseList("hobbies.txt", "Chess");
    EXPECT_FALSE(names->hobbiesStrings.has_value());
    EXPECT_EQ(DrawAll(&Names::GetHobby, *names, 3), (Lines{"Chess", "Chess", "Chess"}));
    EXPECT_FALSE(names->femaleNames.has_value()) << "other lists stay unloaded";
}

TEST_F(NamesTest, RemoveOversizeKeepsShortFemaleNamesOnceLoaded) {
    // The limit lies between 10 and 11: "TenLetters" has 10 characters and stays, while
    // "ElevenChars" and "Maximiliana" have 11 and go.
    UseList("female_names.txt", "Ann\nTenLetters\nElevenChars\nZoë\nMaximiliana");
    names->RemoveOversize();
    EXPECT_FALSE(names->femaleNames.has_value()) << "nothing loaded, nothing to trim";
    names->femaleNames = Names::SplitLines(*engine::Resources::LoadText("names/female_names.txt"));
    names->RemoveOversize();
    EXPECT_EQ(*names->femaleNames, (Lines{"Ann", "TenLetters", "Zoë"}));
}

TEST_F(NamesTest, MissingListWarnsAndDrawsEmpty) {
    // Written only to move the assets root to a folder that holds no female names.
    UseList("unused.txt", "");
    engine::LogCapture log;
    EXPECT_EQ(names->GetFemaleName(), "");
    EXPECT_TRUE(log.Contains("names/female_names.txt", engine::LogLevel::Warning));
}

TEST_F(NamesTest, CountriesPickAnAuthoredFlag) {
    EXPECT_EQ(names->GetCountries(), nullptr);
    // With a single flag the random pick has one possible result.
    auto flag = std::make_shared<engine::Sprite>();
    names->countries = {flag};
    EXPECT_EQ(names->GetCountries(), flag);
}

TEST_F(NamesTest, ShippedListsHoldDistinctNonEmptyEntries) {
    Names& shipped = *names;
    struct List {
        const std::string* asset;
        size_t minimum;
    };
    // These members hold asset paths, not entries; the loaded hobbies live in hobbiesStrings.
    for (const List& l : {List{&shipped.femaleNamesAsset, 24}, List{&shipped.maleNamesAsset, 24},
                          List{&shipped.lastNamesAsset, 24}, List{&shipped.hobbies, 24}}) {
        std::optional<std::string> text = engine::Resources::LoadText(*l.asset);
        ASSERT_TRUE(text) << *l.asset;
        Lines lines = Names::SplitLines(*text);
        EXPECT_GE(lines.size(), l.minimum) << *l.asset;
        // A set drops duplicates, so equal sizes prove that the entries are distinct.
        std::set<std::string> distinct(lines.begin(), lines.end());
        EXPECT_EQ(distinct.size(), lines.size()) << *l.asset;
        EXPECT_EQ(distinct.count(""), 0u) << *l.asset << " must not end with a line feed";
    }
}

}  // namespace
