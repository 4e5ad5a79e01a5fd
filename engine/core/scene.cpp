#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    DestroyAll();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->transform().parent() && !o->isPendingDestroy()) roots.push_back(o.get());
    return roots;
}

GameObject* Scene::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (o->name() == name && !o->isPendingDestroy()) return o.get();
    return nullptr;
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    objects_.push_back(std::move(object));
    return objects_.back().get();
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    // From the back: what goes during play (bursts, flying bricks, spent
    // pickups) was mostly made late, after the screens and the track.
    auto it = std::find_if(objects_.rbegin(), objects_.rend(),
                           [object](auto& p) { return p.get() == object; });
    if (it == objects_.rend()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    objects_.erase(std::next(it).base());
    return owned;
}

namespace {
// Every list of a scene is ordered by execution order, then by the serial a
// component is given as it registers.
bool Before(int order, uint64_t serial, int otherOrder, uint64_t otherSerial) {
    return order != otherOrder ? order < otherOrder : serial < otherSerial;
}

// Keeps a list ordered by execution order, then registration order.
void InsertOrdered(std::vector<Component*>& list, Component* component) {
    int order = component->ExecutionOrder();
    if (list.empty() || list.back()->ExecutionOrder() <= order) {
        list.push_back(component);
        return;
    }
    // Lands after the entries of equal order: adding order 0 to 0, 0, 5 gives position 2, just
    // before the 5. The list must hold no null here, as each entry looked at is dereferenced.
    auto pos = std::upper_bound(list.begin(), list.end(), order,
                                [](int o, Component* c) { return o < c->ExecutionOrder(); });
    list.insert(pos, component);
}

// During a walk the slot is emptied and not erased, so the indexes the walk is using still point
// at the same components.
void Remove(std::vector<Component*>& list, Component* component, bool iterating) {
    auto it = std::find(list.begin(), list.end(), component);
    if (it == list.end()) return;
    if (iterating)
        *it = nullptr;
    else
        list.erase(it);
}
}  // namespace

// The list is sorted by execution order, then registration (the order and
// serial a component is given as it joins), so a component is found by
// halving instead of by reading a scene's thousands of components; with gaps
// left by a walk, or should the sort not hold, it is looked for one by one.
void Scene::RemoveComponent(Component* component, bool iterating) {
    // Only a registered one is in the list: the flag is set as it goes in
    // and cleared as it leaves, so one already gone is not looked for again.
    if (!component->registered_) return;
    if (!needsCompact_) {
        auto it = std::lower_bound(components_.begin(), components_.end(), component,
                                   [](const Component* e, const Component* c) {
                                       return Before(e->stepOrder_, e->stepSerial_, c->stepOrder_,
                                                     c->stepSerial_);
                                   });
        if (it != components_.end() && *it == component) {
            if (iterating)
                *it = nullptr;
            else
                components_.erase(it);
            return;
        }
    }
    Remove(components_, component, iterating);
}

void Scene::Register(Component* component) {
    needsStartPass_ = true;
    if (iterating_ > 0) {
        pendingRegister_.push_back(component);
        return;
    }
    InsertOrdered(components_, component);
    static uint64_t serial = 0;
    component->registered_ = true;
    component->stepOrder_ = component->ExecutionOrder();
    component->stepSerial_ = ++serial;
    JoinUnstarted(component);
    if (Runtime::IsQuiet(*component)) return;
    for (int step = 0; step < 3; ++step)
        Join(static_cast<Step>(step), component);
}

void Scene::Join(Step step, Component* component) {
    const uint8_t bit = StepBit(step);
    // Steps it has shown to be the default ones (before a move between
    // scenes) it is not given again.
    if ((component->defaultSteps_ | component->inSteps_) & bit) return;
    const int s = static_cast<int>(step);
    Insert(steps_[s], {component->stepOrder_, component->stepSerial_, component}, cursors_[s]);
    component->inSteps_ |= bit;
}

// Placed by execution order, then serial, as in components_ (which a walk
// does not change: components added meanwhile wait for its end).
void Scene::JoinUnstarted(Component* component) {
    if (component->started_ || (component->inSteps_ & kUnstartedBit)) return;
    Insert(unstarted_, {component->stepOrder_, component->stepSerial_, component},
           unstartedCursors_);
    component->inSteps_ |= kUnstartedBit;
}

void Scene::Insert(std::vector<StepEntry>& list, const StepEntry& entry,
                   const std::vector<size_t*>& cursors) {
    auto later = [](const StepEntry& a, const StepEntry& b) {
        return Before(a.order, a.serial, b.order, b.serial);
    };
    auto pos = list.end();
    if (!list.empty() && later(entry, list.back()))
        pos = std::upper_bound(list.begin(), list.end(), entry, later);
    const size_t at = static_cast<size_t>(pos - list.begin());
    list.insert(pos, entry);
    // A walk already past this place would otherwise see its current entry twice.
    for (size_t* cursor : cursors)
        if (at <= *cursor) ++*cursor;
}

