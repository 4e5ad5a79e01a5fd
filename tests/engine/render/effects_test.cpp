/*
 * Tests the components that build their own meshes: lines, trails, particles and sprites. The
 * tests mostly call OnWillRender with the fixture's camera and then inspect renderMesh(), so no
 * graphics backend is started. Time is passed in by hand through Sample and Simulate, except in
 * one test that ticks the runtime. Expected vertex counts follow from the geometry: two vertices
 * for each line or trail point and four for each particle.
 */
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "engine/render/trail_renderer.h"

using namespace engine;

namespace {
class EffectsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::ResetForTests();
        Screen::SetSize(540, 960);
        camera_ = GameObject::Create("cam")->AddComponent<Camera>();
        // From z = -10 with no rotation the camera looks along +Z at the origin, where most
        // effects are placed.
        camera_->transform()->SetPosition({0, 0, -10});
    }
    void TearDown() override { Runtime::ResetForTests(); }
    Camera* camera_ = nullptr;
};
}  // namespace

TEST_F(EffectsTest, LineStripFacesTheCameraWithItsWidths) {
    auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
    line->SetPositions({{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}});
    line->startWidth = 0.2f;
    line->endWidth = 0.6f;
    line->startColor = Color(1, 0, 0);
    line->endColor = Color(0, 0, 1);
    line->OnWillRender(*camera_);
    const Mesh* m = line->renderMesh();
    ASSERT_NE(m, nullptr);
    // Three points give 3 * 2 = 6 vertices, and two segments of two triangles give 2 * 2 * 3 = 12
    // indices.
    ASSERT_EQ(m->vertexCount(), 6);
    EXPECT_EQ(m->triangles().size(), 12u);
    // Seen along +Z, a line along X spreads along Y.
    EXPECT_NEAR(Vector3::Distance(m->vertices[0], m->vertices[1]), 0.2f, 1e-4f);
    // Vertices come in pairs along the line, so 4 and 5 are the two sides of the last point and
    // carry the end width and colour.
    EXPECT_NEAR(Vector3::Distance(m->vertices[4], m->vertices[5]), 0.6f, 1e-4f);
    EXPECT_NEAR(m->vertices[0].z, 0, 1e-4f);
    EXPECT_NEAR(m->colors[0].r, 1, 1e-4f);
    EXPECT_NEAR(m->colors[5].b, 1, 1e-4f);
    EXPECT_NEAR(m->uv[4].x, 1, 1e-4f);

    // A camera above turns the strip to spread along Z instead.
    camera_->transform()->SetPosition({0, 10, 0});
    // The view is straight down, so the up vector must be one that isn't parallel to it; forward
    // serves.
    camera_->transform()->LookAt({0, 0, 0}, Vector3::forward());
    Mesh baked;
    // Baking writes into the caller's mesh for the given camera, so the new view needs no
    // OnWillRender first.
    line->BakeMesh(baked, *camera_);
    EXPECT_NEAR(std::fabs(baked.vertices[1].z - baked.vertices[0].z), 0.2f, 1e-4f);
    EXPECT_NEAR(baked.vertices[1].y - baked.vertices[0].y, 0, 1e-4f);
}

TEST_F(EffectsTest, LineCountsLoopsAndLocalSpace) {
    auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
    line->SetPositionCount(1);
    line->OnWillRender(*camera_);
    EXPECT_EQ(line->renderMesh(), nullptr);  // one point draws nothing
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    line->loop = true;
    line->OnWillRender(*camera_);
    // Four points plus the repeated first one make 5 * 2 = 10 vertices.
    EXPECT_EQ(line->renderMesh()->vertexCount(), 10);  // the first point again closes it
    line->SetPosition(7, {});                          // out of range: ignored
    EXPECT_EQ(line->positionCount(), 4);
    line->loop = false;
    line->useWorldSpace = false;
    line->transform()->SetPosition({5, 0, 0});
    line->OnWillRender(*camera_);
    // The points span x from 0 to 1 in local space, so the centre is 0.5 + 5 = 5.5; the tolerance
    // leaves room for the line's width.
    EXPECT_NEAR(line->renderMesh()->bounds().center.x, 5.5f, 0.05f);
}

