/*
 * Plays the part of an ad network with two queues: timers that wait on the provider's own clock,
 * and notifications that wait for the next Tick. Loads, shows and clicks change slots, banners or
 * the placeholder and leave their events in a queue, so a caller is not called back from inside
 * its own request. Tick advances the clock and the placeholder, moves due timers behind the
 * waiting notifications and runs them all. A full-screen advertisement must be loaded before each
 * show, and one placeholder serves both formats.
 */
#include "engine/services/local_ad_provider.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/graphics.h"
#include "engine/services/ad_drawing.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui.h"

namespace engine {

namespace {
// Show takes an error code of 0 to mean that nothing went wrong, so each code here has to stay
// nonzero.
constexpr int kNoFill = 204;
constexpr int kNetworkError = -1009;
constexpr int kNotReady = -24;
constexpr int kDisplayError = -23;
constexpr int kNotInitialized = -5;

// The pointer is read after the input backend and before the interface's
// event system; the overlay is drawn after the interface and before the
// frame is presented.
constexpr int kInputOrder = UI::kInputOrder - 50;
constexpr int kDrawOrder = UI::kRenderOrder + 50;
}  // namespace

LocalAdProvider::LocalAdProvider() : LocalAdProvider(Config{}) {}

LocalAdProvider::LocalAdProvider(Config config) : config_(config) {
    if (config_.useFrameHook) {
        // After the frame's updates, so what the game asked for this frame is
        // answered in the same frame, outside the call that asked.
        hook_ = Runtime::AddHook(
            FramePhase::Tweens, [this] { Tick(Time::unscaledDeltaTime()); }, -50);
        inputHook_ = Runtime::AddHook(
            FramePhase::Input, [this] { HandlePointer(); }, kInputOrder);
    }
    // Drawing is chosen apart from the tick hooks: an owner that calls Tick itself can still have
    // the overlay drawn each frame.
    if (config_.drawOverlay)
        drawHook_ = Runtime::AddHook(
            FramePhase::Render, [this] { DrawOverlay(); }, kDrawOrder);
}

LocalAdProvider::~LocalAdProvider() {
    // The hooks capture this, so they must go before the object does. An id of 0 means that hook
    // was not registered.
    for (Runtime::HookId id : {hook_, inputHook_, drawHook_})
        if (id) Runtime::RemoveHook(id);
}

void LocalAdProvider::DrawOverlay() {
    if (!Graphics::initialized() || Graphics::backend() == GraphicsBackend::Headless) return;
    // The list is a member reused from frame to frame, so last frame's shapes have to be cleared
    // first.
    overlay_.Clear();
    Draw(overlay_, float(Screen::width()), float(Screen::height()), Screen::dpi());
    if (!overlay_.empty()) Overlay::Submit(overlay_);
}

// Due times are absolute on clock_, which moves only in Tick. A negative delay counts as zero, and
// even a zero delay waits for a tick.
void LocalAdProvider::Later(float seconds, std::function<void()> fn) {
    timers_.push_back({clock_ + std::max(0.0f, seconds), std::move(fn)});
}

void LocalAdProvider::Notify(std::function<void()> fn) {
    notifications_.push_back(std::move(fn));
}

void LocalAdProvider::Initialize(const AdMediationSettings& settings) {
    // A second call, during the wait or after it, is ignored, so initialized is raised once.
    if (initializing_ || initialized_) return;
    if (settings.applicationKey.empty())
        Log::Warning("ads: no application key given; the local provider runs anyway");
    initializing_ = true;
    consent_ = settings.hasUserConsent;
    // Both flags change before the event, so a handler that starts loading at once already finds
    // the provider initialised.
    Later(config_.initSeconds, [this] {
        initializing_ = false;
        initialized_ = true;
        initialized.Invoke();
    });
}

FullScreenAdEvents& LocalAdProvider::EventsOf(AdFormat format) {
    // The cast gives both branches the common base type. Any format other than Rewarded falls to
    // the interstitial events, as it does in ConfigOf.
    return format == AdFormat::Rewarded ? static_cast<FullScreenAdEvents&>(rewarded) : interstitial;
}

const LocalAdProvider::FormatConfig& LocalAdProvider::ConfigOf(AdFormat format) const {
    return format == AdFormat::Rewarded ? config_.rewarded : config_.interstitial;
}

void LocalAdProvider::Load(AdFormat format, const std::string& adUnitId) {
    // The events are members of this provider, so the queued functions can hold a reference to
    // them for as long as the queue itself exists.
    FullScreenAdEvents& events = EventsOf(format);
    if (!initialized_) {
        Notify([&events, adUnitId] {
            events.loadFailed.Invoke(adUnitId, {kNotInitialized, "not initialised"});
        });
        return;
    }
    Slot& slot = SlotsOf(format)[adUnitId];
    // One advertisement per unit: a request while one is loading or ready is dropped without an
    // event.
    if (slot.loading || slot.ready) return;
    slot.loading = true;
    Later(config_.loadSeconds, [this, format, adUnitId, &events] {
        Slot& s = SlotsOf(format)[adUnitId];
        // Cleared before any event, so a loadFailed handler may ask for the same unit again
        // straight away.
        s.loading = false;
        // The settings are read when the wait ends, not when the load was asked for, so a
        // SetConfig in between decides the result.
        const FormatConfig& fc = ConfigOf(format);
        if (fc.loadFails || !fc.fill || Chosen(format) == Outcome::LoadFails) {
            // Only the fixed loadFails setting gives the network error; a missing fill or a chosen
            // LoadFails reports no fill.
            AdError error = fc.loadFails ? AdError{kNetworkError, "network error"}
                                         : AdError{kNoFill, "no fill"};
            events.loadFailed.Invoke(adUnitId, error);
            return;
        }
        // Ready comes before the event, so a loaded handler can call Show directly.
        s.ready = true;
        events.loaded.Invoke(AdInfo{adUnitId, "", format});
    });
}

void LocalAdProvider::Show(AdFormat format, const std::string& adUnitId,
                           const std::string& placement) {
    FullScreenAdEvents& events = EventsOf(format);
    AdInfo info{adUnitId, placement, format};
    Slot& slot = SlotsOf(format)[adUnitId];
    AdError error;
    // The chooser is asked only when there is an advertisement to show, so a show without one does
    // not use up an answer from a scripted sequence.
    const Outcome outcome = slot.ready ? Chosen(format) : Outcome::Shown;
    if (!slot.ready)
        error = {kNotReady, "no advertisement loaded"};
    else if (placeholder_.visible())
        error = {kDisplayError, "another advertisement is showing"};
    else if (ConfigOf(format).displayFails || outcome == Outcome::DisplayFails)
        error = {kDisplayError, "display failed"};
    if (error.code != 0) {
        // Without a loaded advertisement there is nothing to use up, and a load still under way
        // keeps its slot state.
        if (error.code != kNotReady) slot.ready = false;  // a failed show uses the ad up
        Notify([&events, info, error] { events.displayFailed.Invoke(info, error); });
        return;
    }
    // Used up as soon as it opens, so the next advertisement for this unit can load while this one
    // is still showing.
    slot.ready = false;
    const FormatConfig& fc = ConfigOf(format);
    placeholder_.Open(info, fc.seconds, fc.closableAfter);
    // A press already under way belongs to the game under the advertisement:
    // it neither clicks the advertisement nor reaches a control below.
    pressedOnPlaceholder_ = false;
    EventSystem::Reset();
    Notify([&events, info] { events.displayed.Invoke(info); });
    // Dismissed before its end, as a back gesture or the network would: a
    // rewarded advertisement then gives no reward.
    if (outcome == Outcome::ClosedEarly)
        Later(fc.seconds * 0.3f, [this, adUnitId] {
            // Checked again when the timer fires, at 4.5 s of a 15 s advertisement: by then it may
            // have been closed, finished or replaced by another unit. Dismiss is reached only if
            // the earlier tests pass.
            if (placeholder_.visible() && !placeholder_.completed() &&
                placeholder_.info().adUnitId == adUnitId && placeholder_.Dismiss())
                CloseNow();
        });
}

LocalAdProvider::Outcome LocalAdProvider::Chosen(AdFormat format) const {
    return config_.chooseOutcome ? config_.chooseOutcome(format) : Outcome::Shown;
}

void LocalAdProvider::LoadInterstitial(const std::string& adUnitId) {
    Load(AdFormat::Interstitial, adUnitId);
}
void LocalAdProvider::LoadRewarded(const std::string& adUnitId) {
    Load(AdFormat::Rewarded, adUnitId);
}

bool LocalAdProvider::IsInterstitialReady(const std::string& adUnitId) const {
    auto it = interstitialSlots_.find(adUnitId);
    return it != interstitialSlots_.end() && it->second.ready;
}
bool LocalAdProvider::IsRewardedReady(const std::string& adUnitId) const {
    auto it = rewardedSlots_.find(adUnitId);
    return it != rewardedSlots_.end() && it->second.ready;
}

void LocalAdProvider::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
    Show(AdFormat::Interstitial, adUnitId, placement);
}
void LocalAdProvider::ShowRewarded(const std::string& adUnitId, const std::string& placement) {
    Show(AdFormat::Rewarded, adUnitId, placement);
}

