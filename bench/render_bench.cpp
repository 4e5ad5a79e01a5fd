// Rendering a frame of a run-like scene at 540 × 960 off-screen: a track of
// rounded tiles, food, walls of bricks, a runner with a shadow, a trail,
// a particle burst and a few overlay quads.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/draw2d.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/particles.h"
#include "engine/render/png.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/render/trail_renderer.h"

namespace {

using namespace engine;

// Times whole frames of a fixed run scene on an off-screen device, and separately the particle
// step with no drawing. Place turns a mesh, a material and a position into a drawable object,
// reading the mesh's name before the pointer is moved away; BuildRunScene lays out the scene with
// it and hands back the burst. The frame benchmark needs the device up before the scene is built,
// and it resets the runtime before shutting that device down. The raw pointers passed around here
// must not be used after that reset.
MeshRenderer* Place(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, Vector3 pos,
                    Vector3 scale = Vector3::one()) {
    GameObject* go = GameObject::Create(mesh->name);
    go->transform().SetPosition(pos);
    go->transform().SetLocalScale(scale);
    go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMaterial(std::move(mat));
    return r;
}

// Makes a new material on each call, even for a colour used before, so sharing one depends on the
// caller keeping the pointer.
std::shared_ptr<Material> Lit(uint32_t hex) {
    auto m = std::make_shared<Material>("lit");
    m->SetColor(Color::FromHex(hex));
    return m;
}

// Builds the scene; returns the burst so the caller can keep it going.
ParticleSystem* BuildRunScene() {
    Runtime::ResetForTests();
    RenderSettings::Reset();
    RenderSettings::fog = true;
    // Copied after Reset, so the fog fades distant tiles into the horizon colour in force for this
    // scene.
    RenderSettings::fogColor = RenderSettings::skyHorizonColor;
    RenderSettings::fogStartDistance = 25;
    RenderSettings::fogEndDistance = 80;
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = Camera::ClearFlags::Sky;
    camGo->transform().SetPosition({0, 6, -8});
    camGo->transform().SetEulerAngles({22, 0, 0});
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>();
    sun->transform().SetEulerAngles({50, 30, 0});

    auto tile = Primitives::RoundedBox({4, 0.4f, 4}, 0.15f, 2);
    auto floor = Lit(0xF2A7C8), border = Lit(0x8E7CF0);
    auto rail = Primitives::Cylinder(12);
    auto food = Primitives::Sphere(16);
    auto brick = Primitives::RoundedBox({0.9f, 0.45f, 0.45f}, 0.06f, 1);
    auto bricks = Lit(0xD9653B), red = Lit(0xFF4B4B), yellow = Lit(0xFFD23F);
    for (int i = 0; i < 30; ++i) {
        float z = i * 4.0f;
        // Even tiles take the border material and odd ones the floor. At 0.4 thick and centred on
        // -0.2, a tile has its top at y = 0, the ground height given to the shadows below.
        Place(tile, i % 2 ? floor : border, {0, -0.2f, z});
        // Each rail piece gets its own material, 60 in all over 30 rows, whereas the tiles share
        // two. The quarter turn about x lays the cylinder's long axis along the track.
        Place(rail, Lit(0x3FC5FF), {-2.2f, 0.2f, z}, {0.2f, 2, 0.2f})
            ->transform()
            ->SetEulerAngles({90, 0, 0});
        Place(rail, Lit(0x3FC5FF), {2.2f, 0.2f, z}, {0.2f, 2, 0.2f})
            ->transform()
            ->SetEulerAngles({90, 0, 0});
        // The remainder picks both lane and colour: i = 3 gives x = -1.2 in yellow, i = 4 gives 0
        // in red, i = 5 gives 1.2 in red.
        auto* f = Place(food, i % 3 ? red : yellow, {(i % 3 - 1) * 1.2f, 0.6f, z + 2},
                        Vector3::one() * 0.8f);
        f->castShadow = true;
        f->shadowRadius = 0.45f;
        f->shadowGroundY = 0;
    }
    // Odd rows shift by 0.45, half a brick, for a running bond. Row 1, column 2 lands at x = -1.4
    // + 1.9 + 0.45 = 0.95 and y = 0.73.
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 4; ++col)
            Place(brick, bricks,
                  {-1.4f + col * 0.95f + (row % 2) * 0.45f, 0.25f + row * 0.48f, 30});
    auto* runner = Place(Primitives::Capsule(16), Lit(0x3D7BFF), {0, 1, 2}, {0.9f, 0.6f, 0.9f});
    runner->castShadow = true;
    runner->shadowRadius = 0.6f;
    runner->shadowGroundY = 0;
    auto* trail = runner->gameObject()->AddComponent<TrailRenderer>();
    // Fed by hand from z = 2 back to z = -1.8, so the trail has its length from the first frame
    // although the runner never moves.
    for (int i = 0; i < 20; ++i)
        trail->Sample({0, 1, 2 - i * 0.2f}, 0);
    GameObject* fx = GameObject::Create("burst");
    fx->transform().SetPosition({0, 1, 6});
    auto* burst = fx->AddComponent<ParticleSystem>(ParticleSystem::Preset::Confetti);
    burst->Play();
    return burst;
}

