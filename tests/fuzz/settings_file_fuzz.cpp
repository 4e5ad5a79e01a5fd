// The tuning reader, on any text in place of assets/settings.json; the curves
// it accepts are evaluated across and beyond their keys.

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/data.h"
#include "game/core/settings_loader.h"
#include "game/gameplay/game_layers.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    GameLayers::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto document = engine::DataNode::Parse(fuzz::Text(data, size));
    if (!document) return 0;
    HC::Core::Settings settings;
    std::vector<std::string> problems;
    HC::Core::SettingsLoader::Read(*document, "settings.json", settings, problems);
    for (const engine::AnimationCurve* curve : {&settings.shapeBounce, &settings.jumpBounce})
        for (float t : {-1.0f, 0.0f, 0.25f, 0.5f, 1.0f, 2.0f, std::nanf(""), INFINITY})
            (void)curve->Evaluate(t);
    for (float v :
         {settings.speed, settings.maxSpeed, settings.jumpSpeed, settings.multiplyFlySpeed})
        if (!std::isfinite(v)) __builtin_trap();
    return 0;
}
