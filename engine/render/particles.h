#pragma once
// Particle bursts simulated on the CPU: Emit(count) throws particles from
// the object's position along a cone around `direction`; they fly with
// gravity and drag, spin, shrink and fade, and are drawn as camera-facing
// quads. Presets give the game's bursts: confetti, smileys, debris, sparkles.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/gradient.h"
#include "engine/render/renderer.h"

namespace engine {

class ParticleSystem : public Cloneable<ParticleSystem, Renderer> {
  public:
    enum class Preset { Confetti, Smileys, Debris, Sparkles };
    // The picture on each particle (cells of a built-in texture).
    enum class Shape { Square, Circle, Smiley, Star };

    struct Settings {
        float startSpeedMin = 3, startSpeedMax = 6;
        float lifetimeMin = 1, lifetimeMax = 1.5f;
        float sizeMin = 0.1f, sizeMax = 0.2f;
        float aspect = 1.0f;                                    // width / height of each quad
        float gravity = 9.81f;                                  // world units / s², downwards
        float drag = 0.0f;                                      // fraction of speed lost per second
        float rotationSpeedMin = -180, rotationSpeedMax = 180;  // degrees / s
        float spreadAngle = 35;                     // half-angle of the emission cone, degrees
        Vector3 direction = Vector3::up();          // in the object's space
        float emitRadius = 0.0f;                    // particles start within this sphere
        float endSizeFactor = 1.0f;                 // size multiplier at the end of life
        float fadeOutFraction = 0.3f;               // the last part of life fades alpha to 0
        std::vector<Color> colors{Color::white()};  // each particle picks one
        Shape shape = Shape::Square;
        int burstCount = 30;     // particles emitted by Play()
        float rateOverTime = 0;  // while playing, particles per second
        bool useUnscaledTime = false;
    };

    ParticleSystem();
    explicit ParticleSystem(Preset preset);
    ParticleSystem(const ParticleSystem& other);

    Settings settings;
    // Multiplies each particle's colour over its life, when set.
    bool useColorOverLifetime = false;
    Gradient colorOverLifetime;
    int maxParticles = 1000;
    bool playOnEnable = false;
    uint32_t seed = 12345;

    static Settings PresetSettings(Preset preset);
    void ApplyPreset(Preset preset);

    void Emit(int count);
    // Emits the burst and keeps emitting at rateOverTime until Stop.
    void Play();
    void Stop(bool clear = false);
    void Clear();
    bool isPlaying() const { return playing_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    struct Particle {
        Vector3 position, velocity;
        float age = 0, lifetime = 1, size = 0.1f, rotation = 0, rotationSpeed = 0;
        Color color;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances every particle by dt seconds; Update does it each frame.
    void Simulate(float dt);
    void Update() override;
    void OnEnable() override;

    const Mesh* renderMesh() const override;
    Matrix4x4 renderMatrix() const override { return Matrix4x4::identity(); }
    void OnWillRender(const Camera& camera) override;

  private:
    float Range(float lo, float hi);
    std::vector<Particle> particles_;
    std::shared_ptr<Mesh> mesh_;
    bool playing_ = false;
    float emitDebt_ = 0;
    uint32_t state_ = 0;
};

}  // namespace engine
