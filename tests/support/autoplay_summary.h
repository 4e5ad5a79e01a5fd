#pragma once
// The summary line the built-in player prints after its last run.

#include <optional>
#include <sstream>
#include <string>

#include "engine/core/data.h"

namespace testsupport {

inline std::optional<engine::DataNode> AutoplaySummary(const std::string& out) {
    std::optional<engine::DataNode> summary;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (auto node = engine::DataNode::Parse(line); node && node->Has("summary"))
            summary = (*node)["summary"];
    return summary;
}

}  // namespace testsupport
