/*
 * Simulates short-lived particles and writes them into one mesh of quads. Emit appends particles
 * with random values, Simulate ages and moves them and drops the expired ones, and OnWillRender
 * builds the quads for the camera about to draw. Play and Stop only govern emission: particles
 * already in flight move on either way, and Emit works without Play. Random values come from the
 * system's own state_, so the same seed and the same calls give the same effect.
 */
#include "engine/render/particles.h"

#include "engine/core/time.h"
#include "engine/render/builtin_assets.h"
#include "engine/render/camera.h"

namespace engine {

ParticleSystem::ParticleSystem() : mesh_(std::make_shared<Mesh>()) {
    SetMaterial(builtin::ParticleMaterial());
    mesh_->name = "Particles";
    state_ = seed;
}
ParticleSystem::ParticleSystem(Preset preset) : ParticleSystem() {
    ApplyPreset(preset);
}
// A copy takes the configuration but no live particles, play state or emission debt. It restarts
// the random sequence from the seed and has its own mesh, because OnWillRender overwrites the mesh
// and sharing it would mix two systems.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Cloneable(other),
      settings(other.settings),
      useColorOverLifetime(other.useColorOverLifetime),
      colorOverLifetime(other.colorOverLifetime),
      maxParticles(other.maxParticles),
      playOnEnable(other.playOnEnable),
      seed(other.seed),
      mesh_(std::make_shared<Mesh>()),
      state_(other.seed) {}

// Fields a preset doesn't set keep the defaults of Settings, such as the upward direction and a
// rateOverTime of 0, which makes every preset a single burst.
ParticleSystem::Settings ParticleSystem::PresetSettings(Preset preset) {
    Settings s;
    switch (preset) {
        case Preset::Confetti:
            s.startSpeedMin = 5, s.startSpeedMax = 9;
            s.lifetimeMin = 1.8f, s.lifetimeMax = 2.6f;
            s.sizeMin = 0.12f, s.sizeMax = 0.2f;
            s.aspect = 0.55f;
            // Drag against gravity limits the fall to about 6.0 / 1.6 = 3.75 units per second, so
            // the pieces flutter down.
            s.gravity = 6.0f, s.drag = 1.6f;
            s.rotationSpeedMin = -540, s.rotationSpeedMax = 540;
            s.spreadAngle = 40;
            s.colors = {Color::FromHex(0xFF5A7A), Color::FromHex(0xFFD23F),
                        Color::FromHex(0x3FC5FF), Color::FromHex(0x7BE36B),
                        Color::FromHex(0xB57BFF), Color::FromHex(0xFF9F43)};
            s.shape = Shape::Square;
            s.burstCount = 80;
            break;
        case Preset::Smileys:
            s.startSpeedMin = 3, s.startSpeedMax = 6;
            s.lifetimeMin = 1.2f, s.lifetimeMax = 1.8f;
            s.sizeMin = 0.35f, s.sizeMax = 0.55f;
            s.gravity = 4.0f, s.drag = 0.8f;
            s.rotationSpeedMin = -90, s.rotationSpeedMax = 90;
            s.spreadAngle = 50;
            s.colors = {Color::white()};
            s.shape = Shape::Smiley;
            s.burstCount = 12;
            break;
        case Preset::Debris:
            s.startSpeedMin = 4, s.startSpeedMax = 8;
            s.lifetimeMin = 0.8f, s.lifetimeMax = 1.4f;
            s.sizeMin = 0.12f, s.sizeMax = 0.28f;
            s.gravity = 18.0f, s.drag = 0.2f;
            s.rotationSpeedMin = -720, s.rotationSpeedMax = 720;
            s.spreadAngle = 60;
            s.emitRadius = 0.2f;
            s.colors = {Color::FromHex(0xC8553D), Color::FromHex(0xA8432F),
                        Color::FromHex(0xE07A4F), Color::FromHex(0x8C5A3C)};
            s.shape = Shape::Square;
            s.burstCount = 24;
            s.fadeOutFraction = 0.2f;
            break;
        case Preset::Sparkles:
            s.startSpeedMin = 1.5f, s.startSpeedMax = 4;
            s.lifetimeMin = 0.4f, s.lifetimeMax = 0.8f;
            s.sizeMin = 0.2f, s.sizeMax = 0.4f;
            s.gravity = 1.0f, s.drag = 2.0f;
            s.rotationSpeedMin = -120, s.rotationSpeedMax = 120;
            s.spreadAngle = 90;
            s.endSizeFactor = 0.1f;
            s.colors = {Color::white(), Color::FromHex(0xFFF3A0), Color::FromHex(0xFFE066)};
            s.shape = Shape::Star;
            s.burstCount = 16;
            s.fadeOutFraction = 0.5f;
            break;
    }
    return s;
}

// Replaces all settings, including any edited by hand; maxParticles and the colour-over-lifetime
// gradient stay.
void ParticleSystem::ApplyPreset(Preset preset) {
    settings = PresetSettings(preset);
}

// Gives a value from lo up to hi and advances state_. A state of 0 would stay 0 through every
// shift and xor, so it is swapped for a non-zero constant first.
float ParticleSystem::Range(float lo, float hi) {
    // xorshift32: each system has its own sequence, so effects never
    // disturb the game's random numbers.
    if (state_ == 0) state_ = 0x9E3779B9u;
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The upper 24 bits fit a float exactly, and dividing by 2^24 gives u from 0 to just under 1.
    float u = (state_ >> 8) * (1.0f / 16777216.0f);
    return lo + (hi - lo) * u;
}

void ParticleSystem::Emit(int count) {
    const Settings& s = settings;
    Vector3 origin = transform()->position();
    Quaternion rot = transform()->rotation();
    Vector3 axis = (rot * s.direction).normalized();
    // A zero direction has no axis to normalise, so emission falls back to straight up.
    if (axis.sqrMagnitude() < 0.5f) axis = Vector3::up();
    // Two directions across the axis, to spread within the cone.
    Vector3 across = std::fabs(axis.y) < 0.9f ? Vector3::up() : Vector3::right();
    Vector3 u = Vector3::Cross(axis, across).normalized();
    Vector3 v = Vector3::Cross(axis, u);
    // Once maxParticles is reached, the rest of the request is dropped.
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
        Particle p;
        float cone = Range(0, s.spreadAngle) * Mathf::Deg2Rad;
        float around = Range(0, 2 * Mathf::PI);
        // Tilts the axis by cone towards a random bearing around it. The tilt is uniform in angle,
        // so directions crowd near the axis.
        Vector3 dir =
            axis * std::cos(cone) + (u * std::cos(around) + v * std::sin(around)) * std::sin(cone);
        p.velocity = dir * Range(s.startSpeedMin, s.startSpeedMax);
        Vector3 offset(Range(-1, 1), Range(-1, 1), Range(-1, 1));
        p.position = origin + offset * s.emitRadius;
        // The minimum keeps age / lifetime in OnWillRender from dividing by zero.
        p.lifetime = std::max(0.01f, Range(s.lifetimeMin, s.lifetimeMax));
        p.size = Range(s.sizeMin, s.sizeMax);
        p.rotation = Range(0, 360);
        p.rotationSpeed = Range(s.rotationSpeedMin, s.rotationSpeedMax);
        // With 6 colours a draw of 0.5 picks index 3. The min guards against the product rounding
        // up to the size, and the empty case comes first because size() - 1 would wrap around.
        size_t pick =
            s.colors.empty()
                ? 0
                : std::min(s.colors.size() - 1, static_cast<size_t>(Range(0, 1) * s.colors.size()));
        p.color = s.colors.empty() ? Color::white() : s.colors[pick];
        particles_.push_back(p);
    }
}

