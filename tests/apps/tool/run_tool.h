#pragma once
// Runs the built calorie-dash-tool with an argument list (no shell) and
// collects its exit code and output.

#include "tests/support/run_program.h"

namespace tool::testing {

using ToolResult = testsupport::ProgramResult;
using testsupport::ReadAll;

// extraEnv entries are "NAME=value" (or "NAME=" to clear) added for the run.
inline ToolResult RunTool(const std::vector<std::string>& args,
                          const std::filesystem::path& scratch,
                          const std::vector<std::string>& extraEnv = {}) {
    return testsupport::RunProgram(CALORIE_DASH_TOOL, args, scratch, extraEnv);
}

}  // namespace tool::testing
