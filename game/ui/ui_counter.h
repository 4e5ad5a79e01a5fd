#pragma once
// One row of the counters screen: the timer's icon, name and time left.

#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/ui_counter_data.h"

class UICounter : public engine::Cloneable<UICounter> {
  public:
    engine::Image* timerIcon = nullptr;
    engine::Image* timerBackground = nullptr;
    engine::Text* timerNameText = nullptr;
    engine::Text* timerTimeText = nullptr;
    CounterData* timerData = nullptr;
    // The tick subscription that rewrites the time text.
    engine::Event<float>::Id timerFillDelegate = 0;

    void FillTimer(CounterData* data);
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

    // "LVL 2/5" for a manual timer, else minutes and seconds "01:30".
    static std::string FormatTime(const CounterData& data, float left);

  private:
    void Unsubscribe();
};
