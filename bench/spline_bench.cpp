// Spline measurements: distance lookups on a long track, and one controller
// running along a loop of connected sections.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_connection.h"
#include "engine/spline/spline_controller.h"

using namespace engine;

namespace {

// A gently winding section of `points` control points about `step` apart.
Spline* MakeSection(const char* name, Vector3 start, int points, float step) {
    Spline* s = GameObject::Create(name)->AddComponent<Spline>();
    for (int i = 0; i < points; ++i) {
        float z = i * step;
        s->AddControlPoint(start +
                           Vector3(3.0f * std::sin(z * 0.05f), 0.5f * std::sin(z * 0.02f), z));
    }
    return s;
}

void BM_SplineDistanceToParameter(benchmark::State& state) {
    Runtime::ResetForTests();
    Spline* s = MakeSection("track", Vector3::zero(), 50, 500.0f / 49.0f);
    float length = s->length();
    float d = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s->DistanceToParameter(d));
        d += 7.31f;
        if (d > length) d -= length;
    }
    state.counters["length_m"] = length;
    Runtime::ResetForTests();
}
BENCHMARK(BM_SplineDistanceToParameter);

void BM_SplineControllerUpdate(benchmark::State& state) {
    Runtime::ResetForTests();
    // Ten 50 m sections joined end to start, the last one leading back to the first.
    std::vector<Spline*> sections;
    Vector3 start = Vector3::zero();
    for (int i = 0; i < 10; ++i) {
        Spline* s = MakeSection("section", start, 6, 10.0f);
        start = s->lastVisibleControlPoint()->position();
        if (!sections.empty()) {
            auto* join = GameObject::Create("Connection")->AddComponent<SplineConnection>();
            join->AddControlPoint(sections.back()->lastVisibleControlPoint(), true, true);
            join->AddControlPoint(s->firstVisibleControlPoint(), true, true);
        }
        sections.push_back(s);
    }
    sections.back()->next = sections.front();
    GameObject* runner = GameObject::Create("runner");
    auto* controller = runner->AddComponent<SplineController>();
    controller->SetSpline(sections.front());
    controller->speed = 60.0f;  // crosses a section about every 50 frames
    controller->offset = 1.0f;
    controller->directionDamping = 0.05f;
    long crossings = 0;
    controller->onEndReached += [&crossings](const SplineMoveEvent&) { ++crossings; };
    Runtime::Tick(1.0f / 60.0f);  // starts the components and sets the frame time
    for (auto _ : state) {
        controller->Update();
        benchmark::DoNotOptimize(runner->transform().position());
    }
    state.counters["crossings"] = static_cast<double>(crossings);
    Runtime::ResetForTests();
}
BENCHMARK(BM_SplineControllerUpdate);

}  // namespace