void LocalAdProvider::CreateBanner(const std::string& adUnitId, Color background) {
    // A repeated create keeps the existing banner, with its first background and its visibility.
    if (banners_.count(adUnitId)) return;
    // Visible from the start but not loaded, so Draw skips it until the load timer has run.
    banners_[adUnitId] = BannerState{background, false, true};
    Later(config_.loadSeconds, [this, adUnitId] {
        auto it = banners_.find(adUnitId);
        // The banner may have been destroyed during the wait, hence the new lookup by name.
        if (it == banners_.end() || !config_.bannerFill || !initialized_) return;
        it->second.loaded = true;
        banner.loaded.Invoke(AdInfo{adUnitId, "", AdFormat::Banner});
    });
}

void LocalAdProvider::ShowBanner(const std::string& adUnitId) {
    if (auto it = banners_.find(adUnitId); it != banners_.end()) it->second.visible = true;
}
void LocalAdProvider::HideBanner(const std::string& adUnitId) {
    if (auto it = banners_.find(adUnitId); it != banners_.end()) it->second.visible = false;
}
void LocalAdProvider::DestroyBanner(const std::string& adUnitId) {
    banners_.erase(adUnitId);
}

const LocalAdProvider::BannerState* LocalAdProvider::bannerState(
    const std::string& adUnitId) const {
    // The pointer leads into the map: other banners may come and go, but destroying this one ends
    // its life.
    auto it = banners_.find(adUnitId);
    return it == banners_.end() ? nullptr : &it->second;
}

