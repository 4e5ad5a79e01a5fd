#pragma once
// Named countdown timers, each shown as a row: real-time timers count down
// every frame in unscaled time, time-stamp timers also count the time the
// game was closed, manual timers count steps. Running timers are kept in
// "UICounters" as name+left+stamp/ entries and resumed at start.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/layout_group.h"
#include "game/ui/ui_counter.h"
#include "game/ui/ui_counter_data.h"
#include "game/ui/ui_screen.h"

class UICounterManager : public UIScreen {
  public:
    using CountType = ::CountType;
    static constexpr const char* kCountersKey = "UICounters";

    static inline bool countersEnabled = false;
    engine::LayoutGroup* timersLayout = nullptr;
    // Template of a row: an inactive object with a UICounter.
    engine::GameObject* timerTemplate = nullptr;
    // Authored; rows point into it, so it is not resized once timers run.
    std::vector<CounterData> timersData;
    std::vector<UICounter*> timers;

    void InitializeTimer();
    void LoadData();
    // The timers saved under kCountersKey ("name+seconds+stamp/..."); entries
    // that do not read are left out with a warning.
    struct StoredTimer {
        std::string name;
        float timeEstimated = 0;
        std::string timeStamp;
    };
    static std::vector<StoredTimer> ParseSaved(std::string_view stored);
    void LoadTimer(const std::string& timerName, float timeEstimated, const std::string& timeStamp);
    void RunTimer(const std::string& timerName, std::optional<float> timeEstimated = std::nullopt);
    void RunTimer(CounterData& data);
    void Update() override;
    void ProcessTimers();
    void ManualCountTimer(float count, int index);
    void FinishTimer(CounterData& timer);
    void FinishAllActiveTimers();

    // The stored form of the running timers.
    std::string SaveString() const;
    CounterData* Find(std::string_view timerName);

  private:
    void RemoveRow(CounterData& timer);
};