TEST_F(EffectsTest, TrailKeepsPointsApartAndForgetsOldOnes) {
    auto* trail = GameObject::Create("trail")->AddComponent<TrailRenderer>();
    trail->time = 1.0f;
    trail->minVertexDistance = 0.5f;
    trail->Sample({0, 0, 0}, 0.0);
    trail->Sample({0.2f, 0, 0}, 0.1);  // too close: skipped
    // Spacing is measured from the last point kept, not the last one offered: 0.6 from the origin
    // passes, though it is only 0.4 from the skipped sample.
    trail->Sample({0.6f, 0, 0}, 0.2);
    trail->Sample({1.2f, 0, 0}, 0.3);
    EXPECT_EQ(trail->positionCount(), 3);
    trail->OnWillRender(*camera_);
    const Mesh* m = trail->renderMesh();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->vertexCount(), 6);
    // The newest point is widest and opaque, the oldest faded.
    EXPECT_GT(Vector3::Distance(m->vertices[4], m->vertices[5]),
              Vector3::Distance(m->vertices[0], m->vertices[1]));
    EXPECT_GT(m->colors[4].a, m->colors[0].a);
    // At 1.25 the ages are 1.25, 1.05 and 0.95 seconds, so only the third point survives, and the
    // new sample adds nothing because it lies on that point.
    trail->Sample({1.2f, 0, 0}, 1.25);  // the first two are now older than a second
    EXPECT_EQ(trail->positionCount(), 1);
    trail->emitting = false;
    // Far enough to be kept if the trail were emitting, and at 1.2 the remaining point is 0.9
    // seconds old, so the count can only change if emission still happens.
    trail->Sample({5, 0, 0}, 1.2);
    EXPECT_EQ(trail->positionCount(), 1);
    trail->Clear();
    // Clearing drops the mesh at once, without waiting for another OnWillRender.
    EXPECT_EQ(trail->renderMesh(), nullptr);
}

TEST_F(EffectsTest, ParticleBurstsCountFlyAndDie) {
    using P = ParticleSystem::Preset;
    for (P preset : {P::Confetti, P::Smileys, P::Debris, P::Sparkles}) {
        SCOPED_TRACE(static_cast<int>(preset));
        GameObject* go = GameObject::Create("fx");
        go->transform().SetPosition({0, 2, 0});
        auto* ps = go->AddComponent<ParticleSystem>(preset);
        ps->Play();
        int burst = ParticleSystem::PresetSettings(preset).burstCount;
        // Play throws the burst immediately; no Simulate step is needed before the particles
        // exist.
        EXPECT_EQ(ps->particleCount(), burst);
        ps->Emit(5);
        EXPECT_EQ(ps->particleCount(), burst + 5);
        ps->OnWillRender(*camera_);
        EXPECT_EQ(ps->renderMesh()->vertexCount(), (burst + 5) * 4);
        // Summing over the particles tests the burst as a whole, so the direction of a single one
        // doesn't matter.
        float startY = 0;
        for (auto& p : ps->particles())
            startY += p.velocity.y;
        ps->Simulate(0.1f);
        float laterY = 0;
        for (auto& p : ps->particles())
            laterY += p.velocity.y;
        EXPECT_LT(laterY, startY);  // gravity pulls every burst down
        // One step longer than the longest possible lifetime outlives the particles, whatever
        // lifetime each one drew.
        ps->Simulate(ps->settings.lifetimeMax + 0.1f);
        EXPECT_EQ(ps->particleCount(), 0);
        EXPECT_FALSE(ps->IsAlive());
        EXPECT_EQ(ps->renderMesh(), nullptr);
    }
}

