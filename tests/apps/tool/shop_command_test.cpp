/*
 * Runs the tool's "shop check" on the real catalogue, on a small broken one written by the test,
 * and on bad arguments. Three exit codes are told apart: 0 for no problems, 1 for problems in the
 * data, 2 for wrong usage. The fixture only prepares an empty assets folder, so a test that needs
 * a catalogue there writes its own before the run.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "run_tool.h"

namespace fs = std::filesystem;
using tool::testing::RunTool;
using tool::testing::ToolResult;

namespace {
class ShopCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("cd-shop-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "assets");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};
}  // namespace

TEST_F(ShopCheckTest, TheShippedCataloguePasses) {
    // An absolute path names the same folder whatever directory the tool runs in.
    ToolResult r = RunTool({"shop", "check", fs::absolute("assets").string()}, dir);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    // The leading space stops a count such as "10 problems" from matching.
    EXPECT_NE(r.out.find(" 0 problems"), std::string::npos) << r.out;
}

TEST_F(ShopCheckTest, ABrokenCatalogueNamesTheFileAndTheItem) {
    // Five faults are planted: a repeated name, two unknown models, an unknown wear, and a
    // category without a default item.
    std::ofstream(dir / "assets" / "shop.json") << R"({"categories": [
      {"categoryName": "Hats", "wear": "hat", "pages": [{"price": [10], "items": [
        {"name": "No Hat", "model": "none", "selectedByDefault": true},
        {"name": "Sombrero", "model": "sombrero", "colors": ["#FF0000"]},
        {"name": "No Hat", "model": "none"}]}]},
      {"categoryName": "Capes", "wear": "cape", "pages": [{"price": [10], "items": [
        {"name": "Red Cape", "selectedByDefault": true}]}]},
      {"categoryName": "Shoes", "wear": "shoes", "pages": [{"price": [10], "items": [
        {"name": "Plain Kicks"}]}]},
      {"categoryName": "Outfits", "wear": "outfit", "pages": [{"price": [10], "items": [
        {"name": "Plain", "selectedByDefault": true, "colors": ["#FFFFFF", "#000000"]},
        {"name": "Blocky", "model": "voxels", "colors": ["#FFFFFF", "#000000"]}]}]}]})";
    ToolResult r = RunTool({"shop", "check", (dir / "assets").string()}, dir);
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    // Indexes count from 0, so items/2 is the second "No Hat"; the first one is not the entry
    // blamed.
    EXPECT_NE(r.out.find("shop.json/categories/0/pages/0/items/2: item 'No Hat': another item"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("item 'Sombrero' of 'Hats': no hat model named 'sombrero'"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("item 'Red Cape' of 'Capes': no wear named 'cape'"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("shop.json/categories/2: category 'Shoes' has no item with"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("item 'Blocky' of 'Outfits': no outfit model named 'voxels'"),
              std::string::npos)
        << r.out;
    // The exact total also catches extra reports, such as one fault being counted twice.
    EXPECT_NE(r.out.find(" 5 problems"), std::string::npos) << r.out;
}

TEST_F(ShopCheckTest, AMissingFolderIsAUsageError) {
    ToolResult r = RunTool({"shop", "check", (dir / "nowhere").string()}, dir);
    EXPECT_EQ(r.exitCode, 2);
    // An unknown subcommand gives the same code as a missing folder.
    r = RunTool({"shop", "sell"}, dir);
    EXPECT_EQ(r.exitCode, 2);
}
