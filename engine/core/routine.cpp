/*
 * Runs coroutines and delayed callbacks from two global lists that are stepped by the frame loop.
 * Start takes the coroutine frame out of its Routine, stores it in an Entry and resumes it up to
 * its first wait. A co_await goes through await_transform, which records in the promise what the
 * routine waits for; Step later passes that record to WaitOver and resumes the routine once the
 * wait is over. Stopping only flags an entry, and Step destroys flagged frames after its loop,
 * when no routine is running.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

using Kind = detail::RoutineWait::Kind;

namespace {
struct Entry {
    uint64_t id;
    Routine::Handle handle;
    std::weak_ptr<void> ownerToken;
    // An empty weak_ptr also reports expired, so this flag tells a routine without an owner from
    // one whose owner is gone.
    bool hasOwner;
    const void* owner;
    bool finished = false;
};

struct RoutineState {
    // Held by pointer so that an Entry keeps its address when a running routine starts another and
    // the vector grows.
    std::vector<std::unique_ptr<Entry>> entries;
    uint64_t nextId = 1;
    Entry* current = nullptr;
};

RoutineState& S() {
    static RoutineState s;
    return s;
}

// Finished entries count as absent, so IsRunning turns false as soon as Stop flags one, before its
// frame is freed. Ids start at 1, so a default handle matches nothing.
Entry* FindEntry(uint64_t id) {
    for (auto& e : S().entries)
        if (e->id == id && !e->finished) return e.get();
    return nullptr;
}

void Resume(Entry* entry) {
    auto& s = S();
    // Starting a child resumes it from inside its parent, so the outer entry has to be put back
    // afterwards.
    Entry* previous = s.current;
    s.current = entry;
    entry->handle.promise().wait = {};
    entry->handle.resume();
    s.current = previous;
    if (entry->handle.done()) entry->finished = true;
}

bool WaitOver(const detail::RoutineWait& w, bool endOfFrame) {
    // Splits the waits between the two kinds of step: EndOfFrame waits can end only in the late
    // one, all others only in the normal one.
    if ((w.kind == Kind::EndOfFrame) != endOfFrame) return false;
    switch (w.kind) {
        case Kind::None:
            return true;
        case Kind::Seconds:
            // The slack absorbs rounding in the clock: with until at 0.5, a time of 0.4999999995
            // already counts.
            return Time::time() >= w.until - 1e-9;
        case Kind::SecondsRealtime:
            return Time::unscaledTime() >= w.until - 1e-9;
        case Kind::Frame:
            return Time::frameCount() >= w.frame;
        case Kind::EndOfFrame:
            return true;
        case Kind::Until:
            return w.condition();
        case Kind::Child:
            return !Routines::IsRunning({w.child});
    }
    return true;
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
    Log::Error("A routine threw an exception");
    std::abort();
}

using Suspend = Routine::promise_type::Suspend;

Suspend Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = {Kind::Seconds, Time::time() + w.seconds, 0, {}, 0};
    return {};
}
Suspend Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = {Kind::SecondsRealtime, Time::unscaledTime() + w.seconds, 0, {}, 0};
    return {};
}
Suspend Routine::promise_type::await_transform(NextFrame) {
    wait = {Kind::Frame, 0, Time::frameCount() + 1, {}, 0};
    return {};
}
Suspend Routine::promise_type::await_transform(WaitFrames w) {
    // Zero or less counts as one frame, so at frame 10 both WaitFrames(0) and WaitFrames(1) wait
    // for frame 11.
    wait = {Kind::Frame, 0, Time::frameCount() + std::max(1, w.frames), {}, 0};
    return {};
}
Suspend Routine::promise_type::await_transform(WaitForEndOfFrame) {
    wait = {Kind::EndOfFrame, 0, 0, {}, 0};
    return {};
}
Suspend Routine::promise_type::await_transform(WaitUntil w) {
    wait = {Kind::Until, 0, 0, std::move(w.condition), 0};
    return {};
}
Suspend Routine::promise_type::await_transform(WaitWhile w) {
    auto c = std::move(w.condition);
    wait = {Kind::Until, 0, 0, [c] { return !c(); }, 0};
    return {};
}
Suspend Routine::promise_type::await_transform(Routine child) {
    Entry* parent = S().current;
    // The child takes over the parent's owner, so both stop when that owner goes. Its entry is
    // appended after the parent's, so when the child ends during a step the parent has already
    // been checked, and it resumes in the next normal step.
    RoutineHandle h = parent ? Routines::Start(std::move(child), parent->ownerToken, parent->owner)
                             : Routines::Start(std::move(child));
    // Routines::Start resumed the child, which may have replaced our wait.
    wait = {Kind::Child, 0, 0, {}, h.id};
    return {};
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

// Destroys a frame that was never started; Release nulls the handle, so a started frame belongs to
// its Entry instead.
Routine::~Routine() {
    if (handle_) handle_.destroy();
}

RoutineHandle Routines::Start(Routine routine, std::weak_ptr<void> ownerToken, const void* owner) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto& s = S();
    auto entry = std::make_unique<Entry>();
    entry->id = s.nextId++;
    entry->handle = h;
    entry->hasOwner = !ownerToken.expired() || owner != nullptr;
    entry->ownerToken = std::move(ownerToken);
    entry->owner = owner;
    Entry* raw = entry.get();
    s.entries.push_back(std::move(entry));
    Resume(raw);
    return {raw->id};
}

void Routines::Stop(RoutineHandle handle) {
    if (Entry* e = FindEntry(handle.id)) e->finished = true;
}

void Routines::StopOwnedBy(const void* owner) {
    if (!owner) return;
    for (auto& e : S().entries)
        if (e->owner == owner) e->finished = true;
}

bool Routines::IsRunning(RoutineHandle handle) {
    return FindEntry(handle.id) != nullptr;
}

int Routines::runningCount() {
    int n = 0;
    for (auto& e : S().entries)
        n += !e->finished;
    return n;
}

void Routines::Step(bool endOfFrame) {
    auto& s = S();
    size_t count = s.entries.size();  // routines started now wait for the next step
    for (size_t i = 0; i < count; ++i) {
        Entry* e = s.entries[i].get();
        if (e->finished) continue;
        if (e->hasOwner && e->ownerToken.expired()) {
            e->finished = true;
            continue;
        }
        if (WaitOver(e->handle.promise().wait, endOfFrame)) Resume(e);
    }
    if (s.current) return;  // never free frames while one of them is running
    std::erase_if(s.entries, [](const std::unique_ptr<Entry>& e) {
        if (!e->finished) return false;
        // final_suspend suspends, so even a routine that ran to its end keeps its frame until this
        // call.
        e->handle.destroy();
        return true;
    });
}

// Call this only while no routine is running, since it destroys the frames at once. nextId carries
// on, so old handles don't match later routines.
void Routines::Clear() {
    auto& s = S();
    for (auto& e : s.entries)
        e->handle.destroy();
    s.entries.clear();
}

// ---- Delayed calls ----------------------------------------------------------

namespace {
struct DelayedCall {
    DelayedCalls::Id id;
    double due;
    bool unscaled;
    bool hasOwner;
    std::weak_ptr<void> ownerToken;
    std::function<void()> call;
};

struct DelayedState {
    std::vector<DelayedCall> calls;
    DelayedCalls::Id nextId = 1;
};

DelayedState& D() {
    static DelayedState s;
    return s;
}
}  // namespace

DelayedCalls::Id DelayedCalls::Add(float seconds, std::function<void()> call, bool unscaled,
                                   std::weak_ptr<void> ownerToken) {
    auto& d = D();
    double now = unscaled ? Time::unscaledTime() : Time::time();
    bool hasOwner = !ownerToken.expired();
    d.calls.push_back(
        {d.nextId, now + seconds, unscaled, hasOwner, std::move(ownerToken), std::move(call)});
    return d.nextId++;
}

void DelayedCalls::Cancel(Id id) {
    std::erase_if(D().calls, [id](const DelayedCall& c) { return c.id == id; });
}

int DelayedCalls::pendingCount() {
    return static_cast<int>(D().calls.size());
}

void DelayedCalls::Step() {
    auto& d = D();
    std::vector<DelayedCall> due;
    // Due calls are moved out before any of them runs, because a call may add or cancel others and
    // so change the list being walked. They run in the order they were added, not by due time.
    std::erase_if(d.calls, [&](DelayedCall& c) {
        double now = c.unscaled ? Time::unscaledTime() : Time::time();
        if (c.hasOwner && c.ownerToken.expired()) return true;
        if (now < c.due - 1e-9) return false;
        due.push_back(std::move(c));
        return true;
    });
    // The owner is checked again because an earlier call in this batch may have released it.
    for (auto& c : due)
        if (!c.hasOwner || !c.ownerToken.expired()) c.call();
}

void DelayedCalls::Clear() {
    D().calls.clear();
}

}  // namespace engine
