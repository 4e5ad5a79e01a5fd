/*
 * Binds a row of widgets to one timer record: the icons and name are written once, and the time
 * text is rewritten by a subscription to the record's tick event. The row holds a plain pointer to
 * the record, so the record must stay in place until the row is refilled or destroyed.
 */
#include "game/ui/ui_counter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {
std::string Shortest(float v) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}
}  // namespace

std::string UICounter::FormatTime(const CounterData& data, float left) {
    if (data.timerCountType == CountType::manual)
        return "LVL " + Shortest(left) + "/" + Shortest(data.timeTotal);
    // Cut to whole seconds and held at zero: 95.7 shows as 01:35, and a last tick of -0.02 shows
    // as 00:00.
    const int seconds = std::max(0, static_cast<int>(left));
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", seconds / 60 % 60, seconds % 60);
    return buffer;
}

void UICounter::FillTimer(CounterData* data) {
    // Must come before timerData changes, because the old id belongs to the old record's event.
    Unsubscribe();
    timerData = data;
    if (!data) return;
    ApplySprite(timerIcon, data->timerIcon);
    ApplySprite(timerBackground, data->timerBackground);
    if (timerNameText) timerNameText->SetText(data->timerName);
    if (timerTimeText) timerTimeText->SetText(FormatTime(*data, data->timeEstimated));
    engine::Ref<engine::Text> text(timerTimeText);
    timerFillDelegate = data->onTimerTick.Subscribe([text, data](float left) {
        if (engine::Text* t = text.get()) t->SetText(FormatTime(*data, left));
    });
}

void UICounter::Unsubscribe() {
    if (timerData && timerFillDelegate) timerData->onTimerTick.Unsubscribe(timerFillDelegate);
    timerFillDelegate = 0;
}

void UICounter::OnDestroy() {
    Unsubscribe();
}

void UICounter::RemapReferences(const engine::CloneMap& map) {
    timerIcon = map.Remap(timerIcon);
    timerBackground = map.Remap(timerBackground);
    timerNameText = map.Remap(timerNameText);
    timerTimeText = map.Remap(timerTimeText);
    // A copy belongs to no timer until it is filled.
    timerData = nullptr;
    // Dropped without unsubscribing: the copied id is the source row's subscription, which has to
    // go on working.
    timerFillDelegate = 0;
}
