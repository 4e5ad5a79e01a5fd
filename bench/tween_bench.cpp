// The tween engine: creation, stepping and killing once the pool is warm must
// not allocate, and one frame of 10 000 float tweens is set against stepping
// 10 000 tweens of the tweeny library in the same binary.
//
// Allocations are counted by replacing the global operator new of this binary;
// suites report them as the "allocs/iter" counter.

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/tween/tweens.h"

namespace {
// Measures the time and the heap allocations of tween work. The replaced operator new adds to this
// process-wide counter; a benchmark reads it after its set-up, runs the timed loop, and
// ReportAllocations turns the difference into a per-iteration figure. The create-and-kill suites
// first run their body 100 times so that growth of the pool falls before the first reading. Tween
// callbacks hold references or pointers to locals, so tweens have to be killed before those locals
// go away.
std::atomic<long> g_allocations{0};
}  // namespace

// The replacements pair malloc with free; GCC cannot see that once inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    // Relaxed order is enough because the counter is just a total and no other data is published
    // through it.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may return null for zero bytes, while operator new must return a usable pointer, so a
    // zero size becomes 1.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Forwarding counts an array allocation once, in the scalar form.
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {
using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCount = 10000;

void ReportAllocations(benchmark::State& state, long before) {
    const long after = g_allocations.load(std::memory_order_relaxed);
    // Call this after the timed loop, when the iteration count is final. With 50 new allocations
    // over 1000 iterations it reports 0.05, so rare growth still shows as a fraction.
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(after - before) /
                                                       static_cast<double>(state.iterations()));
}

void Prepare() {
    Tweens::Init(1000, 100);
    // Tweens left by an earlier benchmark would otherwise be stepped, and timed, along with the
    // new ones.
    Tweens::KillAll();
}

// The body-weight pattern: kill and restart a tween with callbacks every frame.
void BM_TweenCreateRunKill(benchmark::State& state) {
    Prepare();
    float value = 0;
    int completions = 0;
    auto once = [&] {
        // One frame of about 0.0167 s outlasts the 0.01 s delay but not the 0.5 s duration, so the
        // tween has begun and is still unfinished when it is killed.
        Tween t =
            Tweens::Float([&value] { return value; }, [&value](float x) { value = x; }, 1.0f, 0.5f)
                .SetEase(Ease::OutBack)
                .SetDelay(0.01f)
                .OnComplete([&completions, &value] { completions += value > 0; })
                .OnUpdate([&value] { benchmark::DoNotOptimize(value); });
        Tweens::Update(kFrame, kFrame);
        t.Kill();
    };
    for (int i = 0; i < 100; ++i)
        once();
    const long before = g_allocations.load();
    for (auto _ : state)
        once();
    ReportAllocations(state, before);
}
BENCHMARK(BM_TweenCreateRunKill);

void BM_TweenTransformCreateRunKill(benchmark::State& state) {
    Runtime::ResetForTests();
    Prepare();
    GameObject* go = GameObject::Create("bench");
    Transform* t = &go->transform();
    auto once = [&] {
        // Kills the pair left by the previous run, so tweens on this transform do not pile up. The
        // rotation loops without end and would not finish by itself.
        Tweens::Kill(t);
        Tweens::Scale(t, 1.2f, 0.3f).SetEase(Ease::Linear);
        Tweens::LocalRotate(t, {0, 180, 0}, 2.0f, RotateMode::FastBeyond360)
            .SetLoops(-1, LoopType::Incremental);
        Tweens::Update(kFrame, kFrame);
    };
    for (int i = 0; i < 100; ++i)
        once();
    const long before = g_allocations.load();
    for (auto _ : state)
        once();
    ReportAllocations(state, before);
    // The last run leaves its two tweens alive, so they are killed before the reset takes away the
    // transform they target.
    Tweens::KillAll();
    Runtime::ResetForTests();
}
BENCHMARK(BM_TweenTransformCreateRunKill);

void BM_TweenSequenceCreateRunKill(benchmark::State& state) {
    Prepare();
    float a = 0, b = 0;
    int calls = 0;
    auto once = [&] {
        // The joined tween runs beside the first, so the callback sits at 0.4 + 0.1 = 0.5 s, well
        // past the single frame stepped before the kill.
        Sequence s =
            Tweens::Sequence()
                .Append(Tweens::Float([&a] { return a; }, [&a](float x) { a = x; }, 1, 0.4f))
                .Join(Tweens::Float([&b] { return b; }, [&b](float x) { b = x; }, 1, 0.3f))
                .AppendInterval(0.1f)
                .AppendCallback([&calls] { ++calls; })
                .SetLoops(-1);
        Tweens::Update(kFrame, kFrame);
        s.Kill();
    };
    for (int i = 0; i < 100; ++i)
        once();
    const long before = g_allocations.load();
    for (auto _ : state)
        once();
    ReportAllocations(state, before);
}
BENCHMARK(BM_TweenSequenceCreateRunKill);

void BM_TweenUpdate10k(benchmark::State& state) {
    Prepare();
    // Raises the first capacity from Prepare's 1000 to 11,000, so that creating all the tweens
    // fits.
    Tweens::Init(kCount + 1000, 100);
    std::vector<float> values(kCount, 0.0f);
    for (int i = 0; i < kCount; ++i) {
        float* v = &values[i];
        // Each tween keeps a pointer into values, so the vector must not be resized while they
        // live. At 1e6 s a tween lasts 60 million frames, which keeps all 10,000 active
        // throughout.
        Tweens::Float([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1e6f)
            .SetEase(Ease::OutQuad);
    }
    // The first step comes before the reading, so any work done once at a tween's start stays out
    // of the figures.
    Tweens::Update(kFrame, kFrame);
    const long before = g_allocations.load();
    for (auto _ : state) {
        Tweens::Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * kCount);
    // Needed before values is destroyed, since the tweens still write into it.
    Tweens::KillAll();
}
BENCHMARK(BM_TweenUpdate10k);

void BM_TweenyUpdate10k(benchmark::State& state) {
    std::vector<float> values(kCount, 0.0f);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(kCount);
    // Matched to the suite above: 1e9 units taken as milliseconds are the same 1e6 s, with the
    // same quadratic ease-out.
    for (int i = 0; i < kCount; ++i)
        tweens.push_back(
            tweeny::from(0.0f).to(1.0f).during(1000000000).via(tweeny::easing::quadraticOut));
    const long before = g_allocations.load();
    for (auto _ : state) {
        // An integer argument advances a tweeny tween by time units; a float would be taken as a
        // share of the whole duration. 16 stands close to one 60 Hz frame.
        for (int i = 0; i < kCount; ++i)
            values[i] = tweens[i].step(16);
        benchmark::DoNotOptimize(values.data());
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TweenyUpdate10k);
}  // namespace