Rect LocalAdProvider::BannerRect(float w, float, float dpi) {
    // One point is one pixel at 160 dpi. At 320 dpi on a 1080 pixel wide screen the banner is 640
    // by 100 pixels and starts at x = 220.
    const float points = dpi / 160.0f;
    const float width = std::min(w, 320.0f * points);
    return {(w - width) * 0.5f, 0.0f, width, 50.0f * points};
}

void LocalAdProvider::Draw(DrawList2D& list, float w, float h, float dpi) const {
    // All banners share one rectangle, so several visible ones are drawn over each other in order
    // of their ids, and the placeholder goes on top.
    const Rect rect = BannerRect(w, h, dpi);
    for (const auto& [id, state] : banners_)
        if (state.loaded && state.visible) DrawAdBanner(rect, state.background, list);
    DrawAdPlaceholder(placeholder_, list, w, h);
}

void LocalAdProvider::CloseNow() {
    // Copied now, because the placeholder may hold another advertisement by the time the
    // notification runs.
    AdInfo info = placeholder_.info();
    FullScreenAdEvents& events = EventsOf(info.format);
    Notify([&events, info] { events.hidden.Invoke(info); });
}

bool LocalAdProvider::ClosePlaceholder() {
    // Close decides whether closing is allowed; on refusal no hidden event is queued.
    if (!placeholder_.Close()) return false;
    CloseNow();
    return true;
}

