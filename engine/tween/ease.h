#pragma once
// Easing functions by their standard (Penner) names, so data files and game
// code can name them: "OutQuad", "InOutSine", ...

#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Eased progress for t in 0..1; 0 maps to 0 and 1 to 1 (Back and Elastic
// overshoot in between).
float Evaluate(Ease ease, float t);

// "OutQuad" -> Ease::OutQuad; case-sensitive like the names the data files store.
std::optional<Ease> ParseEase(std::string_view name);
// Falls back to `fallback` for an unknown name.
Ease ParseEase(std::string_view name, Ease fallback);
std::string_view EaseName(Ease ease);

}  // namespace engine
