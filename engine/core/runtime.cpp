/*
 * Drives one frame at a time and keeps the process-wide state that doing so needs. Tick advances
 * the clock, then takes the persistent and active scenes through fixed steps, first starts, Update
 * and LateUpdate, with hooks, routines and delayed calls run between those passes. Destroyed
 * objects and pending scene loads are dealt with last, after the passes have finished walking the
 * scenes. Awake calls can be held back between BeginDeferredAwake and EndDeferredAwake, so that a
 * batch awakens in execution order. Hooks, deferral depth and the fixed-step remainder share one
 * state object, while quiet types have their own set and a cache in front of it.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <array>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/lifecycle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {

namespace {
struct Hook {
    Runtime::HookId id;
    FramePhase phase;
    int order;
    std::function<void()> fn;
};

struct RuntimeState {
    // Sorted by order across all phases together; RunHooks filters by phase, which keeps that
    // order within each phase.
    std::vector<std::shared_ptr<Hook>> hooks;
    // Reused every frame so running the hooks allocates nothing once warm.
    std::vector<std::shared_ptr<Hook>> running;
    int nextHookId = 1;
    int deferDepth = 0;
    // Weak references, so a component destroyed while it waits drops out when the queue is
    // drained.
    std::vector<Ref<Component>> deferred;
    double fixedAccumulator = 0.0;
};

RuntimeState& S() {
    static RuntimeState s;
    return s;
}

void RunHooks(FramePhase phase) {
    // A snapshot, since a hook may add or remove hooks. Hooks can nest (a
    // hook that ticks a frame), so each call keeps its own stretch of the
    // reused list, and running hooks allocates nothing once warm.
    auto& s = S();
    size_t first = s.running.size();
    for (auto& h : s.hooks)
        if (h->phase == phase) s.running.push_back(h);
    size_t last = s.running.size();
    // Goes by index because a nested call may grow the list and move its storage. The shared
    // pointers keep each hook alive, so one removed during the pass still runs this time, and one
    // added waits for the phase's next run.
    for (size_t i = first; i < last; ++i)
        s.running[i]->fn();
    s.running.resize(first);
}

// The scenes updated each frame: the kept-across-loads one first.
std::array<Scene*, 2> LiveScenes() {
    return {&SceneManager::persistentScene(), SceneManager::GetActiveScene()};
}

std::unordered_set<std::type_index>& QuietTypes() {
    // Built on first use, so types can be declared from static initialisers in other source files.
    static std::unordered_set<std::type_index> types;
    return types;
}

// One that cannot run leaves the step lists; starting, enabling or
// activating it brings it back (Scene::Rejoin), so a frame walks only the
// components that may run instead of every hidden screen and pooled object.
bool Runnable(Component* c) {
    return Lifecycle::IsStarted(c) && c->isActiveAndEnabled();
}
}  // namespace

Runtime::HookId Runtime::AddHook(FramePhase phase, std::function<void()> hook, int order) {
    auto& s = S();
    HookId id = s.nextHookId++;
    auto h = std::make_shared<Hook>(Hook{id, phase, order, std::move(hook)});
    // Upper bound puts a new hook after those of equal order: adding order 0 to 0, 0, 5 places it
    // third, so ties run in the order they were added.
    auto pos = std::upper_bound(s.hooks.begin(), s.hooks.end(), h,
                                [](const auto& a, const auto& b) { return a->order < b->order; });
    s.hooks.insert(pos, std::move(h));
    return id;
}

void Runtime::RemoveHook(HookId id) {
    std::erase_if(S().hooks, [id](const auto& h) { return h->id == id; });
}

void Runtime::Tick(float unscaledDelta) {
    Time::Driver::BeginFrame(unscaledDelta);
    RunHooks(FramePhase::Input);

    auto& s = S();
    s.fixedAccumulator += Time::deltaTime();
    const double fixed = Time::fixedDeltaTime();
    // Whole steps are taken and the rest carries over: with a step of 0.02, a frame of 0.05 runs
    // two and leaves 0.01. The small tolerance stops rounding from pushing a step that is due into
    // the next frame.
    while (s.fixedAccumulator >= fixed - 1e-7) {
        s.fixedAccumulator -= fixed;
        Time::Driver::BeginFixedStep();
        for (Scene* scene : LiveScenes())
            scene->ForEachIn(Scene::Step::Fixed, [](Component* c) {
                if (!Runnable(c)) return false;
                c->FixedUpdate();
                // The flag is set only by the base FixedUpdate, so false here drops a component
                // that doesn't override it. Reading it after the call relies on components not
                // being destroyed at once from their own moments.
                return !(c->defaultSteps_ & Component::kFixedStep);
            });
        RunHooks(FramePhase::FixedStep);
        Time::Driver::EndFixedStep();
    }

    for (Scene* scene : LiveScenes()) {
        // Most frames start nothing; the pass runs only after something was
        // added, activated or enabled.
        if (!scene->needsStartPass()) continue;
        // Comes before the walk, so a request raised by some Start during it isn't wiped out and
        // gets a pass next frame.
        scene->StartPassDone();
        scene->ForEachUnstarted([](Component* c) {
            if (!Lifecycle::IsStarted(c) && Lifecycle::IsAwoken(c) && c->isActiveAndEnabled()) {
                // Marked and rejoined before Start runs, so the component already counts as
                // started inside its own Start and can get its first Update later this frame. Its
                // first FixedUpdate waits for a later frame, as the fixed steps are over.
                Lifecycle::MarkStarted(c);
                c->gameObject()->scene()->Rejoin(c);
                c->Start();
            }
        });
    }
    for (Scene* scene : LiveScenes())
        scene->ForEachIn(Scene::Step::Update, [](Component* c) {
            if (!Runnable(c)) return false;
            c->Update();
            return !(c->defaultSteps_ & Component::kUpdateStep);
        });

    Routines::Step(false);
    DelayedCalls::Step();
    RunHooks(FramePhase::Tweens);
    RunHooks(FramePhase::Animation);

    // Runs after tweens and animation, so LateUpdate sees the values they set this frame.
    for (Scene* scene : LiveScenes())
        scene->ForEachIn(Scene::Step::Late, [](Component* c) {
            if (!Runnable(c)) return false;
            c->LateUpdate();
            return !(c->defaultSteps_ & Component::kLateStep);
        });

    RunHooks(FramePhase::Render);
    Routines::Step(true);
    RunHooks(FramePhase::EndOfFrame);

    Lifecycle::ProcessDestroyQueue();
    SceneManager::ProcessPendingLoads();
}

void Runtime::SendApplicationPause(bool paused) {
    // Walks all components, not the step lists, so one that is enabled but not yet started is told
    // too.
    for (Scene* scene : LiveScenes())
        scene->ForEachComponent([paused](Component* c) {
            if (c->isActiveAndEnabled()) c->OnApplicationPause(paused);
        });
}

void Runtime::SendApplicationFocus(bool focused) {
    for (Scene* scene : LiveScenes())
        scene->ForEachComponent([focused](Component* c) {
            if (c->isActiveAndEnabled()) c->OnApplicationFocus(focused);
        });
}

void Runtime::SendApplicationQuit() {
    for (Scene* scene : LiveScenes())
        scene->ForEachComponent([](Component* c) {
            if (c->isActiveAndEnabled()) c->OnApplicationQuit();
        });
}

namespace {
// By component type number: 1 quiet, 0 not, -1 not asked yet. Forgotten
// whenever a type is declared quiet.
std::vector<int8_t>& QuietByTypeNumber() {
    static std::vector<int8_t> known;
    return known;
}
}  // namespace

bool Runtime::DeclareQuiet(std::type_index type) {
    QuietTypes().insert(type);
    // An answer cached earlier may be out of date for this type, so the whole cache is dropped and
    // refilled on demand.
    QuietByTypeNumber().clear();
    return true;
}

bool Runtime::IsQuiet(std::type_index type) {
    return QuietTypes().count(type) > 0;
}

bool Runtime::IsQuiet(const Component& component) {
    std::vector<int8_t>& known = QuietByTypeNumber();
    const auto number = static_cast<size_t>(component.concreteTypeIndex());
    if (number < known.size() && known[number] >= 0) return known[number] == 1;
    // Taken through a reference to a polymorphic type, typeid gives the concrete class, not
    // Component.
    const bool quiet = IsQuiet(typeid(component));
    // Gaps are filled with -1: number 5 on a list of two grows it to six, leaving 2 to 4 unasked.
    if (number >= known.size()) known.resize(number + 1, -1);
    known[number] = quiet ? 1 : 0;
    return quiet;
}

void Runtime::BeginDeferredAwake() {
    S().deferDepth++;
}

void Runtime::EndDeferredAwake() {
    auto& s = S();
    // Only the outermost end drains the queue: after two begins, the first end leaves depth 1 and
    // returns. An end without a begin does nothing.
    if (s.deferDepth == 0 || --s.deferDepth > 0) return;
    while (!s.deferred.empty()) {
        // Moved out first, so an Awake that queues more doesn't disturb this batch; the loop picks
        // the newcomers up next.
        auto batch = std::move(s.deferred);
        s.deferred.clear();
        std::vector<Component*> live;
        for (auto& ref : batch)
            if (Component* c = ref.get()) live.push_back(c);
        std::stable_sort(live.begin(), live.end(), [](Component* a, Component* b) {
            return a->ExecutionOrder() < b->ExecutionOrder();
        });
        // Activity is checked again just before each call, since an earlier Awake in the batch may
        // have deactivated the object.
        for (Component* c : live)
            if (!c->isDestroyed() && c->gameObject()->activeInHierarchy()) Lifecycle::RunAwake(c);
    }
}

bool Runtime::deferringAwake() {
    return S().deferDepth > 0;
}

void Runtime::QueueAwake(Component* component) {
    // Only stores the component; it awakens when the outermost EndDeferredAwake drains the queue.
    S().deferred.push_back(Ref<Component>(component));
}

void Runtime::ResetForTests() {
    // Scenes go first, so whatever their teardown queues is cleared by the calls below. Hooks and
    // quiet types are kept.
    SceneManager::UnloadAll();
    Lifecycle::ClearDestroyQueue();
    Routines::Clear();
    DelayedCalls::Clear();
    Time::Driver::Reset();
    auto& s = S();
    s.deferDepth = 0;
    s.deferred.clear();
    s.fixedAccumulator = 0.0;
    quitRequested_ = false;
}

}  // namespace engine
