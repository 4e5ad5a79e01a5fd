#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

using namespace engine;

namespace {
// Entries have the form tag.Moment, such as a.Awake. Tests clear it midway to leave out the
// moments of their own set-up.
std::vector<std::string> journal;

class Recorder : public Component {
  public:
    explicit Recorder(std::string tag, int order = 0) : tag_(std::move(tag)), order_(order) {}
    int ExecutionOrder() const override { return order_; }
    void Awake() override { journal.push_back(tag_ + ".Awake"); }
    void OnEnable() override { journal.push_back(tag_ + ".OnEnable"); }
    void Start() override {
        journal.push_back(tag_ + ".Start");
        if (onStart) onStart();  // last: it may destroy this component
    }
    void Update() override {
        journal.push_back(tag_ + ".Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { journal.push_back(tag_ + ".LateUpdate"); }
    void FixedUpdate() override { journal.push_back(tag_ + ".FixedUpdate"); }
    void OnDisable() override { journal.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag_ + ".OnDestroy"); }
    std::function<void()> onUpdate;
    std::function<void()> onStart;

  private:
    std::string tag_;
    int order_;
};

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::ResetForTests();
        // Build indexes count registrations, so an empty registry makes the first scene of a test
        // number 0.
        SceneManager::ClearRegistry();
        // Cleared last, so moments caused by the reset do not count towards the test.
        journal.clear();
    }
    void TearDown() override { Runtime::ResetForTests(); }
};
}  // namespace