void Scene::Rejoin(Component* component) {
    if (!component->registered_) return;
    JoinUnstarted(component);
    if (Runtime::IsQuiet(*component)) return;
    for (int step = 0; step < 3; ++step)
        Join(static_cast<Step>(step), component);
}

void Scene::Drop(std::vector<StepEntry>& list, Component* component, bool iterating) {
    auto it = std::lower_bound(list.begin(), list.end(), component,
                               [](const StepEntry& e, const Component* c) {
                                   return Before(e.order, e.serial, c->stepOrder_, c->stepSerial_);
                               });
    // Past the entry it left during a walk, if it joined again since.
    while (it != list.end() && it->component != component)
        ++it;
    if (it == list.end()) return;
    if (iterating)
        it->component = nullptr;
    else
        list.erase(it);
}

void Scene::Unregister(Component* component) {
    std::erase(pendingRegister_, component);
    bool iterating = iterating_ > 0;
    RemoveComponent(component, iterating);
    component->registered_ = false;
    for (int step = 0; step < 3; ++step)
        if (component->inSteps_ & StepBit(static_cast<Step>(step)))
            Drop(steps_[step], component, iterating);
    if (component->inSteps_ & kUnstartedBit) Drop(unstarted_, component, iterating);
    component->inSteps_ = 0;
    if (iterating) needsCompact_ = true;
}

void Scene::Compact() {
    if (iterating_ > 0) return;
    auto gap = [](const StepEntry& e) { return !e.component; };
    if (needsCompact_) {
        std::erase(components_, nullptr);
        for (std::vector<StepEntry>& list : steps_)
            std::erase_if(list, gap);
        needsCompact_ = false;
        unstartedGaps_ = true;
    }
    if (unstartedGaps_) {
        std::erase_if(unstarted_, gap);
        unstartedGaps_ = false;
    }
    if (!pendingRegister_.empty()) {
        auto pending = std::move(pendingRegister_);
        pendingRegister_.clear();
        for (Component* c : pending)
            Register(c);
    }
}

void Scene::DestroyAll() {
    // Every component hears OnDisable and OnDestroy before anything is freed.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* go = objects_[i].get();
        for (size_t k = 0; k < go->components().size(); ++k) {
            Component* c = go->components()[k].get();
            Lifecycle::MarkPending(c);
            Lifecycle::DeliverDestroy(c);
        }
    }
    for (auto& o : objects_) {
        for (auto& c : o->components()) {
            c->registered_ = false;
            Lifecycle::Expire(c.get());
        }
        Lifecycle::Expire(o.get());
    }
    components_.clear();
    for (std::vector<StepEntry>& list : steps_)
        list.clear();
    unstarted_.clear();
    pendingRegister_.clear();
    // Children before parents, so no transform outlives the one it points at.
    while (!objects_.empty())
        objects_.pop_back();
    modules_.clear();
}

// ---- SceneManager ---------------------------------------------------------

namespace {
struct SceneEntry {
    std::string name;
    SceneManager::Builder builder;
    int buildIndex;
};

struct SceneState {
    std::vector<SceneEntry> registry;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    int pendingLoad = -1;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads;
    Event<const std::string&, Scene*> activeSceneChanged;
    Event<Scene*> sceneLoaded;
};

SceneState& S() {
    static SceneState s;
    return s;
}

const SceneEntry* FindEntry(int buildIndex) {
    for (auto& e : S().registry)
        if (e.buildIndex == buildIndex) return &e;
    return nullptr;
}

int IndexOf(std::string_view name) {
    for (auto& e : S().registry)
        if (e.name == name) return e.buildIndex;
    return -1;
}
}  // namespace

void SceneManager::Register(std::string name, Builder builder, int buildIndex) {
    auto& reg = S().registry;
    if (buildIndex < 0) buildIndex = static_cast<int>(reg.size());
    // A name or a build index names one scene: a new registration replaces the old.
    std::erase_if(
        reg, [&](const SceneEntry& e) { return e.name == name || e.buildIndex == buildIndex; });
    reg.push_back({std::move(name), std::move(builder), buildIndex});
}

void SceneManager::ClearRegistry() {
    S().registry.clear();
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(S().registry.size());
}

