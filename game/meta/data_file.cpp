/*
 * Loads a text asset and parses it as JSON; a failure at either stage adds one message to
 * `problems` and returns an empty optional.
 */
#include "game/meta/data_file.h"

#include "engine/core/resources.h"

std::optional<engine::DataNode> ReadDataFile(const std::string& asset,
                                             std::vector<std::string>& problems) {
    auto text = engine::Resources::LoadText(asset);
    if (!text) {
        problems.push_back(asset + ": cannot be read");
        return std::nullopt;
    }
    std::string error;
    auto doc = engine::DataNode::Parse(*text, &error);
    if (!doc) problems.push_back(asset + ": not valid JSON (" + error + ")");
    return doc;
}