TEST_F(LifecycleTest, MomentsRunInFrameOrder) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>("a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    journal.clear();
    Time::SetFixedDeltaTime(0.02f);
    Runtime::Tick(0.02f);  // one fixed step, but the component has not started yet
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    journal.clear();
    // The component started in the previous tick, so the fixed step reaches it now, ahead of
    // Update.
    Runtime::Tick(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

// Each component takes the per-frame steps it overrides, in creation order
// with the others, and goes on taking them once moved into the scene kept
// across loads; steps it does not override are left out after their first call.
TEST_F(LifecycleTest, ComponentsTakeTheStepsTheyOverrideInOrder) {
    struct OnlyLate : Component {
        void LateUpdate() override { journal.push_back("late.LateUpdate"); }
    };
    struct Idle : Component {};
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>("a");
    go->AddComponent<OnlyLate>();
    go->AddComponent<Idle>();
    auto* b = go->AddComponent<Recorder>("b");
    b->SetEnabled(false);  // not called at first: it still takes its steps later
    Time::SetFixedDeltaTime(0.02f);
    Runtime::Tick(0.02f);
    Runtime::Tick(0.02f);
    b->SetEnabled(true);
    const std::vector<std::string> frame = {"a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                            "b.Update",      "a.LateUpdate",  "late.LateUpdate",
                                            "b.LateUpdate"};
    for (bool kept : {false, true}) {
        if (kept) DontDestroyOnLoad(go);
        Runtime::Tick(0.02f);
        journal.clear();
        Runtime::Tick(0.02f);
        EXPECT_EQ(journal, frame) << (kept ? "kept across loads" : "in its scene");
    }
}

// A component that cannot run (inactive or disabled) is left out of the
// frame's walks and brought back when it can run again: at its own place in
// the order, and within the same frame when that place still lies ahead, as
// if it had never left.
TEST_F(LifecycleTest, ComponentsThatComeBackTakeTheirStepsAtTheirOwnPlace) {
    auto add = [](const char* tag, int order = 0) {
        GameObject* go = GameObject::Create(tag);
        return go->AddComponent<Recorder>(tag, order);
    };
    Recorder* a = add("a");
    Recorder* b = add("b");
    Recorder* c = add("c");
    Recorder* first = add("first", -10);
    Runtime::Tick(1 / 60.f);
    b->gameObject()->SetActive(false);
    c->SetEnabled(false);
    first->gameObject()->SetActive(false);
    Runtime::Tick(1 / 60.f);  // they are walked past once and leave
    Runtime::Tick(1 / 60.f);
    // a brings back b and c (ahead of it: this frame) and first (behind it:
    // from the next frame), and b goes away and back again in the same frame.
    a->onUpdate = [&] {
        b->gameObject()->SetActive(true);
        b->gameObject()->SetActive(false);
        b->gameObject()->SetActive(true);
        c->SetEnabled(true);
        first->gameObject()->SetActive(true);
        a->onUpdate = nullptr;
    };
    journal.clear();
    Runtime::Tick(1 / 60.f);
    auto updates = [] {
        std::vector<std::string> out;
        for (const std::string& e : journal)
            if (e.ends_with(".Update")) out.push_back(e);
        return out;
    };
    EXPECT_EQ(updates(), (std::vector<std::string>{"a.Update", "b.Update", "c.Update"}));
    journal.clear();
    Runtime::Tick(1 / 60.f);
    EXPECT_EQ(updates(),
              (std::vector<std::string>{"first.Update", "a.Update", "b.Update", "c.Update"}));
    // One destroyed while it is out of the walks is simply gone.
    c->gameObject()->SetActive(false);
    Runtime::Tick(1 / 60.f);
    DestroyImmediate(c->gameObject());
    b->SetEnabled(false);
    b->SetEnabled(true);
    journal.clear();
    Runtime::Tick(1 / 60.f);
    EXPECT_EQ(updates(), (std::vector<std::string>{"first.Update", "a.Update", "b.Update"}));
}

// A scene's list of components stays in execution order, then creation,
// whichever go, in whatever order, during the frame's walk or outside it.
TEST_F(LifecycleTest, DestroyedComponentsLeaveTheSceneListInOrder) {
    struct Case {
        const char* name;
        std::vector<int> orders;   // of the components made, one object each
        std::vector<int> destroy;  // which, in this order
        bool inWalk;               // from an update, or between frames
    };
    const Case cases[] = {
        {"first, last, middle", {0, 0, 0, 0, 0}, {0, 4, 2}, false},
        {"mixed orders", {5, -10, 0, 5, -10, 0, 100}, {3, 1, 6, 0}, false},
        {"mixed orders in a walk", {5, -10, 0, 5, -10, 0, 100}, {3, 1, 6, 0}, true},
        {"all backwards in a walk", {1, 0, -1, 1, 0}, {4, 3, 2, 1, 0}, true},
        {"equal orders one by one", {2, 2, 2, 2}, {1, 2}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Runtime::ResetForTests();
        std::vector<Recorder*> made;
        for (size_t i = 0; i < k.orders.size(); ++i) {
            const std::string name = std::to_string(i);
            made.push_back(GameObject::Create(name)->AddComponent<Recorder>(name, k.orders[i]));
        }
        Recorder* host = GameObject::Create("host")->AddComponent<Recorder>("host", 1000);
        Runtime::Tick(1 / 60.f);
        auto destroy = [&] {
            for (int i : k.destroy)
                DestroyImmediate(made[i]->gameObject());
        };
        if (k.inWalk)
            host->onUpdate = [&] {
                destroy();
                host->onUpdate = nullptr;
            };
        else
            destroy();
        Runtime::Tick(1 / 60.f);

        std::vector<std::pair<int, std::string>> expected;
        for (size_t i = 0; i < k.orders.size(); ++i)
            if (std::find(k.destroy.begin(), k.destroy.end(), static_cast<int>(i)) ==
                k.destroy.end())
                expected.push_back({k.orders[i], std::to_string(i)});
        std::stable_sort(expected.begin(), expected.end(),
                         [](auto& a, auto& b) { return a.first < b.first; });
        std::vector<std::string> want;
        for (auto& e : expected)
            want.push_back(e.second);
        want.push_back("host");
        std::vector<std::string> have;
        for (Component* c : SceneManager::GetActiveScene()->components())
            have.push_back(c ? c->gameObject()->name() : "(gap)");
        EXPECT_EQ(have, want);
    }
}

TEST_F(LifecycleTest, SceneBuildDefersCreationAndHonoursExecutionOrder) {
    SceneManager::Register("Game", [](Scene& scene) {
        GameObject* a = GameObject::CreateIn(scene, "a");
        a->AddComponent<Recorder>("screen");
        GameObject* hub = GameObject::CreateIn(scene, "hub");
        hub->AddComponent<Recorder>("hub", -100);
        journal.push_back("built");
    });
    SceneManager::LoadSceneImmediate("Game");
    // The build function finishes before any Awake runs. Creation then follows the execution
    // order, and each component gets its OnEnable right after its Awake, before the next component
    // is awoken.
    EXPECT_EQ(journal, (std::vector<std::string>{"built", "hub.Awake", "hub.OnEnable",
                                                 "screen.Awake", "screen.OnEnable"}));
    journal.clear();
    Runtime::Tick(1 / 60.f);
    EXPECT_EQ(journal[0], "hub.Start");
    EXPECT_EQ(journal[1], "screen.Start");
    EXPECT_EQ(journal[2], "hub.Update");
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameWithChildren) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    parent->AddComponent<Recorder>("p");
    child->AddComponent<Recorder>("c");
    // A Ref turns false once its object is destroyed, so it can be tested afterwards, unlike the
    // raw child pointer.
    Ref<GameObject> childRef(child);
    Runtime::Tick(1 / 60.f);
    journal.clear();

    // The hook belongs to a component of the very object it destroys. This works because Destroy
    // puts the removal off to the end of the frame, when the hook has returned.
    parent->GetComponent<Recorder>()->onUpdate = [parent] { Destroy(parent); };
    Runtime::Tick(1 / 60.f);
    // The child still updates in the frame of the call.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "c.Update"), journal.end());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "c.OnDestroy"), journal.end());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "p.OnDisable"), journal.end());
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(SceneManager::GetActiveScene()->objects().empty());
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledTime) {
    GameObject* go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    // 20 ticks of 0.02 s make 0.4 s, short of the 0.5 s delay. The six ticks further down bring it
    // to 0.52 s, just past it.
    for (int i = 0; i < 20; ++i)
        Runtime::Tick(0.02f);
    EXPECT_TRUE(ref);
    for (int i = 0; i < 6; ++i)
        Runtime::Tick(0.02f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DeactivationReachesDescendantsOnce) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", &root->transform());
    GameObject* leaf = GameObject::Create("leaf", &mid->transform());
    leaf->AddComponent<Recorder>("leaf");
    journal.clear();

    root->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    // Only an ancestor is off; the leaf's own flag is untouched, which is why it can come back
    // without a call of its own.
    EXPECT_TRUE(leaf->activeSelf());
    mid->SetActive(false);  // already inactive in the hierarchy: nothing to hear
    root->SetActive(true);  // mid still off
    EXPECT_EQ(journal, (std::vector<std::string>{"leaf.OnDisable"}));
    // Now the whole chain above the leaf is on, so this call, not the one on the root, enables it.
    mid->SetActive(true);
    EXPECT_EQ(journal.back(), "leaf.OnEnable");
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnFirstActivation) {
    GameObject* go = GameObject::Create("a");
    // Switched off before the component is added, so that even Awake is held back until the first
    // activation.
    go->SetActive(false);
    go->AddComponent<Recorder>("a");
    EXPECT_TRUE(journal.empty());
    Runtime::Tick(1 / 60.f);
    EXPECT_TRUE(journal.empty());
    go->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdateButKeepsCreation) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>("a");
    r->SetEnabled(false);
    Runtime::Tick(1 / 60.f);
    // Awake and OnEnable ran when the component was added. Disabling it adds only OnDisable, and
    // the tick brings neither Start nor Update.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    r->SetEnabled(true);
    Runtime::Tick(1 / 60.f);
    EXPECT_EQ(journal.back(), "a.LateUpdate");
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>("a");
    bool added = false;
    // The hook runs in each Update of the first component, so the flag limits it to one addition.
    r->onUpdate = [&] {
        if (!added) go->AddComponent<Recorder>("b");
        added = true;
    };
    Runtime::Tick(1 / 60.f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b.Update"), 0);
    // The first tick left the new component out altogether; in this one it both starts and
    // updates, once each.
    Runtime::Tick(1 / 60.f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b.Start"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b.Update"), 1);
}

// Each frame's start pass starts the components that can start, in the
// scene's order, each seen as it is when the pass reaches it: one enabled
// ahead of the pass starts in it, one enabled behind it or added meanwhile
// waits for the next frame, one destroyed or disabled first does not start.
TEST_F(LifecycleTest, TheStartPassSeesEachComponentAsItReachesIt) {
    // a, b (disabled), c, and first (ahead of all, disabled) on their own
    // objects; `late` is enabled by the last update of the first frame and
    // starts in the second, so every case also has a component waiting to
    // start behind its changes.
    struct World {
        Recorder* a;
        Recorder* b;
        Recorder* c;
        Recorder* first;
        Recorder* late;
    };
    auto add = [](const char* tag, int order = 0) {
        return GameObject::Create(tag)->AddComponent<Recorder>(tag, order);
    };
    struct Case {
        const char* name;
        std::function<void(World&)> act;
        std::vector<std::string> want;  // moments but the per-frame steps; "|" between frames
    };
    const Case cases[] = {
        {"nothing changes",
         [](World&) {},
         {"a.Start", "c.Start", "host.Start", "late.OnEnable", "|", "late.Start", "|", "|"}},
        {"added in a Start",
         [&](World& w) { w.a->onStart = [&] { add("n", -20); }; },
         {"a.Start", "n.Awake", "n.OnEnable", "c.Start", "host.Start", "late.OnEnable", "|",
          "n.Start", "late.Start", "|", "|"}},
        {"destroyed ahead in a Start",
         [](World& w) { w.a->onStart = [go = w.c->gameObject()] { DestroyImmediate(go); }; },
         {"a.Start", "c.OnDisable", "c.OnDestroy", "host.Start", "late.OnEnable", "|", "late.Start",
          "|", "|"}},
        {"destroyed behind in a Start",
         [](World& w) { w.c->onStart = [go = w.first->gameObject()] { DestroyImmediate(go); }; },
         {"a.Start", "c.Start", "first.OnDestroy", "host.Start", "late.OnEnable", "|", "late.Start",
          "|", "|"}},
        {"destroys itself in its Start",
         [](World& w) { w.a->onStart = [go = w.a->gameObject()] { DestroyImmediate(go); }; },
         {"a.Start", "a.OnDisable", "a.OnDestroy", "c.Start", "host.Start", "late.OnEnable", "|",
          "late.Start", "|", "|"}},
        {"destroyed at the end of the frame, ahead in a Start",
         [](World& w) { w.a->onStart = [go = w.c->gameObject()] { Destroy(go); }; },
         {"a.Start", "c.Start", "host.Start", "late.OnEnable", "c.OnDisable", "c.OnDestroy", "|",
          "late.Start", "|", "|"}},
        {"disabled ahead in a Start, enabled again in an update",
         [](World& w) {
             w.a->onStart = [&w] {
                 w.c->SetEnabled(false);
                 w.a->onUpdate = [&w] {
                     w.c->SetEnabled(true);
                     w.a->onUpdate = nullptr;
                 };
             };
         },
         {"a.Start", "c.OnDisable", "host.Start", "c.OnEnable", "late.OnEnable", "|", "c.Start",
          "late.Start", "|", "|"}},
        {"enabled ahead and behind in a Start",
         [](World& w) {
             w.a->onStart = [&w] {
                 w.b->SetEnabled(true);
                 w.first->SetEnabled(true);
             };
         },
         {"a.Start", "b.OnEnable", "first.OnEnable", "b.Start", "c.Start", "host.Start",
          "late.OnEnable", "|", "first.Start", "late.Start", "|", "|"}},
        {"disabled and enabled again ahead in a Start",
         [](World& w) {
             w.a->onStart = [&w] {
                 w.c->SetEnabled(false);
                 w.c->SetEnabled(true);
             };
         },
         {"a.Start", "c.OnDisable", "c.OnEnable", "c.Start", "host.Start", "late.OnEnable", "|",
          "late.Start", "|", "|"}},
        {"activated ahead in a Start",
         [](World& w) {
             w.c->gameObject()->SetActive(false);
             w.a->onStart = [&w] { w.c->gameObject()->SetActive(true); };
         },
         {"c.OnDisable", "a.Start", "c.OnEnable", "c.Start", "host.Start", "late.OnEnable", "|",
          "late.Start", "|", "|"}},
        {"enabled, added, disabled and destroyed in an update",
         [&](World& w) {
             w.c->onUpdate = [&] {
                 w.b->SetEnabled(true);
                 w.b->SetEnabled(false);
                 w.b->SetEnabled(true);
                 Recorder* gone = add("gone");
                 DestroyImmediate(gone->gameObject());
                 Recorder* n = add("n", 5);
                 n->SetEnabled(false);
                 add("m", -20);
                 w.first->SetEnabled(true);
                 // n comes back in the next frame's update, after its pass.
                 w.c->onUpdate = [&w, n] {
                     n->SetEnabled(true);
                     w.c->onUpdate = nullptr;
                 };
             };
         },
         {"a.Start",        "c.Start",
          "host.Start",     "b.OnEnable",
          "b.OnDisable",    "b.OnEnable",
          "gone.Awake",     "gone.OnEnable",
          "gone.OnDisable", "gone.OnDestroy",
          "n.Awake",        "n.OnEnable",
          "n.OnDisable",    "m.Awake",
          "m.OnEnable",     "first.OnEnable",
          "late.OnEnable",  "|",
          "m.Start",        "first.Start",
          "b.Start",        "late.Start",
          "n.OnEnable",     "|",
          "n.Start",        "|"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Runtime::ResetForTests();
        World w{};
        w.a = add("a");
        w.b = add("b");
        w.b->SetEnabled(false);
        w.c = add("c");
        w.first = add("first", -10);
        w.first->SetEnabled(false);
        w.late = add("late", 10);
        w.late->SetEnabled(false);
        // late joins the second frame's pass, enabled by an update of the first.
        Recorder* host = add("host", 1000);
        host->onUpdate = [&w, host] {
            w.late->SetEnabled(true);
            host->onUpdate = nullptr;
        };
        journal.clear();
        k.act(w);
        std::vector<std::string> have;
        auto keep = [&] {
            for (const std::string& e : journal)
                if (!e.ends_with("Update")) have.push_back(e);
            journal.clear();
        };
        keep();
        for (int frame = 0; frame < 4; ++frame) {
            if (frame > 0) have.push_back("|");
            Runtime::Tick(1 / 60.f);
            keep();
        }
        EXPECT_EQ(have, k.want);
    }
}

TEST_F(LifecycleTest, LoadingASceneReplacesTheOldOneAndKeepsPersistentObjects) {
    SceneManager::Register("One", [](Scene& s) {
        GameObject::CreateIn(s, "one")->AddComponent<Recorder>("one");
        GameObject* keep = GameObject::CreateIn(s, "keeper");
        keep->AddComponent<Recorder>("keeper");
        // Moves the object to the persistent scene, where it outlives the change of scene.
        DontDestroyOnLoad(keep);
    });
    SceneManager::Register("Two", [](Scene& s) { GameObject::CreateIn(s, "two"); });
    std::string changedFrom;
    // The subscriber writes to a local variable by reference and the event outlives the test, so
    // it has to be cleared before the test returns.
    SceneManager::activeSceneChanged().Subscribe(
        [&](const std::string& previous, Scene*) { changedFrom = previous; });

    SceneManager::LoadSceneImmediate("One");
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0);
    journal.clear();
    // Indexes follow the order of registration: One is 0 and Two is 1.
    SceneManager::LoadScene(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "One");  // loads at the end of the frame
    Runtime::Tick(1 / 60.f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Two");
    EXPECT_EQ(changedFrom, "One");
    EXPECT_NE(std::find(journal.begin(), journal.end(), "one.OnDestroy"), journal.end());
    EXPECT_EQ(std::find(journal.begin(), journal.end(), "keeper.OnDestroy"), journal.end());
    EXPECT_NE(SceneManager::persistentScene().Find("keeper"), nullptr);
    SceneManager::activeSceneChanged().Clear();
}

TEST_F(LifecycleTest, BackgroundLoadHoldsActivation) {
    SceneManager::Register("Loading", [](Scene&) {});
    SceneManager::Register("Game", [](Scene& s) { GameObject::CreateIn(s, "level"); });
    SceneManager::LoadSceneImmediate("Loading");
    auto op = SceneManager::LoadSceneAsync("Game");
    // Set before the first tick, so the loaded scene cannot take over too early.
    op->allowSceneActivation = false;
    for (int i = 0; i < 10; ++i)
        Runtime::Tick(1 / 60.f);
    // Progress waits at 0.9 while activation is held back, however many frames pass. Once it is
    // allowed, a single tick completes the load.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Loading");
    op->allowSceneActivation = true;
    Runtime::Tick(1 / 60.f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Game");
}

namespace {
// A component reached through a second base: its interface part sits at an
// offset from its Component part.
struct Scored {
    virtual ~Scored() = default;
    int score = 7;
};
struct Labelled {
    virtual ~Labelled() = default;
    std::string label = "label";
};
// Scored is the last of three bases, so a lookup must adjust the pointer it returns. Reusing the
// Component address as it stands would make score read other bytes.
class Pickup : public Component, public Labelled, public Scored {};
class BigPickup : public Pickup {};
}  // namespace

TEST_F(LifecycleTest, LooksComponentsUpByBaseAndInterfaceTheSameEveryTime) {
    GameObject* go = GameObject::Create("pickups");
    go->AddComponent<Recorder>("plain");
    auto* big = go->AddComponent<BigPickup>();
    auto* small = go->AddComponent<Pickup>();
    // Asked twice: the second answer comes from what the first one learnt.
    for (int round = 0; round < 2; ++round) {
        // The big pickup was added first, so it is the first match for both interfaces. The cast
        // gives the adjusted address to compare with.
        EXPECT_EQ(go->GetComponent<Scored>(), static_cast<Scored*>(big));
        EXPECT_EQ(go->GetComponent<Scored>()->score, 7);
        EXPECT_EQ(go->GetComponent<Labelled>()->label, "label");
        EXPECT_EQ(go->GetComponent<BigPickup>(), big);
        EXPECT_EQ(go->GetComponents<Pickup>(), (std::vector<Pickup*>{big, small}));
        EXPECT_EQ(go->GetComponents<Scored>().size(), 2u);
        // A type that no component has must give null in both rounds, so a remembered miss stays a
        // miss.
        EXPECT_EQ(go->GetComponent<LifecycleTest>(), nullptr);
    }
}

namespace {
// Many concrete types, so that some sit past the first ones, which are
// looked up in a table of their own.
template <int N>
class Numbered : public Component, public Labelled, public Scored {};
// In runs of 150: a fold over more arguments passes some compilers' nesting limit.
template <int From, int... N>
void AddNumbered(GameObject* go, std::integer_sequence<int, N...>) {
    (go->AddComponent<Numbered<From + N>>(), ...);
}
}  // namespace

TEST_F(LifecycleTest, LooksUpComponentsOfManyTypesAsDynamicCastDoes) {
    GameObject* go = GameObject::Create("crowd");
    go->AddComponent<Recorder>("plain");
    AddNumbered<0>(go, std::make_integer_sequence<int, 150>());
    AddNumbered<150>(go, std::make_integer_sequence<int, 150>());
    ASSERT_GE(go->components().back()->concreteTypeIndex(), 300);
    for (int round = 0; round < 2; ++round) {
        for (const auto& owned : go->components()) {
            Component* c = owned.get();
            EXPECT_EQ(ComponentAs<Scored>(c), dynamic_cast<Scored*>(c));
            EXPECT_EQ(ComponentAs<Labelled>(c), dynamic_cast<Labelled*>(c));
            EXPECT_EQ(ComponentAs<Recorder>(c), dynamic_cast<Recorder*>(c));
            EXPECT_EQ(ComponentAs<Pickup>(c), nullptr);
        }
    }
    EXPECT_EQ(go->GetComponents<Scored>().size(), 300u);
    EXPECT_EQ(go->GetComponent<Numbered<299>>(), go->components().back().get());
}

// Many more types than a thread keeps at hand, asked in turn, from the main
// thread and from another: one number per type, never shared by two.
template <int N>
struct Counted : Component {};

template <int... Ns>
std::vector<std::unique_ptr<Component>> OneOfEach(std::integer_sequence<int, Ns...>) {
    std::vector<std::unique_ptr<Component>> out;
    (out.push_back(std::make_unique<Counted<Ns>>()), ...);
    return out;
}

TEST_F(LifecycleTest, EachComponentTypeHasItsOwnNumberOnEveryThread) {
    auto numbers = [] {
        std::vector<int> out;
        for (int round = 0; round < 3; ++round)
            for (auto& c : OneOfEach(std::make_integer_sequence<int, 150>()))
                out.push_back(c->concreteTypeIndex());
        return out;
    };
    const std::vector<int> here = numbers();
    std::vector<int> there;
    std::thread([&] { there = numbers(); }).join();
    EXPECT_EQ(here, there);
    const std::vector<int> first(here.begin(), here.begin() + 150);
    for (size_t i = 0; i < here.size(); ++i)
        EXPECT_EQ(here[i], first[i % 150]) << i;
    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
        << "two types, one number";
}

// A component is quiet exactly when its own type is, asked by component or
// by type, and a type declared quiet after its components were asked about
// is quiet from then on.
struct Loud : Component {};
struct HushedLater : Component {};
struct HushedChild : HushedLater {};

TEST_F(LifecycleTest, AComponentIsQuietExactlyWhenItsOwnTypeIs) {
    const auto loud = std::make_unique<Loud>();
    const auto hushed = std::make_unique<HushedLater>();
    const auto child = std::make_unique<HushedChild>();
    for (int declared = 0; declared < 2; ++declared) {
        SCOPED_TRACE(declared);
        if (declared) Runtime::DeclareQuiet(typeid(HushedLater));
        for (int ask = 0; ask < 2; ++ask) {
            EXPECT_FALSE(Runtime::IsQuiet(*loud));
            EXPECT_EQ(Runtime::IsQuiet(*hushed), declared == 1);
            EXPECT_FALSE(Runtime::IsQuiet(*child)) << "a subclass is not its base";
            EXPECT_EQ(Runtime::IsQuiet(*hushed), Runtime::IsQuiet(typeid(HushedLater)));
        }
    }
}

TEST_F(LifecycleTest, FindsComponentsAcrossTheHierarchy) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->transform());
    GameObject* grandchild = GameObject::Create("grandchild", &child->transform());
    auto* deep = grandchild->AddComponent<Recorder>("deep");
    // The search goes down more than one level: the only recorder sits on the grandchild.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), deep);
    // The upward search begins with the object itself, so the component finds itself.
    EXPECT_EQ(deep->GetComponentInParent<Recorder>(), deep);
    grandchild->SetActive(false);
    // Inactive objects are skipped unless true is passed, both here and in the search over the
    // whole scene.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 1u);
    EXPECT_EQ(SceneManager::GetActiveScene()->FindObjectsOfType<Recorder>().size(), 0u);
    EXPECT_EQ(SceneManager::GetActiveScene()->FindObjectsOfType<Recorder>(true).size(), 1u);
    // The path is relative to the root and finds the grandchild even though it is inactive.
    EXPECT_EQ(root->transform().Find("child/grandchild"), &grandchild->transform());
}

namespace {
// A component with one plain value, which a copy takes over as it is, and one pointer into the
// hierarchy, which has to be changed for the copy.
class Counter : public Cloneable<Counter> {
  public:
    int value = 0;
    Transform* target = nullptr;
    // Exchanges a pointer into the original for its counterpart in the copy. Without this the
    // copied component would go on pointing at the original's icon.
    void RemapReferences(const CloneMap& map) override { target = map.Remap(target); }
};
}  // namespace

TEST_F(LifecycleTest, InstantiateCopiesComponentsAndRemapsReferences) {
    GameObject* original = GameObject::Create("slot");
    GameObject* icon = GameObject::Create("icon", &original->transform());
    auto* counter = original->AddComponent<Counter>();
    counter->value = 7;
    counter->target = &icon->transform();
    original->transform().SetPosition({1, 2, 3});

    GameObject* copy = Instantiate(*original);
    auto* copied = copy->GetComponent<Counter>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->value, 7);
    // Compared with the icon below the copy, not the one below the original.
    EXPECT_EQ(copied->target, copy->transform().Find("icon"));
    EXPECT_EQ(copy->transform().position(), Vector3(1, 2, 3));
}
