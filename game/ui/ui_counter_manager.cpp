/*
 * Runs countdown timers and keeps the unfinished ones across launches. InitializeTimer comes
 * first: it switches counting on, resumes the stored timers and hooks the save event. Named starts
 * and resumed timers both end in RunTimer(CounterData&), which builds the row and marks the timer
 * active. Update then drives ProcessTimers, and an expired timer goes through FinishTimer to
 * RemoveRow. A timer and its row point at each other, so timersData must keep its storage while
 * rows exist.
 */
#include "game/ui/ui_counter_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/tween/tweens.h"
#include "game/core/user.h"
#include "game/track/extensions.h"

using HC::Core::Utilities;

namespace {
// The pieces are views into the text, so it must outlive them. A trailing separator yields a last
// empty piece: "a/b/" gives "a", "b" and "".
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// The whole text must be one finite number, so "12x", "inf" and an empty text give nothing.
std::optional<float> ParseNumber(std::string_view text) {
    float value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || text.empty() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}
}  // namespace

// With duplicate names the first timer wins, and later ones cannot be reached by name.
CounterData* UICounterManager::Find(std::string_view timerName) {
    for (CounterData& data : timersData)
        if (data.timerName == timerName) return &data;
    return nullptr;
}

// Call it once, as each call adds another save handler.
void UICounterManager::InitializeTimer() {
    countersEnabled = true;
    LoadData();
    if (auto* user = HC::Core::User::instance) {
        // The handler may be called after this screen is gone, so it holds a Ref and checks it.
        engine::Ref<UICounterManager> self(this);
        user->onApplicationSaved += [self] {
            if (UICounterManager* m = self.get())
                engine::PlayerPrefs::SetString(kCountersKey, m->SaveString());
        };
    }
}

std::string UICounterManager::SaveString() const {
    const std::string now = Utilities::TimestampToString(Utilities::GetTimestamp());
    std::string saved;
    for (const CounterData& data : timersData) {
        if (!data.timerActivated) continue;
        // The cast drops the fraction, so 59.8 seconds left are stored as 59.
        saved += data.timerName + "+" + std::to_string(static_cast<long>(data.timeEstimated)) +
                 "+" + now + "/";
    }
    return saved;
}

// An entry that does not parse is left out as if it had not been stored.
std::vector<UICounterManager::StoredTimer> UICounterManager::ParseSaved(std::string_view stored) {
    std::vector<StoredTimer> timers;
    if (stored.empty()) return timers;
    for (std::string_view entry : Split(stored, '/')) {
        if (entry.empty()) continue;
        std::vector<std::string_view> fields = Split(entry, '+');
        std::optional<float> amount = fields.size() == 3 ? ParseNumber(fields[1]) : std::nullopt;
        if (!amount || !ParseNumber(fields[2])) {
            engine::Log::Warning("counters: skipped a stored timer that does not read: " +
                                 std::string(entry));
            continue;
        }
        // Name and stamp are copied because the views end with the stored text.
        timers.push_back({std::string(fields[0]), *amount, std::string(fields[2])});
    }
    return timers;
}

void UICounterManager::LoadData() {
    for (const StoredTimer& timer : ParseSaved(engine::PlayerPrefs::GetString(kCountersKey, "")))
        LoadTimer(timer.name, timer.timeEstimated, timer.timeStamp);
}

void UICounterManager::LoadTimer(const std::string& timerName, float timeEstimated,
                                 const std::string& timeStamp) {
    CounterData* data = Find(timerName);
    // Stored entries with no matching timer are ignored, and a timer already running keeps its
    // current time.
    if (!data || data->timerActivated) return;
    data->timeStamp = timeStamp;
    data->timeEstimated = timeEstimated;
    if (data->timerCountType == CountType::timestamp) {
        // A clock set back gives a negative span, which must not add time. With 100 stored, 30
        // seconds away leave 70; 130 leave 0, and the next ProcessTimers finishes the timer.
        const float passed = std::max(0.0f, Utilities::SecondsPassedFromTimestamp(timeStamp));
        data->timeEstimated = std::max(0.0f, data->timeEstimated - passed);
    }
    RunTimer(*data);
}

void UICounterManager::RunTimer(const std::string& timerName, std::optional<float> timeEstimated) {
    CounterData* data = Find(timerName);
    if (!data) return;
    // Starting a running timer again resets its time; without a given time it gets its full total.
    data->timeEstimated = timeEstimated.value_or(data->timeTotal);
    RunTimer(*data);
}

void UICounterManager::RunTimer(CounterData& data) {
    RemoveRow(data);  // a timer shows one row at a time
    data.timeStamp.clear();
    UICounter* row = nullptr;
    // Without a template the timer still runs, just with no row.
    if (timerTemplate) {
        engine::Transform* parent = timersLayout ? timersLayout->transform() : transform();
        engine::GameObject* copy = engine::Instantiate(*timerTemplate, parent);
        copy->SetActive(true);
        copy->transform().SetLocalScale(engine::Vector3::zero());
        engine::Tweens::Scale(&copy->transform(), 0.9f, 0.35f).SetEase(engine::Ease::OutBack);
        row = copy->GetComponent<UICounter>();
        if (row) row->FillTimer(&data);
    }
    data.timerActivated = true;
    data._UITimer = row;
    if (row) timers.push_back(row);
}

void UICounterManager::Update() {
    if (countersEnabled) ProcessTimers();
}

void UICounterManager::ProcessTimers() {
    const float dt = engine::Time::unscaledDeltaTime();
    for (CounterData& data : timersData) {
        if (!data.timerActivated || data.timerCountType == CountType::manual) continue;
        data.timeEstimated -= dt;
        // Listeners can get a value slightly below zero on the last tick: 0.01 left minus a 0.016
        // frame gives -0.006. FinishTimer resets it to zero only afterwards.
        data.onTimerTick(data.timeEstimated);
        if (data.timeEstimated <= 0.0f) FinishTimer(data);
    }
}

void UICounterManager::ManualCountTimer(float count, int index) {
    if (index < 0 || index >= static_cast<int>(timersData.size())) return;
    CounterData& data = timersData[index];
    if (!data.timerActivated) return;
    engine::Log::Debug(std::to_string(index));
    data.timeEstimated -= count;
    data.onTimerTick(data.timeEstimated);
    if (data.timeEstimated >= data.timeTotal) FinishTimer(data);
}

void UICounterManager::FinishTimer(CounterData& timer) {
    timer.timerActivated = false;
    timer.timeEstimated = 0.0f;
    timer.onTimerComplete();
    RemoveRow(timer);
}

void UICounterManager::RemoveRow(CounterData& timer) {
    UICounter* row = timer._UITimer;
    timer._UITimer = nullptr;
    if (!row) return;
    // The pop-in tween may still be scaling the row, so it is stopped before the object is
    // destroyed.
    engine::Tweens::Kill(row->transform());
    std::erase(timers, row);
    row->FillTimer(nullptr);
    engine::Destroy(row->gameObject());
}

// Completion events fire here too, manual timers included. A timer that a handler starts further
// down the list is finished in the same pass.
void UICounterManager::FinishAllActiveTimers() {
    for (CounterData& data : timersData)
        if (data.timerActivated) FinishTimer(data);
}
