/*
 * Checks the tween system from creation to kill: values, easing, loops, clocks, callbacks,
 * targets, handles and paths. Most tests drive the fixture's float v through its Linear helper and
 * move time on with Frames, whose default step is an eighth of a second, so four frames are half
 * of a one-second tween. Tweens live in a shared pool and handles only refer to its slots, which
 * is why several tests look at reuse, growth and handles whose tween has ended. A tween reads its
 * start value when it starts, not when it is made, so what happens between the two matters.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "tests/engine/tween/tween_fixture.h"

using namespace engine;
using tween_test::ExpectNear;
using tween_test::ExpectSameRotation;
using tween_test::TweenTest;

TEST_F(TweenTest, FloatReachesTargetAndCompletesOnce) {
    int completed = 0;
    Tween t = Linear(10, 1).OnComplete([&] { ++completed; });
    Frames(4);
    EXPECT_FLOAT_EQ(v, 5);
    EXPECT_TRUE(t.IsActive());
    Frames(4);
    EXPECT_FLOAT_EQ(v, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    // Stepping on after the end must not report completion a second time.
    Frames(4);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DefaultEaseAppliesToNewTweens) {
    Tweens::Float(Get(), Set(), 10, 1);
    Frames(4);
    // OutQuad gives 1 - (1 - 0.5)^2 = 0.75 of the way to 10.
    EXPECT_FLOAT_EQ(v, 7.5f);  // OutQuad at one half

    Tweens::SetDefaultEase(Ease::InQuad);
    v = 0;
    // The first tween is only halfway; left alive it would go on writing v beside the new one.
    Tweens::KillAll();
    Tweens::Float(Get(), Set(), 10, 1);
    Frames(4);
    // InQuad gives 0.5^2 = 0.25 of the way.
    EXPECT_FLOAT_EQ(v, 2.5f);
}

TEST_F(TweenTest, DelayWaitsAndReadsTheStartValueAfterIt) {
    Linear(10, 1).SetDelay(0.5f);
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(v, 0);
    v = 4;  // changed by someone else while the tween waits
    Frames(3, 0.25f);
    // Four frames of 0.25 s make 1 s: half is spent waiting and half tweening from 4 to 10, so v
    // is 7. A start value read at creation would give 5.
    EXPECT_FLOAT_EQ(v, 7);
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        int loops;
        float seconds;
        float expected;
        bool active;
    };
    // Yoyo runs odd loops backwards: 1.25 s is a quarter of the way back, 7.5, and so is 3.25 s in
    // the fourth loop. Two full yoyo loops end at the start value. Incremental begins each loop
    // where the last one ended: 4.5 s is four loops of 10 plus a half, 45.
    const Case cases[] = {
        {LoopType::Restart, 2, 1.5f, 5, true},       {LoopType::Restart, 2, 2.0f, 10, false},
        {LoopType::Yoyo, 2, 1.25f, 7.5f, true},      {LoopType::Yoyo, 2, 2.0f, 0, false},
        {LoopType::Yoyo, -1, 3.25f, 7.5f, true},     {LoopType::Incremental, 2, 1.5f, 15, true},
        {LoopType::Incremental, 3, 3.0f, 30, false}, {LoopType::Incremental, -1, 4.5f, 45, true},
    };
    for (const Case& c : cases) {
        Tweens::KillAll();
        v = 0;
        int steps = 0;
        Tween t = Linear(10, 1).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
        // Eight frames make a second, and the times in the table are all whole eighths, so the
        // cast loses nothing.
        Frames(static_cast<int>(c.seconds * 8));
        // Puts type and loop count into one number, so that a failure names its case.
        SCOPED_TRACE(static_cast<int>(c.type) * 100 + c.loops);
        EXPECT_NEAR(v, c.expected, 1e-4f);
        EXPECT_EQ(t.IsActive(), c.active);
        // One step for each finished loop, the last one included: 1.25 s gives 1, and 2.0 s of two
        // loops gives 2.
        EXPECT_EQ(steps, static_cast<int>(c.seconds));
    }
}

TEST_F(TweenTest, RelativeTargetIsAnOffset) {
    v = 2;
    // The 3 is added to the start value: 2 + 3 = 5.
    Linear(3, 1).SetRelative();
    Frames(8);
    EXPECT_FLOAT_EQ(v, 5);
}

TEST_F(TweenTest, SpeedBasedDurationComesFromTheDistance) {
    // The second argument is now a speed. A distance of 10 at 5 units a second takes 2 s, so after
    // 1 s v is 5.
    Tween t = Linear(10, 5).SetSpeedBased();
    Frames(8);
    EXPECT_FLOAT_EQ(v, 5);
    EXPECT_FLOAT_EQ(t.duration(), 2);
    Frames(8);
    EXPECT_FLOAT_EQ(v, 10);
    EXPECT_FALSE(t.IsActive());

    GameObject* go = GameObject::Create("mover");
    // The distance is the length of the vector, 5 for (3, 4, 0). At speed 10 that takes 0.5 s, so
    // one frame of 0.25 s is halfway.
    Tweens::Move(&go->transform(), {3, 4, 0}, 10).SetSpeedBased().SetEase(Ease::Linear);
    Frames(1, 0.25f);
    ExpectNear(go->transform().position(), {1.5f, 2, 0});
}

TEST_F(TweenTest, RotateModes) {
    GameObject* go = GameObject::Create("spinner");
    Transform* t = &go->transform();

    Tweens::LocalRotate(t, {0, 270, 0}, 1, RotateMode::Fast).SetEase(Ease::Linear);
    Frames(4);
    EXPECT_NEAR(t->localEulerAngles().y, 315, 0.05f);  // the short way: -45
    Frames(4);
    EXPECT_NEAR(t->localEulerAngles().y, 270, 0.05f);

    // Back to no rotation, so that both modes cover the same 270 degrees from the same start and
    // differ only in the way they turn.
    t->SetLocalRotation(Quaternion::identity());
    Tweens::LocalRotate(t, {0, 270, 0}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Frames(4);
    EXPECT_NEAR(t->localEulerAngles().y, 135, 0.05f);  // the long way round

    Tweens::KillAll();
    // A start turned by 90 degrees keeps the next two modes apart; from identity both would end in
    // the same rotation.
    const Quaternion start = Quaternion::Euler(0, 90, 0);
    t->SetLocalRotation(start);
    Tweens::LocalRotate(t, {90, 0, 0}, 1, RotateMode::LocalAxisAdd);
    Frames(8);
    // Adding about the object's own axes puts the added turn on the right of the start; adding
    // about world axes, below, puts it on the left.
    ExpectSameRotation(t->localRotation(), start * Quaternion::Euler(90, 0, 0));

    t->SetLocalRotation(start);
    Tweens::LocalRotate(t, {90, 0, 0}, 1, RotateMode::WorldAxisAdd);
    Frames(8);
    ExpectSameRotation(t->localRotation(), Quaternion::Euler(90, 0, 0) * start);
}

TEST_F(TweenTest, IncrementalSpinPassesThreeSixty) {
    GameObject* go = GameObject::Create("food");
    Transform* t = &go->transform();
    // Each loop adds 180 degrees in 2 s, so 90 degrees a second. After 5 s that is 450, which
    // reads as 90; a loop that started over from its first angle would not get there.
    Tweens::Rotate(t, t->eulerAngles() + Vector3(0, 180, 0), 2, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    Frames(24);  // 3 s: one and a half turns of 180
    EXPECT_NEAR(t->eulerAngles().y, 270, 0.05f);
    Frames(16);  // 5 s: 450 degrees
    EXPECT_NEAR(t->eulerAngles().y, 90, 0.05f);
}

TEST_F(TweenTest, PerTweenTimeScaleAndUnscaledUpdate) {
    float scaled = 0, unscaled = 0, fast = 0;
    Tweens::Float([&] { return scaled; }, [&](float x) { scaled = x; }, 1, 1).SetEase(Ease::Linear);
    Tweens::Float([&] { return unscaled; }, [&](float x) { unscaled = x; }, 1, 1)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    Tweens::Float([&] { return fast; }, [&](float x) { fast = x; }, 1, 1)
        .SetEase(Ease::Linear)
        .SetTimeScale(2);
    // A quarter of a second passes. The tween with a scale of 2 covers twice that, 0.5.
    Frames(2);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_FLOAT_EQ(fast, 0.5f);

    Time::SetTimeScale(0);
    // With the global scale at 0 only the tween on unscaled time moves. Its own scale does not
    // help the fast one, since 2 * 0 is still 0.
    Frames(2);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    EXPECT_FLOAT_EQ(fast, 0.5f);
    Time::SetTimeScale(1);
}

TEST_F(TweenTest, SetTimeScaleOfPlayingHoldsEveryPlayingTween) {
    Tween a = Linear(10, 1);
    // Reads a constant and writes nowhere: only its state and its scale matter here.
    Tween unscaled = Tweens::Float([] { return 0.0f; }, [](float) {}, 1, 1).SetUpdate(true);
    Tween paused = Tweens::Float([] { return 0.0f; }, [](float) {}, 1, 1);
    paused.Pause();
    Tweens::SetTimeScaleOfPlaying(0);
    EXPECT_FLOAT_EQ(a.timeScale(), 0);
    EXPECT_FLOAT_EQ(unscaled.timeScale(), 0);
    // The call skips paused tweens, so this one keeps its scale of 1.
    EXPECT_FLOAT_EQ(paused.timeScale(), 1);
    Frames(4);
    EXPECT_FLOAT_EQ(v, 0);
    // A scale of 0 holds a tween still without pausing it, so it counts as playing.
    EXPECT_TRUE(a.IsPlaying());
    Tweens::SetTimeScaleOfPlaying(1);
    Frames(4);
    // The held frames cost nothing and add nothing: v is where four frames from the start put it.
    EXPECT_FLOAT_EQ(v, 5);
}

TEST_F(TweenTest, ScaledTweensStepBeforeUnscaledOnes) {
    std::vector<std::string> order;
    // Made first on purpose, so that stepping in order of creation would give the reverse of the
    // expected order.
    Tweens::Float([] { return 0.0f; }, [](float) {}, 1, 1).SetUpdate(true).OnUpdate([&] {
        order.push_back("unscaled");
    });
    Tweens::Float([] { return 0.0f; }, [](float) {}, 1, 1).OnUpdate([&] {
        order.push_back("scaled");
    });
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"scaled", "unscaled"}));
}

TEST_F(TweenTest, DelayedCallsFollowTheirClock) {
    int unscaledCalls = 0, scaledCalls = 0;
    Tweens::DelayedCall(0.5f, [&] { ++unscaledCalls; });
    // The last argument false puts the call on scaled time. Without it a delayed call runs on
    // unscaled time and fires even while the global scale is 0.
    Tween scaled = Tweens::DelayedCall(
        0.5f, [&] { ++scaledCalls; }, false);
    Time::SetTimeScale(0);
    Frames(4);
    EXPECT_EQ(unscaledCalls, 1);
    EXPECT_EQ(scaledCalls, 0);
    Time::SetTimeScale(1);
    scaled.SetTimeScale(0);  // how the game holds delayed calls during an advertisement
    // The four frames would be enough for the delay of 0.5 s, but the call's own scale of 0 holds
    // it back.
    Frames(4);
    EXPECT_EQ(scaledCalls, 0);
    scaled.SetTimeScale(1);
    Frames(4);
    EXPECT_EQ(scaledCalls, 1);
}

TEST_F(TweenTest, PauseAndPlay) {
    Tween t = Linear(10, 1);
    Frames(2);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    Frames(4);
    // The four paused frames do not count: v stays at the quarter reached before the pause.
    EXPECT_FLOAT_EQ(v, 2.5f);
    t.Play();
    Frames(2);
    EXPECT_FLOAT_EQ(v, 5);
}

TEST_F(TweenTest, AnUnobservedEndlessTweenKeepsItsClockAndWritesOnceObserved) {
    // Two yoyo loops of the same number, one on a target nothing reads for a
    // while, at frame lengths that do not add up exactly.
    float watched = 0, held = 0;
    int target = 0;
    // The callbacks keep a reference to value, so the float has to live as long as its tween is
    // stepped.
    auto yoyo = [](float& value) {
        return Tweens::Float([&value] { return value; }, [&value](float x) { value = x; }, 10, 0.7f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    };
    yoyo(watched);
    yoyo(held).SetId(&target);
    Frames(3, 0.1f);
    // Finds tweens by the id given with SetId and returns how many it changed.
    EXPECT_EQ(Tweens::SetObserved(&target, false), 1);
    const float left = held;
    Frames(17, 0.1f);
    // Compared exactly: while unobserved the tween must not write at all.
    EXPECT_EQ(held, left);
    EXPECT_NE(watched, left);
    Tweens::SetObserved(&target, true);
    Frames(1, 0.1f);
    // Exact again, not nearly equal. The held tween has to add up the same frame times in the same
    // order as the watched one; catching up with one long step could differ in the last bits.
    EXPECT_EQ(held, watched);

    // A tween that ends, or reports its steps, is never held back.
    float finite = 0;
    int other = 0;
    Tweens::Float([&] { return finite; }, [&](float x) { finite = x; }, 10, 1)
        .SetEase(Ease::Linear)
        .SetId(&other);
    // This one has an end, so the switch must not hold it: four frames still bring it to 5.
    Tweens::SetObserved(&other, false);
    Frames(4);
    EXPECT_FLOAT_EQ(finite, 5);
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
    std::vector<std::string> log;
    Tween a = Linear(10, 1).OnComplete([&] { log.push_back("a complete"); }).OnKill([&] {
        log.push_back("a kill");
    });
    Frames(2);
    a.Kill();
    // A plain kill leaves the value where it was, a quarter of the way, and reports the kill but
    // no completion.
    EXPECT_FLOAT_EQ(v, 2.5f);
    EXPECT_FALSE(a.IsActive());
    EXPECT_EQ(log, (std::vector<std::string>{"a kill"}));

    log.clear();
    Tween b =
        Linear(20, 1).SetDelay(5).OnComplete([&] { log.push_back("b complete"); }).OnKill([&] {
            log.push_back("b kill");
        });
    b.Kill(true);  // still in its delay: starts, ends and completes at once
    EXPECT_FLOAT_EQ(v, 20);
    // Completion is reported before the kill, and both come even though the tween had not started.
    EXPECT_EQ(log, (std::vector<std::string>{"b complete", "b kill"}));

    // An endless loop completes at the end of its current loop.
    v = 0;
    Tween endless = Linear(10, 1).SetLoops(-1, LoopType::Yoyo);
    // Ten frames are 1.25 s, inside the second loop, which runs back from 10. The end of that loop
    // is 0, so completing goes there and not to 10.
    Frames(10);
    endless.Complete();
    EXPECT_FLOAT_EQ(v, 0);
    EXPECT_FALSE(endless.IsActive());
}

TEST_F(TweenTest, KillByTargetAndAll) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    // Move and Scale take the transform as their target by themselves, so a single Kill on it
    // finds both.
    Tweens::Move(&a->transform(), {1, 0, 0}, 1);
    Tweens::Scale(&a->transform(), 2.0f, 1);
    Tween other = Tweens::Move(&b->transform(), {1, 0, 0}, 1);
    int id = 0;
    Tween byId = Linear(10, 1).SetId(&id);
    // The target here is the GameObject, a different pointer from its transform, so killing by the
    // transform leaves this tween alone.
    Tween onObject = Linear(10, 1).SetTarget(a);
    EXPECT_TRUE(Tweens::IsTweening(&a->transform()));

    EXPECT_EQ(Tweens::Kill(&a->transform(), true), 2);
    ExpectNear(a->transform().position(), {1, 0, 0});
    ExpectNear(a->transform().localScale(), {2, 2, 2});
    EXPECT_FALSE(Tweens::IsTweening(&a->transform()));
    EXPECT_TRUE(other.IsActive());

    EXPECT_EQ(Tweens::Kill(&id), 1);
    EXPECT_FALSE(byId.IsActive());
    EXPECT_EQ(Tweens::Kill(a), 1);
    EXPECT_FALSE(onObject.IsActive());
    // A null target matches nothing: other is still alive here and must not be caught.
    EXPECT_EQ(Tweens::Kill(static_cast<const void*>(nullptr)), 0);

    Linear(5, 1);
    // Two are left: other and the one just made.
    EXPECT_EQ(Tweens::TotalActive(), 2);
    EXPECT_EQ(Tweens::KillAll(), 2);
    EXPECT_EQ(Tweens::TotalActive(), 0);
    EXPECT_FALSE(other.IsActive());
}

TEST_F(TweenTest, DestroyedTargetStopsTheTweenWithoutCallbacks) {
    GameObject* go = GameObject::Create("brick");
    int callbacks = 0;
    Tween t = Tweens::Scale(&go->transform(), 0.0f, 1)
                  .OnUpdate([&] { ++callbacks; })
                  .OnComplete([&] { ++callbacks; })
                  .OnKill([&] { ++callbacks; });
    Frames(1);
    EXPECT_EQ(callbacks, 1);
    // Kept as an address to look up by; it is not read through once the object is gone.
    const void* target = &go->transform();
    Destroy(go);
    Frames(1);  // destroyed at the end of this frame
    Frames(10);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(callbacks, 2);  // the update of the frame before the destruction, then nothing
    EXPECT_FALSE(Tweens::IsTweening(target));
}

// Every way a target can go: each must stop its tween at the next step, however
// many steps saw the target alive before, and whatever else ended meanwhile.
enum class TargetEnd {
    Destroy,
    DestroyImmediate,
    ParentDestroyed,
    ComponentDestroyed,
    SceneUnloaded,
    // A plain Object whose owner deletes it, without a call to Destroy or DestroyImmediate.
    Freed
};

class TweenTargetEndTest : public TweenTest, public ::testing::WithParamInterface<TargetEnd> {};

TEST_P(TweenTargetEndTest, StopsTheTweenAtTheNextStep) {
    GameObject* parent = GameObject::Create("shelf");
    GameObject* go = GameObject::Create("brick", &parent->transform());
    Component* part = go->AddComponent<Component>();
    // Owned by the test and part of no scene, so that the test can free it itself.
    auto bare = std::make_unique<Object>("bare");
    const void* target = nullptr;
    float value = 0, steady = 0;
    auto endless = [](float& x) {
        return Tweens::Float([&x] { return x; }, [&x](float y) { x = y; }, 10, 1)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Yoyo);
    };
    Tween t = endless(value);
    // Each way of ending needs a target that it really ends: the component, the bare object, or
    // the transform of the child.
    switch (GetParam()) {
        case TargetEnd::ComponentDestroyed:
            t.SetTarget(part), target = part;
            break;
        case TargetEnd::Freed:
            t.SetTarget(bare.get()), target = bare.get();
            break;
        default:
            t.SetTarget(&go->transform()), target = &go->transform();
            break;
    }
    // A tween that lives on, and an object that ends before the target does.
    endless(steady).SetTarget(&parent->transform());
    GameObject* other = GameObject::Create("other");
    Frames(20);
    DestroyImmediate(other);
    Frames(3);
    // Stops here if the tween has already gone, perhaps along with the unrelated object; the
    // checks below would then pass without proving anything.
    ASSERT_TRUE(t.IsActive());
    ASSERT_TRUE(Tweens::IsTweening(target));

    switch (GetParam()) {
        case TargetEnd::Destroy:
            Destroy(go);
            Frames(1);  // gone at the end of this frame
            break;
        case TargetEnd::DestroyImmediate:
            DestroyImmediate(go);
            break;
        case TargetEnd::ParentDestroyed:
            DestroyImmediate(parent);
            break;
        case TargetEnd::ComponentDestroyed:
            DestroyImmediate(part);
            break;
        case TargetEnd::SceneUnloaded:
            SceneManager::UnloadAll();
            break;
        case TargetEnd::Freed:
            bare.reset();
            break;
    }
    // Read after the target is gone, so that any write in the step that stops the tween shows up
    // as a difference.
    const float left = value;
    Frames(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(target));
    EXPECT_EQ(value, left);
}

// The values are listed by hand: a new way in the enum is tested only once it is added here, and
// it needs a case in the second switch.
INSTANTIATE_TEST_SUITE_P(EveryWay, TweenTargetEndTest,
                         ::testing::Values(TargetEnd::Destroy, TargetEnd::DestroyImmediate,
                                           TargetEnd::ParentDestroyed,
                                           TargetEnd::ComponentDestroyed, TargetEnd::SceneUnloaded,
                                           TargetEnd::Freed));

TEST_F(TweenTest, KillFromItsOwnCallbacksIsSafe) {
    // Declared apart from its tween so that the callback can capture the handle; the callback runs
    // only later, in Frames, when t is set.
    Tween t;
    int updates = 0;
    t = Linear(10, 1).OnUpdate([&] {
        ++updates;
        t.Kill();
        // Adds a tween while the list is being stepped, just after the current one was killed.
        Linear(1, 1);  // and start another one from inside
    });
    Frames(3);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(t.IsActive());
    // The tween started inside is the one left: at most three frames of its one second have
    // passed.
    EXPECT_EQ(Tweens::TotalActive(), 1);
}

TEST_F(TweenTest, HandlesStaySafeAfterTheirSlotIsReused) {
    Tween old = Linear(10, 1);
    // The index alone does not tell the old tween from the new one in the same slot; the old
    // handle has to notice the difference.
    const TweenId oldId = old.id();
    old.Kill();
    Tween reused = Linear(20, 1);
    ASSERT_EQ(reused.id().index, oldId.index);  // the pool hands the slot out again
    EXPECT_FALSE(old.IsActive());
    old.Kill();
    old.Pause();
    // None of these may reach the new tween: not the loops, not the delay, and not a callback that
    // would fail the test.
    old.SetLoops(-1).SetDelay(3).OnComplete([] { FAIL(); });
    EXPECT_TRUE(reused.IsPlaying());
    EXPECT_EQ(reused.loops(), 1);
    Frames(8);
    // Reaching 20 after one second also shows that the delay of 3 was not taken on.
    EXPECT_FLOAT_EQ(v, 20);

    // A handle that was given no tween answers like one whose tween has ended.
    Tween none;
    EXPECT_FALSE(none.IsActive());
    none.Kill(true);
    EXPECT_FLOAT_EQ(none.duration(), 0);
}

TEST_F(TweenTest, KilledAndRestartedEveryFrameKeepsOneTweenAndThePoolSize) {
    GameObject* go = GameObject::Create("runner");
    const int capacity = Tweens::capacity();
    for (int i = 0; i < 200; ++i) {
        // Killing first gives the slot back before the next tween asks for one, so 200 rounds need
        // no more room than one.
        Tweens::Kill(&go->transform());
        Tweens::Scale(&go->transform(), 1.0f + static_cast<float>(i) * 0.01f, 0.2f);
        // A sixtieth of a second is far less than the 0.2 s a tween lasts, so each is killed
        // unfinished.
        Frames(1, 1.0f / 60);
    }
    EXPECT_EQ(Tweens::TotalActive(), 1);
    EXPECT_EQ(Tweens::capacity(), capacity);
}

TEST_F(TweenTest, CapacityGrowsWithAWarning) {
    LogCapture log;
    const int capacity = Tweens::capacity();
    // Fills the pool exactly to its capacity, which must pass without a warning; only the next
    // tween makes it double.
    for (int i = 0; i < capacity; ++i)
        Linear(1, 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    Linear(1, 1);
    EXPECT_TRUE(
        log.Contains("more than " + std::to_string(capacity) + " tweens", LogLevel::Warning));
    EXPECT_EQ(Tweens::capacity(), capacity * 2);
    EXPECT_EQ(Tweens::TotalActive(), capacity + 1);
    Frames(8);
    EXPECT_EQ(Tweens::TotalActive(), 0);
}

TEST_F(TweenTest, TypedValuesAndCurves) {
    int kg = 0;
    Tweens::Int([&] { return kg; }, [&](int x) { kg = x; }, 31, 1).SetEase(Ease::Linear);
    Vector2 anchored;
    Tweens::To<Vector2>([&] { return anchored; }, [&](Vector2 x) { anchored = x; },
                        Vector2(-50, 10), 1)
        .SetEase(Ease::Linear);
    Color tint = Color::black();
    Tweens::To<Color>([&] { return tint; }, [&](Color c) { tint = c; }, Color::white(), 1)
        .SetEase(Ease::Linear);
    Frames(4);
    EXPECT_EQ(kg, 16);  // 15.5 rounds away from zero
    // Halfway from 0 to -50. The start is the vector's default value.
    EXPECT_FLOAT_EQ(anchored.x, -25);
    EXPECT_FLOAT_EQ(tint.g, 0.5f);
    Frames(4);
    EXPECT_EQ(kg, 31);

    // A curve that starts and ends at 0: the value rises and comes back.
    const AnimationCurve bump({{0, 0, 0, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, 0}});
    v = 0;
    // The curve's value scales the whole way from 0 to 2: its key of 1 at half time gives 2, and
    // its last key of 0 gives 0. A tween with such a curve ends at its start, not its target.
    Tweens::Float(Get(), Set(), 2, 1).SetEase(bump);
    Frames(4);
    EXPECT_FLOAT_EQ(v, 2);
    Frames(4);
    EXPECT_FLOAT_EQ(v, 0);

    // Starts outside the range 0 to 1, so a callback that did not run would show.
    float factor = -1;
    Tweens::Virtual(0, 1, 1, [&](float x) { factor = x; }).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_FLOAT_EQ(factor, 0.25f);
}

TEST_F(TweenTest, JumpPunchAndShakeReturnWhereTheyShould) {
    GameObject* go = GameObject::Create("figure");
    Transform* t = &go->transform();
    Tweens::Jump(t, {4, 0, 0}, 2, 1, 1).SetEase(Ease::Linear);
    Frames(4);
    // Halfway along, x is at 2 of 4 and y at the top of the single jump, which is 2 high.
    ExpectNear(t->position(), {2, 2, 0});
    Frames(4);
    ExpectNear(t->position(), {4, 0, 0});

    t->SetLocalScale(Vector3::one());
    Tweens::PunchScale(t, {0.2f, 0.2f, 0.2f}, 1, 3, 0);
    float most = 1;
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        most = std::max(most, t->localScale().x);
        EXPECT_GE(t->localScale().x, 1.0f - 1e-5f);  // no elasticity: never below the start
    }
    // The punch has to reach more than half its 0.2, or a tween that did nothing would pass the
    // other checks.
    EXPECT_GT(most, 1.1f);
    ExpectNear(t->localScale(), Vector3::one());

    Vector3 shake;
    Tweens::Shake([&] { return shake; }, [&](Vector3 x) { shake = x; }, 0.5f, {0.4f, 0.4f, 0}, 10);
    bool moved = false;
    // Four frames cover the whole 0.5 s, so after the loop the shake has ended and must be back at
    // zero.
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        moved = moved || shake.magnitude() > 0.01f;
        EXPECT_LE(std::fabs(shake.x), 0.4f + 1e-5f);
        // A strength of 0 on one axis keeps that axis still.
        EXPECT_FLOAT_EQ(shake.z, 0);
    }
    EXPECT_TRUE(moved);
    ExpectNear(shake, Vector3::zero());
}

TEST_F(TweenTest, FixedTweensStepWithThePhysics) {
    Linear(1, 1).SetUpdate(UpdateType::Fixed);
    Frames(1, 0.1f);  // five fixed steps of 0.02 s
    EXPECT_NEAR(v, 0.1f, 1e-4f);

    // The last fixed tween gone, a new one still steps; one moved back to
    // the frame step leaves the fixed step.
    Tweens::KillAll();
    // Lets a frame pass with no fixed tween left, so that fixed stepping has to begin again for
    // the next one.
    Frames(1);
    v = 0;
    Tween t = Linear(1, 1).SetUpdate(UpdateType::Fixed);
    Frames(1, 0.1f);
    EXPECT_NEAR(v, 0.1f, 1e-4f);
    t.SetUpdate(UpdateType::Normal);
    Frames(1, 0.125f);
    // The frame step adds the full 0.125 to 0.1. Still on the fixed step it would have gained only
    // six whole steps of 0.02 and stood at 0.22.
    EXPECT_NEAR(v, 0.225f, 1e-4f);
}

TEST_F(TweenTest, AnEndlessTweenGivenAStepCallbackLaterCountsOnlyTheLoopsThatFollow) {
    Tween t = Linear(10, 1).SetLoops(-1, LoopType::Restart);
    Frames(20);  // two and a half loops with nothing to report
    EXPECT_FLOAT_EQ(v, 5);
    int steps = 0;
    t.OnStepComplete([&] { ++steps; });
    Frames(3);
    // The time is 2.875 s: the two loops that ended before the callback was set are not reported
    // afterwards.
    EXPECT_EQ(steps, 0);
    Frames(1);  // the third loop ends
    EXPECT_EQ(steps, 1);
    // At exactly 3 s an endless restart loop already stands at the beginning of the next loop, so
    // v is 0 and not 10.
    EXPECT_FLOAT_EQ(v, 0);
}

TEST_F(TweenTest, TweensSurviveTheTestReset) {
    // The reset must leave the tweens hooked into the frame loop, or v would stay at 0.
    Runtime::ResetForTests();
    Linear(10, 1);
    Frames(4);
    EXPECT_FLOAT_EQ(v, 5);
}

TEST_F(TweenTest, PathsWalkTheirWaypointsAtAnEvenSpeed) {
    GameObject* go = GameObject::Create("cursor");
    Transform* t = &go->transform();
    // The path runs from the origin and is 2 + 2 = 4 long, covered in 1 s. Half the time reaches
    // the corner; three quarters is 3 units, halfway up the second leg.
    Tweens::LocalPath(t, {{2, 0, 0}, {2, 2, 0}}, 1, PathType::Linear).SetEase(Ease::Linear);
    Frames(4);
    ExpectNear(t->localPosition(), {2, 0, 0});
    Frames(2);
    ExpectNear(t->localPosition(), {2, 1, 0});
    Frames(2);
    ExpectNear(t->localPosition(), {2, 2, 0});

    // A relative Catmull-Rom loop reaches out to its waypoints (bulging a
    // little past them) and comes back.
    t->SetLocalPosition({5, 5, 0});
    Vector3 furthest;
    // The waypoints are offsets from (5, 5, 0), so the last one, all zeros, leads back to the
    // start.
    Tweens::LocalPath(t, {{1, 0, 0}, {1, 1, 0}, {0, 0, 0}}, 2, PathType::CatmullRom, 10)
        .SetRelative()
        .OnUpdate(
            [&] { furthest = Vector3::Max(furthest, t->localPosition() - Vector3(5, 5, 0)); });
    Frames(16);
    ExpectNear(t->localPosition(), {5, 5, 0});
    // The tolerance leaves room for the bulge past the waypoint as well as for frames that do not
    // fall on it.
    EXPECT_NEAR(furthest.x, 1, 0.25f);
    EXPECT_NEAR(furthest.y, 1, 0.25f);
}

TEST_F(TweenTest, EndlessLoopsKeepTheirPaceAfterHours) {
    Tween t = Linear(10, 1).SetLoops(-1, LoopType::Restart);
    Frames(1, 0.25f);
    const float first = v;
    // Days of play in one frame: the longest frame (1/3 s) stretched by the
    // tween's own time scale.
    t.SetTimeScale(3.0e6f);
    // One third of a second times 3 million is about 1,000,000 s. That is a whole number of
    // one-second loops, so the tween stands where it did, at 2.5.
    Frames(1, 1.0f);
    t.SetTimeScale(1);
    Frames(1, 1.0f / 60);
    // A sixtieth of a second later v should be about 2.67. Near a million a float moves in steps
    // of 0.0625, so a clock kept as one float of total seconds would lose this frame altogether.
    EXPECT_NEAR(v, first + 10.0f / 60, 1e-2f);
}
