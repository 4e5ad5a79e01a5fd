/*
 * Implements the handle side of tweens and the building of sequences. A handle holds only an id,
 * and each call resolves it again through Find; when that yields null, setters do nothing and
 * getters return 0 or false. Delay, relative and speed-based settings are accepted only until the
 * tween has started. A sequence takes over other tweens as nested children, kept in order of start
 * time, while its lastStart and duration decide where the next Join or Append lands.
 */
#include <algorithm>

#include "engine/core/object.h"
#include "engine/tween/pool.h"

namespace engine {

using namespace tween_detail;

bool TweenHandle::IsActive() const {
    return Find(id_) != nullptr;
}

bool TweenHandle::IsPlaying() const {
    const Slot* s = Find(id_);
    return s && !s->paused;
}

void TweenHandle::Kill(bool complete) const {
    if (Find(id_)) KillSlot(id_.index, complete);
}

void TweenHandle::Pause() const {
    if (Slot* s = Find(id_)) s->paused = true;
}

void TweenHandle::Play() const {
    if (Slot* s = Find(id_)) s->paused = false;
}

void TweenHandle::TogglePause() const {
    if (Slot* s = Find(id_)) s->paused = !s->paused;
}

float TweenHandle::timeScale() const {
    const Slot* s = Find(id_);
    return s ? s->timeScale : 0.0f;
}

float TweenHandle::duration() const {
    const Slot* s = Find(id_);
    return s ? s->duration : 0.0f;
}

float TweenHandle::delay() const {
    const Slot* s = Find(id_);
    return s ? s->delay : 0.0f;
}

float TweenHandle::elapsed() const {
    const Slot* s = Find(id_);
    return s ? static_cast<float>(std::max(0.0, s->elapsed - s->delay)) : 0.0f;
}

int TweenHandle::loops() const {
    const Slot* s = Find(id_);
    return s ? s->loops : 0;
}

int TweenHandle::completedLoops() const {
    const Slot* s = Find(id_);
    return s ? s->completedLoops : 0;
}

// Clearing useCurve lets the named ease replace a curve set earlier; the curve's keys stay in the
// slot.
void TweenHandle::SetEaseImpl(Ease ease) const {
    if (Slot* s = Find(id_)) {
        s->ease = ease;
        s->useCurve = false;
    }
}

void TweenHandle::SetEaseImpl(const AnimationCurve& curve) const {
    if (Slot* s = Find(id_)) {
        // Assigning the keys reuses the slot's storage once it is large enough.
        s->x->curve.keys().assign(curve.keys().begin(), curve.keys().end());
        s->useCurve = true;
    }
}

void TweenHandle::SetDelayImpl(float seconds) const {
    if (Slot* s = Find(id_); s && !s->started) s->delay = std::max(0.0f, seconds);
}

void TweenHandle::SetLoopsImpl(int loops, LoopType type) const {
    if (Slot* s = Find(id_)) {
        // 0 becomes a single run and anything below -1 becomes -1, the endless value.
        s->loops = loops == 0 ? 1 : std::max(-1, loops);
        // A nested tween has to have a finite length inside its sequence, so endless turns into
        // one run.
        if (s->nested && s->loops < 0) s->loops = 1;
        s->loopType = type;
    }
}

void TweenHandle::SetRelativeImpl(bool relative) const {
    if (Slot* s = Find(id_); s && !s->started) s->relative = relative;
}

void TweenHandle::SetSpeedBasedImpl(bool speedBased) const {
    if (Slot* s = Find(id_); s && !s->started) s->speedBased = speedBased;
}

// Snapping lives in the plugin, so a slot without one ignores the call.
void TweenHandle::SetSnappingImpl(bool snapping) const {
    if (Slot* s = Find(id_); s && s->plugin) s->plugin->snapping = snapping;
}

void TweenHandle::SetTimeScaleImpl(float scale) const {
    if (Slot* s = Find(id_)) s->timeScale = std::max(0.0f, scale);
}

void TweenHandle::SetUpdateImpl(UpdateType type, bool ignoreTimeScale) const {
    if (!Find(id_)) return;
    // Fixed takes precedence; ignoreTimeScale only chooses between the other two modes.
    const Mode mode = type == UpdateType::Fixed ? Mode::Fixed
                      : ignoreTimeScale         ? Mode::Unscaled
                                                : Mode::Scaled;
    SetMode(id_.index, mode);
}

// A plain id has no lifetime to follow, so the token and the watched flag of an earlier SetTarget
// are dropped. Otherwise the tween would stay tied to the old object.
void TweenHandle::SetIdImpl(const void* id) const {
    if (Slot* s = Find(id_)) {
        s->target = id;
        s->x->token.reset();
        s->watched = false;
    }
}

void TweenHandle::SetTargetImpl(const Object* object) const {
    Slot* s = Find(id_);
    if (!s || !object) return;
    Watch(*s, static_cast<const void*>(object), object->lifeToken());
}

// The target recorded is the transform's own address, but the life token comes from its game
// object. A null transform leaves the current target in place.
void TweenHandle::SetTargetImpl(const Transform* transform) const {
    Slot* s = Find(id_);
    if (!s || !transform) return;
    Watch(*s, static_cast<const void*>(transform), transform->gameObject()->lifeToken());
}

void TweenHandle::SetCallbackImpl(Event event, TweenCallback callback) const {
    Slot* s = Find(id_);
    if (!s) return;
    TweenCallback* field = nullptr;
    CallbackBit bit = kOnStart;
    switch (event) {
        case Event::Start:
            field = &s->x->onStart, bit = kOnStart;
            break;
        case Event::Update:
            field = &s->x->onUpdate, bit = kOnUpdate;
            break;
        case Event::StepComplete:
            field = &s->x->onStepComplete, bit = kOnStepComplete;
            break;
        case Event::Complete:
            field = &s->x->onComplete, bit = kOnComplete;
            break;
        case Event::Kill:
            field = &s->x->onKill, bit = kOnKill;
            break;
    }
    *field = std::move(callback);
    // The bit mirrors whether the field holds a callable, so setting an empty callback also
    // removes the event from the mask. The two must change together.
    if (*field)
        s->callbacks |= bit;
    else
        s->callbacks &= static_cast<uint8_t>(~bit);
}

Sequence Sequence::Append(const TweenHandle& tween) const {
    return Add(Place::End, 0, tween);
}

Sequence Sequence::Join(const TweenHandle& tween) const {
    return Add(Place::Join, 0, tween);
}

Sequence Sequence::Insert(float atSeconds, const TweenHandle& tween) const {
    return Add(Place::At, atSeconds, tween);
}

// The gap counts as the latest item: with duration 3, an interval of 2 sets lastStart to 3 and
// duration to 5. A following Join then starts at 3, an Append at 5. Negative gaps count as 0.
Sequence Sequence::AppendInterval(float seconds) const {
    if (Slot* s = Find(id_); s && s->kind == Kind::Sequence) {
        s->lastStart = s->duration;
        s->duration += std::max(0.0f, seconds);
    }
    return *this;
}

namespace {
// upper_bound places a child after those with the same start, so equal starts keep the order they
// were added in. The duration only grows: at duration 3, a child at 2 of length 4 makes it 6,
// while one at 0 of length 1 leaves it.
void InsertChild(Slot& seq, Child child, float length) {
    auto it = std::upper_bound(seq.x->children.begin(), seq.x->children.end(), child.start,
                               [](float t, const Child& c) { return t < c.start; });
    seq.x->children.insert(it, child);
    seq.lastStart = child.start;
    seq.duration = std::max(seq.duration, child.start + length);
}

// `place` is a Place cast to int, so reordering that enum would change which start is picked. Only
// the explicit time is clamped to 0 or more.
float StartFor(const Slot& seq, int place, float at) {
    return place == 0 ? seq.duration : place == 1 ? seq.lastStart : std::max(0.0f, at);
}
}  // namespace

Sequence Sequence::Add(Place place, float at, const TweenHandle& tween) const {
    Slot* seq = Find(id_);
    Slot* ch = Find(tween.id());
    // A tween can join one sequence only, before it starts, and never itself. A refused child
    // leaves the sequence unchanged and the chain goes on.
    if (!seq || !ch || seq == ch || seq->kind != Kind::Sequence || ch->nested || ch->started)
        return *this;
    MarkNested(ch->index);
    // The child's delay counts once and its duration once per loop: delay 0.5, duration 2 and 3
    // loops take 6.5. An endless count of -1 is measured as one run, and a zero duration leaves
    // just the delay.
    const float length =
        ch->delay + (ch->duration <= 0 ? 0 : ch->duration * std::max(1, ch->loops));
    InsertChild(
        *seq, Child{StartFor(*seq, static_cast<int>(place), at), ch->index, ch->generation, false},
        length);
    return *this;
}

// A callback becomes a child slot of its own with length 0 and the callable as its onComplete. It
// does not extend the sequence unless placed past the end, but it does move lastStart, so a later
// Join starts alongside it.
Sequence Sequence::AddCallback(Place place, float at, TweenCallback callback) const {
    Slot* seq = Find(id_);
    if (!seq || seq->kind != Kind::Sequence) return *this;
    const float start = StartFor(*seq, static_cast<int>(place), at);
    const uint32_t index = Acquire(Kind::Callback);
    Slot& ch = At(index);
    ch.x->onComplete = std::move(callback);
    if (ch.x->onComplete) ch.callbacks |= kOnComplete;
    MarkNested(index);
    // The sequence's slot may have been looked up before the pool grew; slots never move.
    InsertChild(*Find(id_), Child{start, index, ch.generation, true}, 0);
    return *this;
}

}  // namespace engine
