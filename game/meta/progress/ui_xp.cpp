/*
 * Animates XP into a rank bar with a routine that advances once a frame. Initialize sets the rank,
 * the bar's range and its starting value; SetXP then starts LevelUP, which moves the bar and
 * currentRank together. The slider itself holds the XP reached within the rank. onLevelUP fires at
 * the end of every completed run, even if the rank stayed the same.
 */
#include "game/meta/progress/ui_xp.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/services/haptics.h"

// Nothing here runs every frame, so the frame need not visit it.
[[maybe_unused]] static const bool kQuietUIXP = engine::Runtime::DeclareQuiet(typeid(UIXP));

int UIXP::XPNeeded(int rank) {
    long needed = 300L * rank + 500L;
    return static_cast<int>(std::clamp(needed, 0L, 5000L));
}

std::string UIXP::Label(float xp, float needed) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f/%g", static_cast<double>(xp),
                  static_cast<double>(needed));
    return text;
}

void UIXP::ShowLabel() {
    if (rankXPText && slider) rankXPText->SetText(Label(slider->value(), slider->maxValue()));
}

void UIXP::ShowRank() {
    if (currentLevelText) currentLevelText->SetText(std::to_string(currentRank));
    if (nextLevelText) nextLevelText->SetText(std::to_string(currentRank + 1));
    if (slider) slider->SetRange(0.0f, static_cast<float>(XPNeeded(currentRank)));
}

void UIXP::Initialize(float myXP, int myRank) {
    currentRank = myRank;
    ShowRank();
    if (slider) slider->SetValueWithoutNotify(myXP);
    ShowLabel();
}

void UIXP::SetXP(float XP, float delay) {
    StartRoutine(LevelUP(XP, delay));
}

engine::Routine UIXP::LevelUP(float AddXP, float delay) {
    if (delay > 0) co_await engine::WaitForSeconds(delay);
    // The rate depends on the amount: 600 XP fills at 500 per second, so a large gain takes as
    // long as a small one.
    const float speed = AddXP / kFillTime;
    float haptic = 0.0f;
    while (AddXP > 0 && slider) {
        const float dt = engine::Time::deltaTime();
        AddXP -= dt * speed;
        slider->SetValueWithoutNotify(slider->value() + dt * speed);
        haptic += dt;
        if (haptic > 0.1f) {
            engine::Haptics::Light();
            haptic = 0.0f;
        }
        ShowLabel();
        // Compares the rounded value, as the label shows it, so 499.6 already fills a rank of 500.
        // At most one rank is gained per frame.
        if (std::lround(slider->value()) >= XPNeeded(currentRank)) {
            // The part above the maximum in this frame is dropped.
            slider->SetValueWithoutNotify(0.0f);
            ++currentRank;
            ShowRank();
            engine::Haptics::Medium();
        }
        co_await engine::NextFrame{};
    }
    onLevelUP(currentRank, slider ? slider->value() : 0.0f);
    ShowLabel();
}