TEST_F(EffectsTest, ParticleLimitsRatesAndSeeds) {
    GameObject* go = GameObject::Create("fx");
    auto* ps = go->AddComponent<ParticleSystem>(ParticleSystem::Preset::Sparkles);
    ps->maxParticles = 10;
    ps->Emit(50);
    // The request for 50 is cut at the limit and the excess is dropped.
    EXPECT_EQ(ps->particleCount(), 10);
    ps->Clear();
    ps->maxParticles = 1000;
    // Without a burst the count comes from the rate alone, and a fixed lifetime of 10 seconds
    // keeps particles from dying during the test.
    ps->settings.burstCount = 0;
    ps->settings.rateOverTime = 20;
    ps->settings.lifetimeMin = ps->settings.lifetimeMax = 10;
    ps->Play();
    for (int i = 0; i < 10; ++i)
        ps->Simulate(0.05f);
    // Each step of 0.05 seconds is due 20 * 0.05 = 1 particle, so ten steps give ten.
    EXPECT_EQ(ps->particleCount(), 10);  // 20 a second for half a second
    // A plain stop ends emission but leaves living particles alone; passing true removes them as
    // well.
    ps->Stop();
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);

    // Two systems with the same seed throw the same burst.
    auto* a = GameObject::Create("a")->AddComponent<ParticleSystem>();
    auto* b = GameObject::Create("b")->AddComponent<ParticleSystem>();
    // Neither system is given a seed, so this relies on both starting from the same default one.
    a->Emit(3);
    b->Emit(3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity);
}

TEST_F(EffectsTest, ParticlesAdvanceWithTheFrame) {
    GameObject* go = GameObject::Create("fx");
    auto* ps = go->AddComponent<ParticleSystem>(ParticleSystem::Preset::Debris);
    ps->playOnEnable = true;
    // The component was already enabled when it was added, before playOnEnable was set, so the
    // object is switched off and on to trigger a new enable.
    go->SetActive(false);
    go->SetActive(true);
    int n = ps->particleCount();
    EXPECT_GT(n, 0);
    // 120 ticks of 1/60 are two seconds, enough for the debris to die without a direct call to
    // Simulate.
    for (int i = 0; i < 120; ++i)
        Runtime::Tick(1.0f / 60);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(EffectsTest, SpriteQuadFollowsRectPivotAndFlip) {
    auto tex = std::make_shared<Texture>(200, 100);
    // At 50 pixels per unit the 100 x 50 region is 2 x 1 units, and on the 200 x 100 texture it
    // starts at u = 100 / 200 = 0.5 and is 50 / 100 = 0.5 high.
    auto sprite = Sprite::Create(tex, Rect(100, 0, 100, 50), Vector2(0, 0), 50);
    EXPECT_NEAR(sprite->size().x, 2, 1e-5f);
    Rect uv = sprite->uvRect();
    EXPECT_NEAR(uv.x, 0.5f, 1e-5f);
    EXPECT_NEAR(uv.height, 0.5f, 1e-5f);
    auto* sr = GameObject::Create("s")->AddComponent<SpriteRenderer>();
    sr->sprite = sprite;
    sr->OnWillRender(*camera_);
    const Mesh* m = sr->renderMesh();
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(m->bounds().min().x, 0, 1e-5f);  // pivot at the bottom-left
    EXPECT_NEAR(m->bounds().max().x, 2, 1e-5f);
    EXPECT_EQ(sr->material()->GetTexture(), tex);
    // The mesh version serves as a rebuild detector: it must hold still while the sprite is
    // unchanged and move after the flip.
    uint64_t v = m->version();
    sr->OnWillRender(*camera_);
    EXPECT_EQ(m->version(), v);  // unchanged: not rebuilt
    sr->flipX = true;
    sr->OnWillRender(*camera_);
    // Flipping shows in the texture coordinates: the first vertex now takes the region's right
    // edge, u = 0.5 + 0.5 = 1.
    EXPECT_NEAR(m->uv[0].x, 1, 1e-5f);
    EXPECT_NE(m->version(), v);
}
