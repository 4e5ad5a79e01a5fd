/*
 * Checks reading JSON through nodes that know their own path, where a missing or wrongly typed
 * value gives the caller's fallback, and writing one JSON line field by field.
 */
#include <gtest/gtest.h>

#include "engine/core/data.h"

using namespace engine;

TEST(DataNodeTest, ReadsValuesAndReportsPaths) {
    auto doc = DataNode::Parse(R"({"speed": 8.5, "levels": [{"range": [0, 10]}], "name": "a\"b"})");
    ASSERT_TRUE(doc);
    EXPECT_FLOAT_EQ((*doc)["speed"].AsFloat(), 8.5f);
    DataNode range = (*doc)["levels"][0]["range"];
    EXPECT_TRUE(range.isArray());
    EXPECT_EQ(range.size(), 2u);
    EXPECT_EQ(range[1].AsInt(), 10);
    EXPECT_EQ(range.path(), "/levels/0/range");
    // The array has one element, so index 3 finds nothing. The result is a null node that can be
    // indexed further and still extends its path.
    DataNode missing = (*doc)["levels"][3]["x"];
    EXPECT_TRUE(missing.isNull());
    EXPECT_EQ(missing.AsInt(7), 7);
    EXPECT_EQ(missing.path(), "/levels/3/x");
    EXPECT_EQ((*doc)["name"].AsString(), "a\"b");
    EXPECT_EQ((*doc)["speed"].AsString("none"), "none");  // wrong type falls back
}

TEST(DataNodeTest, MalformedTextGivesAnError) {
    std::string error;
    EXPECT_FALSE(DataNode::Parse("{\"a\": [1, 2", &error));
    EXPECT_NE(error.find("parse"), std::string::npos);
}

TEST(JsonLineTest, KeepsOrderAndEscapes) {
    JsonLine inner;
    inner.Add("runs", 2);
    JsonLine line;
    line.Add("name", "say \"hi\"\n").Add("ok", true).Add("x", 1.5).Add("summary", inner);
    EXPECT_EQ(line.str(), R"({"name":"say \"hi\"\n","ok":true,"x":1.5,"summary":{"runs":2}})");
}
