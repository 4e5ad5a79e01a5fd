/*
 * Checks how sequences place tweens, pauses and callbacks on one timeline and play it through
 * loops, delays, kills and completion. Each test builds a sequence over the fixture's floats,
 * advances the runtime in eighths of a second and compares the values and the callback log with
 * the timeline worked out by hand. The steps are linear tweens, so a value shows directly how far
 * its step has come.
 */
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "tests/engine/tween/tween_fixture.h"

using namespace engine;
using tween_test::TweenTest;

namespace {
class SequenceTest : public TweenTest {
  protected:
    float a = 0, b = 0, c = 0, d = 0;
    std::vector<std::string> log;
    // Binds a linear tween to x by reference, so x has to outlive the tween. The start value is
    // read through the getter and is not passed in.
    static Tween Of(float& x, float to, float duration) {
        return Tweens::Float([&x] { return x; }, [&x](float y) { x = y; }, to, duration)
            .SetEase(Ease::Linear);
    }
    // Makes a callback that appends its own copy of the text to the log, so the log shows the
    // order of the calls.
    auto Note(std::string text) {
        return [this, text] { log.push_back(text); };
    }
};
}  // namespace

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacks) {
    // The steps land at a 0 to 1, b 0 to 0.5, a gap until 1.5, c 1.5 to 2.5 and d 0.25 to 0.75.
    // Insert and InsertCallback take absolute times and do not lengthen the sequence here.
    Sequence s = Tweens::Sequence()
                     .Append(Of(a, 1, 1))
                     .Join(Of(b, 1, 0.5f))
                     .AppendInterval(0.5f)
                     .Append(Of(c, 1, 1))
                     .Insert(0.25f, Of(d, 1, 0.5f))
                     .InsertCallback(0.5f, Note("half"))
                     .AppendCallback(Note("end"))
                     .OnComplete(Note("complete"));
    EXPECT_FLOAT_EQ(s.duration(), 2.5f);

    Frames(2);  // 0.25 s
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    // d starts at exactly this moment, so it has not moved yet.
    EXPECT_FLOAT_EQ(d, 0);
    Frames(2);  // 0.5 s
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_FLOAT_EQ(d, 0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"half"}));
    Frames(6);  // 1.25 s: inside the interval
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(c, 0);
    Frames(4);  // 1.75 s
    EXPECT_FLOAT_EQ(c, 0.25f);
    Frames(6);  // 2.5 s
    EXPECT_FLOAT_EQ(c, 1);
    // A callback at the very end of the timeline runs before the sequence's own completion.
    EXPECT_EQ(log, (std::vector<std::string>{"half", "end", "complete"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, LaterStepsReadTheirStartWhenReached) {
    Tweens::Sequence().Append(Of(a, 5, 1)).Append(Of(a, 10, 1));
    Frames(12);
    // At 1.5 s the second step is halfway from 5 to 10. Had it read its start of 0 when it was
    // created, a would be 5 here.
    EXPECT_FLOAT_EQ(a, 7.5f);
}

TEST_F(SequenceTest, NestedDelaysAndCompletions) {
    Tweens::Sequence()
        .Append(Of(a, 1, 0.5f).SetDelay(0.5f).OnComplete(Note("a done")))
        .Append(Of(b, 1, 0.5f).SetLoops(2, LoopType::Yoyo));
    Frames(4);  // 0.5 s: a waited out its delay
    EXPECT_FLOAT_EQ(a, 0);
    Frames(4);  // 1 s
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a done"}));
    Frames(6);  // 1.75 s: b on its way back
    // b starts at 1 s, after a's delay and run, and reaches 1 at 1.5 s; half of its way back
    // leaves 0.5.
    EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(SequenceTest, RestartLoopsRewindAndReplay) {
    int loopsDone = 0;
    Sequence s = Tweens::Sequence()
                     .AppendCallback(Note("start"))
                     .Append(Of(a, 10, 1))
                     .Append(Of(a, 20, 1))
                     .SetLoops(2)
                     .OnStepComplete([&] { ++loopsDone; });
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    Frames(19);  // 2.5 s: second loop, halfway through the first step
    // The restart put a back to 0 before the first step ran again; without the rewind that step
    // would start from 20.
    EXPECT_FLOAT_EQ(a, 5);
    EXPECT_EQ(loopsDone, 1);
    // The callback at the start runs once in each loop.
    EXPECT_EQ(log.size(), 2u);
    Frames(12);
    EXPECT_FLOAT_EQ(a, 20);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(loopsDone, 2);
}

TEST_F(SequenceTest, YoyoLoopsPlayBackwards) {
    Tweens::Sequence().Append(Of(a, 10, 1)).Append(Of(a, 20, 1)).SetLoops(-1, LoopType::Yoyo);
    Frames(12);  // 1.5 s
    EXPECT_FLOAT_EQ(a, 15);
    // One pass takes 2 s, so 2.5 s is 0.5 s into the way back.
    Frames(8);  // 2.5 s: back at 1.5
    EXPECT_FLOAT_EQ(a, 15);
    Frames(12);  // 4 s: back at the start
    EXPECT_FLOAT_EQ(a, 0);
    Frames(4);  // forwards again
    EXPECT_FLOAT_EQ(a, 5);
}

TEST_F(SequenceTest, UnscaledSequenceWithDelayRunsWhileTheGameIsPaused) {
    Time::SetTimeScale(0);
    // The delay runs on unscaled time too: 1 s passes, half of it waiting, and a gets halfway.
    Tweens::Sequence().Append(Of(a, 1, 1)).SetDelay(0.5f).SetUpdate(true);
    Frames(8);
    EXPECT_FLOAT_EQ(a, 0.5f);
    Time::SetTimeScale(1);
}

TEST_F(SequenceTest, KillingTheSequenceKillsItsSteps) {
    GameObject* go = GameObject::Create("cursor");
    Tween step = Tweens::Move(&go->transform(), {1, 0, 0}, 1);
    Sequence s = Tweens::Sequence().Append(step).AppendCallback(Note("never"));
    // Steps belong to their sequence: a kill by target leaves them alone.
    EXPECT_EQ(Tweens::Kill(&go->transform()), 0);
    // The step is not counted apart from its sequence.
    EXPECT_EQ(Tweens::TotalActive(), 1);
    Frames(2);
    s.Kill();
    EXPECT_FALSE(step.IsActive());
    Frames(10);
    EXPECT_TRUE(log.empty());
    EXPECT_LT(go->transform().position().x, 1);
}

TEST_F(SequenceTest, ACallbackMayKillItsOwnSequence) {
    // Declared before it is assigned, so that the callback can capture it; the callback first runs
    // in a later frame, when s holds the sequence.
    Sequence s;
    s = Tweens::Sequence()
            .AppendCallback([&] {
                log.push_back("first");
                s.Kill();
            })
            .AppendCallback(Note("second"))
            .Append(Of(a, 1, 1));
    // Both callbacks sit at time 0, so the kill has to stop the rest of the very frame in which it
    // happens.
    Frames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_FALSE(s.IsActive());
    EXPECT_FLOAT_EQ(a, 0);
}

TEST_F(SequenceTest, CompletingJumpsToTheEnd) {
    Sequence s = Tweens::Sequence()
                     .Append(Of(a, 1, 1))
                     .Append(Of(b, 2, 1))
                     .AppendCallback(Note("end"))
                     .OnComplete(Note("complete"));
    Frames(2);
    s.Complete();
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 2);
    // Jumping ahead still runs the callbacks it passes over, in timeline order.
    EXPECT_EQ(log, (std::vector<std::string>{"end", "complete"}));
}

TEST_F(SequenceTest, SwayingBoardLoopsBetweenTwoTurns) {
    GameObject* go = GameObject::Create("board");
    Transform* t = &go->transform();
    t->SetLocalEulerAngles({0, 0, 10});
    Tweens::Sequence()
        .Append(Tweens::LocalRotate(t, {0, 0, -10}, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::LocalRotate(t, {0, 0, 10}, 0.5f).SetEase(Ease::Linear))
        .SetLoops(-1);
    Frames(2);  // 0.25 s: level
    // Compared as a signed difference from 0, because an angle of -10 may be read back as 350.
    EXPECT_NEAR(Mathf::DeltaAngle(0, t->localEulerAngles().z), 0, 0.05f);
    Frames(2);
    EXPECT_NEAR(Mathf::DeltaAngle(0, t->localEulerAngles().z), -10, 0.05f);
    // Ten frames in all make 1.25 s, a quarter second into the second 1 s loop.
    Frames(6);  // 1.25 s: second loop, level again
    EXPECT_NEAR(Mathf::DeltaAngle(0, t->localEulerAngles().z), 0, 0.05f);
}

TEST_F(SequenceTest, AStepKilledOnItsOwnLeavesItsReusedSlotAlone) {
    Tween step = Of(a, 1, 1);
    Sequence s = Tweens::Sequence().Append(step);
    step.Kill();
    // Created right after the kill, so it takes over the slot the sequence's step had.
    Tween reused = Of(b, 10, 1);
    ASSERT_EQ(reused.id().index, step.id().index);
    Frames(4);
    EXPECT_FLOAT_EQ(a, 0);
    EXPECT_FLOAT_EQ(b, 5);  // stepped once a frame by itself, not also by the sequence
    // The sequence keeps its 1 s span although its only step is gone.
    EXPECT_TRUE(s.IsActive());
}
