/*
 * Stores tweens, sequences and delayed calls in pooled slots and moves them forward once per step
 * of their time mode. A step walks the list of active entries, advances the clock of each live
 * top-level slot, writes its value through the plugin and fires callbacks; a sequence drives its
 * children itself. Handles pair a slot index with a generation, which rises when the slot dies, so
 * old handles stop matching. Callbacks may kill or create tweens at any point, so code that has
 * called out compares the generation before going on, and dead slots are recycled only when the
 * outermost CallScope closes.
 */
#include "engine/tween/pool.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"

namespace engine::tween_detail {

namespace {
constexpr uint32_t kBlock = 256;
constexpr float kForever = std::numeric_limits<float>::infinity();

// The generation tells a stale entry from a slot's next user; the mode is copied here so that a
// step can pass over other modes without touching the slot.
struct Active {
    uint32_t index;
    uint32_t generation;
    Mode mode;
};

struct Pool {
    std::vector<std::unique_ptr<Slot[]>> blocks;
    uint32_t slotCount = 0;
    // Used as a stack: slots are taken from and returned to the back.
    std::vector<uint32_t> freeList;
    std::vector<Active> active;
    // Entries of `active` in each mode, so a frame step with none (the fixed
    // step, usually) does not walk the list.
    int inMode[3] = {0, 0, 0};
    // Slots that died but may still be in use further up the call stack; Flush recycles them.
    std::vector<uint32_t> pendingRelease;
    // Number of open CallScopes. Nothing is recycled while it is above 0.
    int depth = 0;
    bool activeDirty = false;
    // The two capacities are thresholds for the growth warning, not limits; the slots themselves
    // grow by blocks.
    int tweenCapacity = 0;
    int sequenceCapacity = 0;
    int liveTweens = 0;
    int liveSequences = 0;
    Ease defaultEase = Ease::OutQuad;
    bool initialised = false;
};

Pool& P() {
    static Pool pool;
    return pool;
}

// Adds whole blocks until there are at least `slots` slots. Existing blocks stay where they are,
// so references to slots survive growth.
void Grow(uint32_t slots) {
    Pool& p = P();
    while (p.slotCount < slots) {
        auto block = std::make_unique<Slot[]>(kBlock);
        const uint32_t base = p.slotCount;
        for (uint32_t i = 0; i < kBlock; ++i) {
            block[i].index = base + i;
            block[i].x = std::make_unique<SlotExtras>();
        }
        p.blocks.push_back(std::move(block));
        p.slotCount += kBlock;
        // Lowest indices first out of the free list.
        p.freeList.reserve(p.slotCount);
        for (uint32_t i = kBlock; i-- > 0;)
            p.freeList.push_back(base + i);
    }
    // With room for one entry per slot, neither list has to reallocate until the pool grows again.
    p.active.reserve(p.slotCount);
    p.pendingRelease.reserve(p.slotCount);
}

// Returns a dead slot to the free list. The generation is left alone because Die has already
// raised it, and clearing the children keeps their memory for the next sequence.
void Release(Slot& s) {
    if (s.plugin) {
        s.plugin->~Plugin();
        // The memory came from a bare `::operator new`, so it is given back separately once the
        // destructor has run; a plugin inside the slot has nothing to free.
        if (s.pluginOnHeap) ::operator delete(static_cast<void*>(s.plugin));
    }
    s.plugin = nullptr;
    s.pluginOnHeap = false;
    s.target = nullptr;
    s.x->token.reset();
    s.x->children.clear();
    s.x->curve.keys().clear();
    s.x->onStart.Reset();
    s.x->onUpdate.Reset();
    s.x->onStepComplete.Reset();
    s.x->onComplete.Reset();
    s.x->onKill.Reset();
    s.state = State::Free;
    P().freeList.push_back(s.index);
}

void Flush() {
    Pool& p = P();
    for (uint32_t index : p.pendingRelease)
        Release(At(index));
    p.pendingRelease.clear();
    if (p.activeDirty) {
        // Dead slots go, and so do nested ones, which from now on are driven by their sequence
        // alone.
        std::erase_if(p.active, [](const Active& a) {
            const Slot& s = At(a.index);
            return s.generation != a.generation || s.state != State::Alive || s.nested;
        });
        // Step skips a mode whose count is 0, so the counts have to match the shortened list.
        std::fill(std::begin(p.inMode), std::end(p.inMode), 0);
        for (const Active& a : p.active)
            ++p.inMode[static_cast<int>(a.mode)];
        p.activeDirty = false;
    }
}

void GrowthWarning(const char* what, int& capacity) {
    const int old = capacity;
    // Doubling keeps the warnings rare: 200 becomes 400, and 0 becomes 1.
    capacity = std::max(1, capacity * 2);
    Log::Warning("Tweens: more than " + std::to_string(old) + " " + what +
                 " alive at once; the pool grows to " + std::to_string(capacity));
}

// Tokens end only when objects are destroyed, which most frames none is: a
// target seen alive since the last one ended is alive still, and its token
// (in the slot's cold part, and then its control block) is not read again.
bool Expired(Slot& s) {
    // A tween without a watched target cannot expire; it runs until it completes or is killed.
    if (!s.watched) return false;
    const uint64_t ended = Object::tokensExpired();
    if (s.aliveAt == ended) return false;
    if (s.x->token.expired()) return true;
    s.aliveAt = ended;
    return false;
}

// Runs the callback if its bit is set and tells whether the slot still holds the same tween. On
// false the caller must stop, as the callback has ended it. The callback object outlives its own
// call, because release waits for the outermost CallScope.
bool Fire(Slot& s, CallbackBit bit, TweenCallback& callback, uint32_t generation) {
    if (s.callbacks & bit) callback();
    return s.generation == generation;
}

// The zero check comes first, so an endless tween of no length has length 0 and ends instead of
// looping forever. Otherwise 0.5 s with 3 loops gives 1.5, and 0 loops count as one.
float FullDuration(const Slot& s) {
    if (s.duration <= 0) return 0;
    if (s.loops < 0) return kForever;
    return s.duration * static_cast<float>(std::max(1, s.loops));
}

float ChildLength(const Slot& s) {
    return s.delay + FullDuration(s);
}

float EaseOf(const Slot& s, float fraction) {
    if (!s.useCurve) return engine::Evaluate(s.ease, fraction);
    const float length = s.x->curve.duration();
    // The fraction is stretched over the curve's own time: on a curve whose last key is at 2, a
    // fraction of 0.25 reads time 0.5.
    return s.x->curve.Evaluate(length > 0 ? fraction * length : fraction);
}

// Fraction of the current loop at time t, with its loop index.
float LoopFraction(const Slot& s, double t, int& loop) {
    if (s.duration <= 0) {
        loop = 0;
        return 1;
    }
    // With a duration of 2, t = 3.5 gives loop 1 and local 1.5, a fraction of 0.75; Yoyo mirrors
    // the odd loop, making it 0.25.
    loop = static_cast<int>(std::floor(t / s.duration));
    float local = static_cast<float>(t - static_cast<double>(loop) * s.duration);
    // At the very end the division names a loop that does not exist: 3 loops of 2 s at t = 6 give
    // loop 3, local 0. Holding the last loop at its full length keeps the final value from jumping
    // back to the start.
    if (s.loops > 0 && loop >= s.loops) {
        loop = s.loops - 1;
        local = s.duration;
    }
    if (s.loopType == LoopType::Yoyo && (loop & 1)) local = s.duration - local;
    return std::clamp(local / s.duration, 0.0f, 1.0f);
}

void Die(Slot& s, bool fireKill);
void Evaluate(Slot& s, double t);

bool Live(const Slot& s, const Child& c) {
    return s.generation == c.generation && s.state == State::Alive;
}

// Runs once the delay is over, so the start value is the one the target has at that moment, not at
// creation. `started` is set first, so a callback that gets back here does not start the tween
// twice.
void Startup(Slot& s) {
    s.started = true;
    if (s.kind == Kind::Tween && s.plugin) {
        if (!Expired(s)) s.plugin->Start(s.relative);
        if (s.speedBased) {
            // Until now a speed-based tween kept its speed in `duration`: a distance of 10 at
            // speed 4 becomes 2.5 seconds.
            const float speed = s.duration;
            s.duration = speed > 0 ? s.plugin->Distance() / speed : 0;
        }
    }
    Fire(s, kOnStart, s.x->onStart, s.generation);
}

// Places a child at `local`, its time since its place in the sequence, delay included. Positions
// before the delay's end leave an unstarted child alone and hold a started one at its start value.
void EvaluateChild(Slot& ch, float local) {
    // A finished child stays clamped at its end, so this stops it from writing the same value on
    // each step over a later child that animates the same thing.
    if (local == ch.lastEval) return;
    ch.lastEval = local;
    float t = local - ch.delay;
    if (t < 0) {
        if (!ch.started) return;
        t = 0;
    }
    const uint32_t gen = ch.generation;
    if (!ch.started) {
        Startup(ch);
        if (ch.generation != gen) return;
    }
    Evaluate(ch, t);
    if (ch.generation != gen || !Fire(ch, kOnUpdate, ch.x->onUpdate, gen)) return;
    // `completeFired` keeps this to one call until RewindChildren clears it for the next loop.
    if (t >= FullDuration(ch) && !ch.completeFired) {
        ch.completeFired = true;
        Fire(ch, kOnComplete, ch.x->onComplete, gen);
    }
}

// Plays a sequence's children from position `from` to `to` within one loop.
void Advance(Slot& seq, float from, float to) {
    const uint32_t gen = seq.generation;
    if (to >= from) {
        for (size_t i = 0; i < seq.x->children.size(); ++i) {
            // Copied, because a callback may add children and move the vector's storage.
            const Child c = seq.x->children[i];
            Slot& ch = At(c.index);
            if (!Live(ch, c)) continue;
            if (c.callback) {
                // The start of the range is excluded and its end included, so a callback on the
                // border of two steps fires once. A sequence begins at -1, which lets a callback
                // at 0 fire too.
                if (from < c.start && c.start <= to)
                    Fire(ch, kOnComplete, ch.x->onComplete, ch.generation);
            } else {
                const float local = to - c.start;
                // A child not yet reached is left untouched; one that was already played is
                // brought back to its beginning.
                if (local < 0 && ch.lastEval < 0) continue;
                EvaluateChild(ch, std::clamp(local, 0.0f, ChildLength(ch)));
            }
            if (seq.generation != gen) return;
        }
    } else {
        // Backwards the latest child goes first, so where several drive one value the earliest has
        // the last word. Callback entries do not fire in this direction.
        for (size_t i = seq.x->children.size(); i-- > 0;) {
            const Child c = seq.x->children[i];
            Slot& ch = At(c.index);
            if (c.callback || !Live(ch, c) || ch.lastEval < 0) continue;
            EvaluateChild(ch, std::clamp(to - c.start, 0.0f, ChildLength(ch)));
            if (seq.generation != gen) return;
        }
    }
}

// Puts every child back at its start, latest first, so a restarting loop
// begins from the values the sequence first saw.
void RewindChildren(Slot& seq) {
    for (size_t i = seq.x->children.size(); i-- > 0;) {
        const Child c = seq.x->children[i];
        Slot& ch = At(c.index);
        if (c.callback || !Live(ch, c)) continue;
        if (ch.lastEval >= 0 && ch.started) {
            // EvaluateSequence only moves its loop count forward, so a nested sequence cannot be
            // rewound by evaluating it at 0.
            if (ch.kind == Kind::Sequence) {
                RewindChildren(ch);
                ch.seqPos = -1;
                ch.seqLoop = 0;
            } else {
                Evaluate(ch, 0);
            }
        }
        // -1 means not reached, so the next pass evaluates the child even at the same position.
        // `started` stays set: the start value is not read again and onStart does not repeat.
        ch.lastEval = -1;
        ch.completeFired = false;
        ch.completedLoops = 0;
    }
}

void EvaluateSequence(Slot& seq, double t) {
    const uint32_t gen = seq.generation;
    const float dur = seq.duration;
    if (dur <= 0) {
        Advance(seq, seq.seqPos, 0);
        if (seq.generation == gen) seq.seqPos = 0;
        return;
    }
    int loop = static_cast<int>(std::floor(t / dur));
    float local = static_cast<float>(t - static_cast<double>(loop) * dur);
    if (seq.loops > 0 && loop >= seq.loops) {
        loop = seq.loops - 1;
        local = dur;
    }
    const bool yoyo = seq.loopType == LoopType::Yoyo;
    // Plays out every loop passed since the last step, so a long frame skips no child or callback.
    // With a length of 2, a restarting sequence going from 1.5 to t = 4.5 plays 1.5 to 2, then a
    // whole loop, then up to 0.5.
    while (seq.seqLoop < loop) {
        const bool back = yoyo && (seq.seqLoop & 1);
        Advance(seq, seq.seqPos, back ? 0 : dur);
        if (seq.generation != gen) return;
        ++seq.seqLoop;
        if (yoyo) {
            // Yoyo goes on from the end where it turned, while other loop types rewind and begin
            // again before 0.
            seq.seqPos = back ? 0 : dur;
        } else {
            RewindChildren(seq);
            seq.seqPos = -1;
        }
    }
    const bool back = yoyo && (loop & 1);
    // The ease bends the position within the current loop; the caught-up loops above simply run to
    // their ends.
    const float pos = dur * EaseOf(seq, (back ? dur - local : local) / dur);
    Advance(seq, seq.seqPos, pos);
    if (seq.generation == gen) seq.seqPos = pos;
}

void Evaluate(Slot& s, double t) {
    switch (s.kind) {
        case Kind::Callback:
            // A delayed call has no value to write; Goto or Advance fires its onComplete.
            return;
        case Kind::Sequence:
            EvaluateSequence(s, t);
            return;
        case Kind::Tween: {
            if (!s.plugin || Expired(s)) return;
            int loop = 0;
            const float fraction = LoopFraction(s, t, loop);
            // Incremental loops add whole changes: from 0 by 10, loop 2 at eased progress 0.5
            // gives 25.
            s.plugin->Apply(EaseOf(s, fraction), s.loopType == LoopType::Incremental ? loop : 0);
            return;
        }
    }
}

// Moves a top-level tween to time t (delay excluded) and runs its callbacks;
// `forceDone` ends it there (an endless loop at the end of its current loop).
void Goto(Slot& s, double t, bool forceDone) {
    const uint32_t gen = s.generation;
    const float full = FullDuration(s);
    bool done = forceDone || t >= full;
    if (forceDone && full == kForever)
        t = (std::floor(t / s.duration) + 1.0) * s.duration;
    else if (done)
        t = full;
    // The value is written before any callback runs, so callbacks see the target already moved.
    Evaluate(s, t);
    if (s.generation != gen || !Fire(s, kOnUpdate, s.x->onUpdate, gen)) return;
    int loopsDone = s.duration > 0 ? static_cast<int>(std::floor(t / s.duration)) : 1;
    if (s.loops > 0) loopsDone = std::min(loopsDone, s.loops);
    // A frame that crosses several loops reports each of them. The count rises before the call, so
    // a loop is not reported twice if the callback steps the tween again.
    while (s.completedLoops < loopsDone) {
        ++s.completedLoops;
        if (!Fire(s, kOnStepComplete, s.x->onStepComplete, gen)) return;
    }
    // onComplete comes before onKill; if it killed the tween itself, Fire returns false and Die is
    // not called again.
    if (done && Fire(s, kOnComplete, s.x->onComplete, gen)) Die(s, true);
}

// An endless tween with no callbacks: what Goto does for it, without the
// end it never reaches. Its loops are still counted, for a callback added later.
void StepEndless(Slot& s, double t) {
    const uint32_t gen = s.generation;
    int loop = 0;
    const float fraction = LoopFraction(s, t, loop);
    if (!Expired(s)) {
        s.plugin->Apply(EaseOf(s, fraction), s.loopType == LoopType::Incremental ? loop : 0);
        // The setter may have ended the tween.
        if (s.generation != gen) return;
    }
    s.completedLoops = std::max(s.completedLoops, loop);
}

// Advances one top-level slot by a frame. The order matters: a vanished target is noticed before
// anything is read from or written to it, and Startup comes before the first value.
void StepTop(Slot& s, float dt) {
    if (s.paused) return;
    if (Expired(s)) {
        // The target is gone, so the tween ends silently, without onComplete or onKill.
        Die(s, false);
        return;
    }
    const float d = dt * s.timeScale;
    // With no time passing a running tween rests, but a new one may still start and write its
    // first value.
    if (d <= 0 && s.started) return;
    s.elapsed += d;
    if (s.elapsed < s.delay) return;
    if (!s.started) {
        const uint32_t gen = s.generation;
        Startup(s);
        if (s.generation != gen) return;
    }
    // An endless tween with nothing to report, on a target nothing reads:
    // its clock runs on, and the first step once the target is read again
    // writes the value of that moment, as if it had written every step.
    if (s.unobserved && s.loops < 0 && s.kind == Kind::Tween && !s.callbacks) return;
    // Time beyond the delay is not lost: a delay of 0.5 with 0.6 elapsed starts at 0.1.
    const double t = s.elapsed - s.delay;
    // Most tweens: one plain play with nothing to report until the end.
    if (s.kind == Kind::Tween && s.loops == 1 && t < s.duration && !(s.callbacks & kOnUpdate) &&
        s.plugin) {
        // Below one duration there is no loop index or clamping to work out, and nothing is read
        // from the slot after the setter has run.
        s.plugin->Apply(EaseOf(s, static_cast<float>(t / s.duration)), 0);
        return;
    }
    // An endless tween of zero length has to go through Goto, which completes it.
    if (s.kind == Kind::Tween && s.loops < 0 && !s.callbacks && s.plugin && s.duration > 0) {
        StepEndless(s, t);
        return;
    }
    Goto(s, t, false);
}

void Step(Mode mode, float dt) {
    CallScope scope;
    Pool& p = P();
    if (p.inMode[static_cast<int>(mode)] == 0) return;
    // Fixed before the walk, so tweens created by callbacks wait for the next step.
    const size_t n = p.active.size();
    for (size_t i = 0; i < n; ++i) {
        // Copied, since a tween created meanwhile may make `active` reallocate.
        const Active a = p.active[i];
        if (a.mode != mode) continue;
        Slot& s = At(a.index);
        if (s.generation != a.generation || s.state != State::Alive || s.nested) continue;
        StepTop(s, dt);
    }
}

// Ends a slot without recycling it: its contents stay readable until Flush, for callers still
// working with it. A repeated call returns at the state check.
void Die(Slot& s, bool fireKill) {
    if (s.state != State::Alive) return;
    CallScope scope;
    Pool& p = P();
    s.state = State::Dying;
    // Raised before onKill, so inside that callback the tween's handles no longer find it.
    ++s.generation;
    if (s.kind == Kind::Sequence)
        --p.liveSequences;
    else
        --p.liveTweens;
    if (fireKill && (s.callbacks & kOnKill)) s.x->onKill();
    // Children end with their sequence, but their own onKill is not fired.
    for (const Child& c : s.x->children)
        if (Live(At(c.index), c)) Die(At(c.index), false);
    p.pendingRelease.push_back(s.index);
    p.activeDirty = true;
}

void CompleteSlot(Slot& s) {
    const uint32_t gen = s.generation;
    if (!s.started) {
        // Completing during the delay skips the rest of it; Startup still has to run so that Goto
        // has a start value to work from.
        s.elapsed = std::max(s.elapsed, static_cast<double>(s.delay));
        Startup(s);
        if (s.generation != gen) return;
    }
    Goto(s, std::max(0.0, s.elapsed - s.delay), true);
}

// Calls `f` on each live top-level slot and counts those for which it returns true. The scope and
// the fixed length let `f` kill or create tweens during the walk.
template <typename F>
int ForEachTop(F&& f) {
    CallScope scope;
    Pool& p = P();
    int count = 0;
    const size_t n = p.active.size();
    for (size_t i = 0; i < n; ++i) {
        const Active a = p.active[i];
        Slot& s = At(a.index);
        if (s.generation != a.generation || s.state != State::Alive || s.nested) continue;
        if (f(s)) ++count;
    }
    return count;
}
}  // namespace

CallScope::CallScope() {
    ++P().depth;
}

CallScope::~CallScope() {
    // Scopes nest, as when a callback kills another tween, and only the outermost one recycles
    // slots.
    if (--P().depth == 0) Flush();
}

// No checks: the index must belong to a slot that exists. With 256 slots to a block, index 300 is
// slot 44 of block 1.
Slot& At(uint32_t index) {
    return P().blocks[index / kBlock][index % kBlock];
}

// Turns a handle into its slot, or null once the tween has died or its slot has been reused.
Slot* Find(TweenId id) {
    if (id.index >= P().slotCount) return nullptr;
    Slot& s = At(id.index);
    return s.generation == id.generation && s.state == State::Alive ? &s : nullptr;
}

// Takes a free slot and resets what its last user left in it, apart from the parts Release has
// already cleared. The first use initialises the pool, which also registers the frame hooks.
uint32_t Acquire(Kind kind) {
    Pool& p = P();
    if (!p.initialised) Tweens::Init();
    if (p.freeList.empty()) Grow(p.slotCount + kBlock);
    const uint32_t index = p.freeList.back();
    p.freeList.pop_back();
    Slot& s = At(index);
    s.state = State::Alive;
    s.kind = kind;
    s.mode = Mode::Scaled;
    s.loopType = LoopType::Restart;
    s.paused = s.started = s.nested = s.relative = s.speedBased = false;
    s.useCurve = s.watched = s.completeFired = s.unobserved = false;
    // The default ease is for value tweens; sequences and delayed calls run linearly unless told
    // otherwise.
    s.ease = kind == Kind::Tween ? p.defaultEase : Ease::Linear;
    s.callbacks = 0;
    s.loops = 1;
    s.completedLoops = 0;
    s.duration = s.delay = 0;
    s.elapsed = 0;
    s.timeScale = 1;
    s.lastEval = -1;
    s.seqPos = -1;
    s.seqLoop = 0;
    s.lastStart = 0;
    if (kind == Kind::Sequence) {
        if (++p.liveSequences > p.sequenceCapacity) GrowthWarning("sequences", p.sequenceCapacity);
        if (s.x->children.capacity() < 8) s.x->children.reserve(8);
    } else if (++p.liveTweens > p.tweenCapacity) {
        GrowthWarning("tweens", p.tweenCapacity);
    }
    p.active.push_back({index, s.generation, Mode::Scaled});
    ++p.inMode[static_cast<int>(Mode::Scaled)];
    return index;
}

// First half of making a tween: the caller constructs the plugin in the returned memory and then
// hands it to CommitTween. A plugin of 176 bytes still fits in the slot, one of 177 goes to the
// heap, and `onHeap` must be passed on so that Release frees it.
NewSlot AcquireTweenSlot(size_t size, size_t align) {
    const uint32_t index = Acquire(Kind::Tween);
    if (size <= kPluginCapacity && align <= alignof(std::max_align_t))
        return {index, At(index).storage, false};
    return {index, ::operator new(size), true};
}

uint32_t CommitTween(uint32_t index, Plugin* plugin, bool onHeap) {
    Slot& s = At(index);
    s.plugin = plugin;
    s.pluginOnHeap = onHeap;
    return s.generation;
}

void SetMode(uint32_t index, Mode mode) {
    Pool& p = P();
    Slot& s = At(index);
    s.mode = mode;
    // Searched from the back, where a tween just made has its entry. The entry's mode and the
    // counts must change together, or Step could skip a mode that has work.
    for (size_t i = p.active.size(); i-- > 0;) {
        if (p.active[i].index == index && p.active[i].generation == s.generation) {
            --p.inMode[static_cast<int>(p.active[i].mode)];
            ++p.inMode[static_cast<int>(mode)];
            p.active[i].mode = mode;
            return;
        }
    }
}

void KillSlot(uint32_t index, bool complete) {
    Slot& s = At(index);
    if (s.state != State::Alive) return;
    CallScope scope;
    if (complete)
        CompleteSlot(s);
    else
        Die(s, true);
}

void MarkNested(uint32_t index) {
    Slot& s = At(index);
    s.nested = true;
    // An endless child would give its sequence no finite length, so it plays once.
    if (s.loops < 0) s.loops = 1;
    s.lastEval = -1;
    // The entry leaves `active` at the next Flush; until then the walks skip it by its `nested`
    // flag.
    P().activeDirty = true;
}

void Watch(Slot& s, const void* target, std::weak_ptr<void> token) {
    s.target = target;
    s.x->token = std::move(token);
    s.watched = true;
    // An earlier mark belonged to another token, so the first check has to read this one.
    s.aliveAt = kNotSeenAlive;
}

}  // namespace engine::tween_detail