void LocalAdProvider::ClickPlaceholder() {
    if (!placeholder_.visible()) return;
    AdInfo info = placeholder_.info();
    FullScreenAdEvents& events = EventsOf(info.format);
    Notify([&events, info] { events.clicked.Invoke(info); });
}

void LocalAdProvider::ClickBanner(const std::string& adUnitId) {
    auto it = banners_.find(adUnitId);
    if (it == banners_.end() || !it->second.loaded || !it->second.visible) return;
    Notify([this, adUnitId] { banner.clicked.Invoke(AdInfo{adUnitId, "", AdFormat::Banner}); });
}

void LocalAdProvider::HandlePointer() {
    const Vector2 p = Input::pointerPosition();
    const float w = float(Screen::width()), h = float(Screen::height());
    if (placeholder_.visible()) {
        // Tested before the release, so a tap that goes down and up within one frame still counts
        // as a click.
        if (Input::GetPointerDown()) pressedOnPlaceholder_ = true;
        if (Input::GetPointerUp() && pressedOnPlaceholder_) {
            pressedOnPlaceholder_ = false;
            auto layout = placeholder_.LayoutFor(w, h);
            // The close control is tested before the panel, so where they overlap a press closes;
            // until closing is allowed, the same spot counts as a click on the panel.
            if (placeholder_.canClose() && layout.closeButton.Contains(p))
                ClosePlaceholder();
            else if (layout.panel.Contains(p))
                ClickPlaceholder();
        }
        InputFeed::Consume();
        return;
    }
    pressedOnPlaceholder_ = false;
    if (!Input::GetPointerUp() || !BannerRect(w, h, Screen::dpi()).Contains(p)) return;
    // ClickBanner only queues an event, so no handler can change the map during this loop.
    for (auto& [id, state] : banners_)
        if (state.loaded && state.visible) ClickBanner(id);
}

void LocalAdProvider::Tick(float unscaledDelta) {
    // The clock does not run backwards: a negative delta counts as zero here.
    clock_ += std::max(0.0f, unscaledDelta);
    if (!config_.useFrameHook) HandlePointer();
    if (placeholder_.Tick(unscaledDelta)) {
        AdInfo info = placeholder_.info();
        // Queued before the automatic close below, so the reward is raised ahead of hidden.
        if (info.format == AdFormat::Rewarded)
            Notify([this, info] { rewarded.rewardReceived.Invoke(info, AdReward{}); });
        if (config_.autoClose) ClosePlaceholder();
    }
    // Timers that came due, in due order, join the notifications.
    std::stable_sort(timers_.begin(), timers_.end(),
                     [](const Timer& a, const Timer& b) { return a.due < b.due; });
    // The sort puts due timers at the front, and equal due times keep the order they were added.
    // The small tolerance absorbs rounding in the summed clock.
    size_t due = 0;
    while (due < timers_.size() && timers_[due].due <= clock_ + 1e-9)
        ++due;
    for (size_t i = 0; i < due; ++i)
        notifications_.push_back(std::move(timers_[i].fn));
    timers_.erase(timers_.begin(), timers_.begin() + due);
    // Handlers may ask for more; that waits for the next tick.
    auto batch = std::move(notifications_);
    // Moving from a vector leaves its contents unspecified, so it is emptied explicitly. Handlers
    // then append to this one while the loop walks the separate batch.
    notifications_.clear();
    for (auto& fn : batch)
        fn();
}

}  // namespace engine