// Adds a new burst to whatever is still flying; call Clear first for a fresh start.
void ParticleSystem::Play() {
    playing_ = true;
    emitDebt_ = 0;
    Emit(settings.burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnEnable) Play();
}

void ParticleSystem::Update() {
    Simulate(settings.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    if (playing_ && settings.rateOverTime > 0) {
        // The debt carries fractions of a particle between steps. At 6 per second and dt = 0.25 it
        // reaches 1.5, emits 1 and keeps 0.5; the next step reaches 2 and emits 2.
        emitDebt_ += settings.rateOverTime * dt;
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= n;
        Emit(n);
    }
    // With drag 2 and dt 0.25 half the speed remains. The floor of 0 makes a long step stop
    // particles instead of throwing them backwards.
    float keep = std::max(0.0f, 1.0f - settings.drag * dt);
    size_t live = 0;
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity.y -= settings.gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        p.rotation += p.rotationSpeed * dt;
        // Survivors are packed towards the front in order. live never passes the particle being
        // read, so nothing unread is overwritten.
        particles_[live++] = p;
    }
    particles_.resize(live);
    // A burst-only system stops playing once its last particle is gone, which lets IsAlive turn
    // false. One with a rate plays until Stop.
    if (playing_ && settings.rateOverTime <= 0 && particles_.empty()) playing_ = false;
}