namespace engine {

using namespace tween_detail;

void Tweens::Init(int tweenCapacity, int sequenceCapacity) {
    Pool& p = P();
    p.tweenCapacity = std::max(p.tweenCapacity, tweenCapacity);
    p.sequenceCapacity = std::max(p.sequenceCapacity, sequenceCapacity);
    // Rounded up to whole blocks: a total of 300 asks for 512 slots. Later calls can raise the
    // capacities but not lower them.
    const auto want = static_cast<uint32_t>(std::max(0, tweenCapacity + sequenceCapacity));
    Grow((want + kBlock - 1) / kBlock * kBlock);
    if (p.initialised) return;
    p.initialised = true;
    // Hooks stay registered for the process: they survive test resets.
    Runtime::AddHook(FramePhase::Tweens,
                     [] { Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
    Runtime::AddHook(FramePhase::FixedStep, [] { FixedUpdate(Time::fixedDeltaTime()); });
}

void Tweens::SetDefaultEase(Ease ease) {
    P().defaultEase = ease;
}

Ease Tweens::defaultEase() {
    return P().defaultEase;
}

void Tweens::Update(float deltaTime, float unscaledDeltaTime) {
    Step(Mode::Scaled, deltaTime);
    Step(Mode::Unscaled, unscaledDeltaTime);
}

void Tweens::FixedUpdate(float fixedDeltaTime) {
    Step(Mode::Fixed, fixedDeltaTime);
}

engine::Sequence Tweens::Sequence() {
    const uint32_t index = Acquire(Kind::Sequence);
    return engine::Sequence(TweenId{index, At(index).generation});
}

Tween Tweens::MakeDelayedCall(float seconds, TweenCallback fn, bool ignoreTimeScale) {
    const uint32_t index = Acquire(Kind::Callback);
    Slot& s = At(index);
    // The wait is the duration of a tween without a value; 0 or less fires on the next step of its
    // mode.
    s.duration = std::max(0.0f, seconds);
    s.ease = Ease::Linear;
    s.x->onComplete = std::move(fn);
    // An empty function leaves the bit clear, so Fire does not call it.
    if (s.x->onComplete) s.callbacks |= kOnComplete;
    if (ignoreTimeScale) SetMode(index, Mode::Unscaled);
    return Tween(TweenId{index, s.generation});
}

void Tweens::SetDuration(const Tween& t, float duration) {
    // An ended tween is ignored. For a speed-based one that has not started, this number is still
    // its speed.
    if (Slot* s = Find(t.id())) s->duration = std::max(0.0f, duration);
}

int Tweens::Kill(const void* target, bool complete) {
    // Tweens without a target hold null, so without this check a null argument would kill them
    // all.
    if (!target) return 0;
    return ForEachTop([&](Slot& s) {
        if (s.target != target) return false;
        KillSlot(s.index, complete);
        return true;
    });
}

int Tweens::Kill(const Object* target, bool complete) {
    // The cast picks the `const void*` overload; without it the function would call itself.
    return Kill(static_cast<const void*>(target), complete);
}

int Tweens::Kill(const Transform* target, bool complete) {
    return Kill(static_cast<const void*>(target), complete);
}

int Tweens::KillAll(bool complete) {
    return ForEachTop([&](Slot& s) {
        KillSlot(s.index, complete);
        return true;
    });
}

// Counts the tweens it changed, so pausing a target twice returns 0 the second time. Nested tweens
// are not reached; their sequence has to be paused.
int Tweens::Pause(const void* target) {
    return ForEachTop([&](Slot& s) {
        if (!target || s.target != target || s.paused) return false;
        s.paused = true;
        return true;
    });
}

int Tweens::Play(const void* target) {
    return ForEachTop([&](Slot& s) {
        if (!target || s.target != target || !s.paused) return false;
        s.paused = false;
        return true;
    });
}

int Tweens::PauseAll() {
    return ForEachTop([](Slot& s) {
        if (s.paused) return false;
        s.paused = true;
        return true;
    });
}

int Tweens::PlayAll() {
    return ForEachTop([](Slot& s) {
        if (!s.paused) return false;
        s.paused = false;
        return true;
    });
}

int Tweens::SetObserved(const void* target, bool observed) {
    return ForEachTop([&](Slot& s) {
        // Already in the wanted state, so it is not counted.
        if (!target || s.target != target || s.unobserved == !observed) return false;
        s.unobserved = !observed;
        return true;
    });
}

bool Tweens::IsTweening(const void* target, bool onlyPlaying) {
    if (!target) return false;
    return ForEachTop([&](Slot& s) {
               // A tween whose target is gone no longer counts, even if no step has removed it
               // yet.
               return s.target == target && !(onlyPlaying && s.paused) && !Expired(s);
           }) > 0;
}

bool Tweens::IsTweening(const Object* target, bool onlyPlaying) {
    return IsTweening(static_cast<const void*>(target), onlyPlaying);
}

bool Tweens::IsTweening(const Transform* target, bool onlyPlaying) {
    return IsTweening(static_cast<const void*>(target), onlyPlaying);
}

// Paused tweens and those made later keep their own scale.
void Tweens::SetTimeScaleOfPlaying(float scale) {
    ForEachTop([&](Slot& s) {
        if (s.paused) return false;
        s.timeScale = scale;
        return true;
    });
}

// A sequence counts as one, whatever it holds.
int Tweens::TotalActive() {
    return ForEachTop([](Slot&) { return true; });
}

int Tweens::TotalPlaying() {
    return ForEachTop([](Slot& s) { return !s.paused; });
}

int Tweens::capacity() {
    return P().tweenCapacity;
}

}  // namespace engine