// Never null: with nothing loaded it makes an empty placeholder, whose index -1 cannot match a
// registered scene. No builder runs, so loaded_ is set by hand.
Scene* SceneManager::GetActiveScene() {
    auto& s = S();
    if (!s.active) {
        s.active = std::make_unique<Scene>("Untitled", -1);
        s.active->loaded_ = true;
    }
    return s.active.get();
}

Scene& SceneManager::persistentScene() {
    auto& s = S();
    if (!s.persistent) {
        s.persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
        s.persistent->loaded_ = true;
    }
    return *s.persistent;
}

void SceneManager::LoadScene(std::string_view name) {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Error("SceneManager: no scene named '" + std::string(name) + "'");
        return;
    }
    S().pendingLoad = index;
}

void SceneManager::LoadScene(int buildIndex) {
    if (!FindEntry(buildIndex)) {
        Log::Error("SceneManager: no scene with build index " + std::to_string(buildIndex));
        return;
    }
    S().pendingLoad = buildIndex;
}

// The list shares the operation with the caller, who may drop it without stopping the load. For an
// unknown index the operation comes back already done and is not queued, so code that waits on
// isDone() does not wait for ever.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    if (!FindEntry(buildIndex)) {
        Log::Error("SceneManager: no scene with build index " + std::to_string(buildIndex));
        op->done_ = true;
        return op;
    }
    op->target_ = buildIndex;
    S().asyncLoads.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Error("SceneManager: no scene named '" + std::string(name) + "'");
        auto op = std::make_shared<AsyncOperation>();
        op->done_ = true;
        return op;
    }
    return LoadSceneAsync(index);
}

void SceneManager::LoadSceneImmediate(std::string_view name) {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Error("SceneManager: no scene named '" + std::string(name) + "'");
        return;
    }
    Activate(index);
}

void SceneManager::LoadSceneImmediate(int buildIndex) {
    if (!FindEntry(buildIndex)) {
        Log::Error("SceneManager: no scene with build index " + std::to_string(buildIndex));
        return;
    }
    Activate(buildIndex);
}

// The old name is copied first because the scene that holds it is destroyed before the new one is
// built. loaded_ stays false while the builder runs and is true by the time sceneLoaded and then
// activeSceneChanged fire. An index that has left the registry since it was requested is ignored.
void SceneManager::Activate(int buildIndex) {
    auto& s = S();
    const SceneEntry* entry = FindEntry(buildIndex);
    if (!entry) return;
    std::string previous = s.active ? s.active->name() : std::string();
    s.active.reset();  // every object of the old scene hears OnDestroy here
    s.active = std::make_unique<Scene>(entry->name, entry->buildIndex);
    Scene* scene = s.active.get();
    // Comes before the builder so that timeSinceLevelLoad() already counts from zero for objects
    // being built.
    Time::Driver::SceneLoaded();
    Builder builder = entry->builder;  // the builder may register scenes
    Runtime::BeginDeferredAwake();
    builder(*scene);
    Runtime::EndDeferredAwake();
    scene->loaded_ = true;
    s.sceneLoaded.Invoke(scene);
    s.activeSceneChanged.Invoke(previous, scene);
}

void SceneManager::UnloadAll() {
    auto& s = S();
    s.active.reset();
    s.persistent.reset();
    s.pendingLoad = -1;
    s.asyncLoads.clear();
}

Event<const std::string&, Scene*>& SceneManager::activeSceneChanged() {
    return S().activeSceneChanged;
}
Event<Scene*>& SceneManager::sceneLoaded() {
    return S().sceneLoaded;
}

void SceneManager::ProcessPendingLoads() {
    auto& s = S();
    // Background loads climb to 0.9 over a few frames, then wait for activation.
    for (size_t i = 0; i < s.asyncLoads.size();) {
        auto op = s.asyncLoads[i];
        // Gives 0.3, 0.6 and 0.9 on three calls, so a load activates on the third at the earliest.
        // Without permission to activate it stays at 0.9.
        op->progress_ = std::min(0.9f, op->progress_ + 0.3f);
        if (op->progress_ >= 0.9f && op->allowSceneActivation) {
            // Erased before Activate, whose builder may queue loads of its own; op keeps the
            // operation alive. i is not advanced because the next entry has moved into this slot.
            s.asyncLoads.erase(s.asyncLoads.begin() + static_cast<long>(i));
            Activate(op->target_);
            op->progress_ = 1.0f;
            op->done_ = true;
            op->completed.Invoke();
            continue;
        }
        ++i;
    }
    if (s.pendingLoad >= 0) {
        int index = s.pendingLoad;
        // Cleared before Activate, so a LoadScene call made while this scene is built survives
        // until the next call. One made during the loop above is carried out here in the same
        // call.
        s.pendingLoad = -1;
        Activate(index);
    }
}

}  // namespace engine
