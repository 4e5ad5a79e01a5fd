#pragma once
// Scenes: a scene owns its objects and the per-scene state of engine modules
// (its physics world, say). One scene is active at a time; a second, hidden
// scene holds the objects kept across loads. Scenes are built by builders
// registered with a name and a build index.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {

// Per-scene state of an engine module, created on first use and destroyed
// with the scene after its objects.
class SceneModule {
  public:
    virtual ~SceneModule() = default;
};

class Scene {
  public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }

    // Every living object, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    // Components of a type on active objects (or all, with includeInactive), in creation order.
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (c && !c->isPendingDestroy() &&
                (includeInactive || c->gameObject()->activeInHierarchy()))
                if (auto* t = ComponentAs<T>(c)) out.push_back(t);
        return out;
    }
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : components_)
            if (c && !c->isPendingDestroy() &&
                (includeInactive || c->gameObject()->activeInHierarchy()))
                if (auto* t = ComponentAs<T>(c)) return t;
        return nullptr;
    }
    GameObject* Find(std::string_view name) const;

    template <typename T>
    T& GetModule() {
        auto it = modules_.find(typeid(T));
        if (it == modules_.end())
            it = modules_.emplace(typeid(T), std::make_unique<T>(*this)).first;
        return static_cast<T&>(*it->second);
    }
    template <typename T>
    T* FindModule() const {
        auto it = modules_.find(typeid(T));
        return it == modules_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // The components in creation order; destroyed ones leave null holes until
    // the end of the frame.
    const std::vector<Component*>& components() const { return components_; }

    // The per-frame steps of components.
    enum class Step { Fixed, Update, Late };
    // Calls f on every component that may take `step`, in order. f answers
    // whether the component goes on taking it; one that does not is left
    // out until Rejoin brings it back. A component that joins while the walk
    // runs is visited in this walk when its place lies ahead.
    template <typename F>
    void ForEachIn(Step step, F&& f) {
        iterating_++;
        const int s = static_cast<int>(step);
        std::vector<StepEntry>& list = steps_[s];
        size_t i = 0;
        cursors_[s].push_back(&i);
        for (; i < list.size(); ++i)
            if (Component* c = list[i].component)
                if (!f(c)) {
                    list[i].component = nullptr;
                    c->inSteps_ &= ~StepBit(step);
                    needsCompact_ = true;
                }
        cursors_[s].pop_back();
        iterating_--;
        Compact();
    }

    // Engine use: a component may take its steps again (it started, or was
    // enabled or activated), so it goes back into the step lists it left.
    void Rejoin(Component* component);

    // Engine use: a component may be ready for its first-enable step (added,
    // activated or enabled), so the next frame looks for unstarted ones.
    void RequestStartPass() { needsStartPass_ = true; }
    bool needsStartPass() const { return needsStartPass_; }
    void StartPassDone() { needsStartPass_ = false; }

    // Engine use: calls f on every component that may start, in the order
    // of components() (f may start it). One that is neither active nor
    // enabled is left out until Rejoin brings it back; one that comes back
    // while the walk runs is visited in it when its place lies ahead, as
    // with the step lists. Components added meanwhile join afterwards.
    template <typename F>
    void ForEachUnstarted(F&& f) {
        iterating_++;
        size_t i = 0;
        unstartedCursors_.push_back(&i);
        for (; i < unstarted_.size(); ++i) {
            Component* c = unstarted_[i].component;
            if (!c) continue;
            f(c);
            // Read again (f may have moved the walk along or destroyed c).
            c = unstarted_[i].component;
            if (c && (c->started_ || !c->isActiveAndEnabled())) {
                unstarted_[i].component = nullptr;
                c->inSteps_ &= ~kUnstartedBit;
                unstartedGaps_ = true;
            }
        }
        unstartedCursors_.pop_back();
        iterating_--;
        Compact();
    }

    // Calls f on every component in order. Components added meanwhile join
    // the list afterwards.
    template <typename F>
    void ForEachComponent(F&& f) {
        iterating_++;
        for (size_t i = 0; i < components_.size(); ++i) {
            // Objects waiting for the end of the frame to be destroyed still
            // take part in the frame.
            if (Component* c = components_[i]) f(c);
        }
        iterating_--;
        Compact();
    }

  private:
    friend class GameObject;
    friend class Lifecycle;
    friend class Runtime;
    friend class SceneManager;

    GameObject* Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject* object);
    void Register(Component* component);
    void Unregister(Component* component);
    void RemoveComponent(Component* component, bool iterating);
    void DestroyAll();
    void Compact();
    static uint8_t StepBit(Step step) { return static_cast<uint8_t>(1u << static_cast<int>(step)); }
    void Join(Step step, Component* component);
    void JoinUnstarted(Component* component);

    // An entry keeps its place when its component leaves during a walk, so
    // the list stays sorted for components that join meanwhile.
    struct StepEntry {
        int order;
        uint64_t serial;
        Component* component;
    };
    // Beside the step bits in Component::inSteps_: in unstarted_.
    static constexpr uint8_t kUnstartedBit = 8;
    static void Drop(std::vector<StepEntry>& list, Component* component, bool iterating);
    // Puts the entry at its place in the list and moves on the walks over it
    // (their cursors) that are already at or past that place.
    static void Insert(std::vector<StepEntry>& list, const StepEntry& entry,
                       const std::vector<size_t*>& cursors);

    std::string name_;
    int buildIndex_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    std::unordered_map<std::type_index, std::unique_ptr<SceneModule>> modules_;
    std::vector<StepEntry> steps_[3];  // by Step
    // The positions of the walks over each step list now running.
    std::vector<size_t*> cursors_[3];
    std::vector<Component*> pendingRegister_;
    // The registered components not started yet that may start (all but
    // those found neither active nor enabled since they last came back), in
    // the order of components_: the start pass walks only these instead of
    // every component of the scene, most of which started long ago or sit
    // on hidden screens and pooled objects.
    std::vector<StepEntry> unstarted_;
    // The positions of the walks over unstarted_ now running.
    std::vector<size_t*> unstartedCursors_;
    int iterating_ = 0;
    bool needsCompact_ = false;
    // Gaps in unstarted_ alone, left by the start pass: closing them need
    // not read the other lists.
    bool unstartedGaps_ = false;
    bool needsStartPass_ = true;
};

// A scene load in progress. Progress climbs to 0.9 while loading; the scene
// becomes active (progress 1, done) only once activation is allowed.
class AsyncOperation {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    Event<> completed;

  private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
    int target_ = -1;
};

class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;

    // Registers a scene; build indices are given in registration order when -1.
    static void Register(std::string name, Builder builder, int buildIndex = -1);
    static void ClearRegistry();
    static int sceneCountInBuildSettings();

    static Scene* GetActiveScene();
    // The scene that keeps objects across loads.
    static Scene& persistentScene();
    // Loads at the end of the frame, replacing the active scene. Unknown names
    // are logged and ignored.
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Loads now; for start-up and tests.
    static void LoadSceneImmediate(std::string_view name);
    static void LoadSceneImmediate(int buildIndex);
    // Unloads everything (active and persistent); for tests and shut-down.
    static void UnloadAll();

    // (name of the scene replaced, or empty; the new active scene)
    static Event<const std::string&, Scene*>& activeSceneChanged();
    // (new scene)
    static Event<Scene*>& sceneLoaded();

    // Called by the runtime once a frame.
    static void ProcessPendingLoads();

  private:
    static void Activate(int buildIndex);
};

}  // namespace engine
