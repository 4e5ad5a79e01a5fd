#pragma once
// Reading one of the meta game's data files from the assets folder: the
// document, or nothing with the problem said ("<file>: cannot be read" or
// "<file>: not valid JSON (...)").

#include <optional>
#include <string>
#include <vector>

#include "engine/core/data.h"

std::optional<engine::DataNode> ReadDataFile(const std::string& asset,
                                             std::vector<std::string>& problems);