void BM_RunSceneFrame(benchmark::State& state) {
    unsetenv("DISPLAY");
    // SkipWithError does not leave the function, so the return is what keeps the scene and the
    // loop from running without a device.
    if (!Graphics::Init(GraphicsBackend::Offscreen, 540, 960)) {
        state.SkipWithError("no off-screen device");
        Graphics::Shutdown();
        return;
    }
    ParticleSystem* burst = BuildRunScene();
    DrawList2D hud;
    Color32 white{255, 255, 255, 200};
    for (int i = 0; i < 20; ++i) {
        // Five columns by four rows: i = 7 gives x = 220 and y = 830, and the last row ends at y =
        // 914, inside the 960 high target.
        float x = 20.0f + (i % 5) * 100, y = 800.0f + (i / 5) * 30;
        Vertex2D q[4] = {{{x, y}, {0, 0}, white},
                         {{x + 80, y}, {1, 0}, white},
                         {{x + 80, y + 24}, {1, 1}, white},
                         {{x, y + 24}, {0, 1}, white}};
        hud.AddQuad(q, nullptr);
    }
    Graphics::RenderFrame();  // warm: uploads and first use
    Texture readback;
    for (auto _ : state) {
        // Restarting below 40 particles keeps the load from fading to nothing over a long run.
        if (burst->particleCount() < 40) burst->Play();
        burst->Simulate(1.0f / 60);
        // The quads are built once but submitted again before each timed frame; the warm frame
        // above was drawn without them.
        Overlay::Submit(hud);
        Graphics::RenderFrame();
        // Wait for the GPU so the time is the whole frame's.
        Graphics::ReadPixels(readback, Rect(0, 0, 1, 1));
    }
    state.counters["draws"] = Graphics::stats().lastFrameDrawCalls;
    // CD_RENDER_BENCH_PNG=path saves the last frame, to see what was measured.
    if (const char* path = std::getenv("CD_RENDER_BENCH_PNG")) {
        Texture shot;
        Graphics::CaptureScreen(shot);
        SavePng(shot, path);
    }
    Runtime::ResetForTests();
    Graphics::Shutdown();
}
BENCHMARK(BM_RunSceneFrame)->Unit(benchmark::kMillisecond);

void BM_ParticleBurstSimulate(benchmark::State& state) {
    Runtime::ResetForTests();
    auto* ps =
        GameObject::Create("fx")->AddComponent<ParticleSystem>(ParticleSystem::Preset::Confetti);
    for (auto _ : state) {
        // Topped up before the step, so a long run does not end up timing an empty system.
        if (ps->particleCount() < 200) ps->Emit(200);
        ps->Simulate(1.0f / 60);
        benchmark::DoNotOptimize(ps->particles().data());
    }
    Runtime::ResetForTests();
}
BENCHMARK(BM_ParticleBurstSimulate);

}  // namespace