const Mesh* ParticleSystem::renderMesh() const {
    return particles_.empty() ? nullptr : mesh_.get();
}

void ParticleSystem::OnWillRender(const Camera& camera) {
    Mesh& m = *mesh_;
    size_t n = particles_.size();
    m.vertices.resize(n * 4);
    m.uv.resize(n * 4);
    m.colors.resize(n * 4);
    m.normals.clear();
    if (m.submeshes.empty()) m.submeshes.resize(1);
    auto& tris = m.submeshes[0];
    tris.resize(n * 6);
    Vector3 right = camera.transform()->right(), up = camera.transform()->up();
    Rect cell = builtin::ParticleCell(static_cast<int>(settings.shape));
    for (size_t i = 0; i < n; ++i) {
        const Particle& p = particles_[i];
        float t = p.age / p.lifetime;
        // With endSizeFactor 0.1, a particle halfway through life has 0.55 of its size.
        float size = p.size * Mathf::LerpUnclamped(1.0f, settings.endSizeFactor, t);
        float hw = size * 0.5f * settings.aspect, hh = size * 0.5f;
        float r = p.rotation * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
        // The camera's right and up axes, turned by the particle's rotation, span the quad, so it
        // stays parallel to the view plane.
        Vector3 ax = (right * cs + up * sn) * hw, ay = (up * cs - right * sn) * hh;
        size_t b = i * 4;
        m.vertices[b + 0] = p.position - ax - ay;
        m.vertices[b + 1] = p.position - ax + ay;
        m.vertices[b + 2] = p.position + ax + ay;
        m.vertices[b + 3] = p.position + ax - ay;
        m.uv[b + 0] = {cell.x, cell.y};
        m.uv[b + 1] = {cell.x, cell.yMax()};
        m.uv[b + 2] = {cell.xMax(), cell.yMax()};
        m.uv[b + 3] = {cell.xMax(), cell.y};
        Color c = p.color;
        if (useColorOverLifetime) c = c * colorOverLifetime.Evaluate(t);
        // With a fraction of 0.3, alpha is full until t = 0.7 and half at t = 0.85.
        float fade = settings.fadeOutFraction > 0
                         ? Mathf::Clamp01((1.0f - t) / settings.fadeOutFraction)
                         : 1.0f;
        c.a *= fade;
        for (int k = 0; k < 4; ++k)
            m.colors[b + k] = c;
        uint32_t vb = static_cast<uint32_t>(b);
        uint32_t* tri = &tris[i * 6];
        // Corners run bottom left, top left, top right, bottom right before rotation, so both
        // triangles wind clockwise towards the camera.
        tri[0] = vb, tri[1] = vb + 1, tri[2] = vb + 2, tri[3] = vb, tri[4] = vb + 2,
        tri[5] = vb + 3;
    }
    m.RecalculateBounds();
    m.MarkChanged();
}

}  // namespace engine
