#pragma once
// The scene's light: one directional light (colour, intensity, shining along
// its transform's forward), plus the scene-wide ambient, sky and fog
// settings in RenderSettings.

#include <vector>

#include "engine/core/object.h"
#include "engine/render/registry.h"

namespace engine {

class Light : public Cloneable<Light> {
  public:
    enum class Type { Directional };
    Type type = Type::Directional;
    Color color = Color(1.0f, 0.97f, 0.9f);
    float intensity = 0.6f;

    Vector3 direction() const { return transform()->forward(); }

    // The first enabled light, or null.
    static Light* main();
    static const std::vector<Light*>& all();

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;

  private:
    RegistryFlag registered_;
};

struct RenderSettings {
    // Ambient light: the sky colour from above, the ground colour from below.
    static inline Color ambientSkyColor = Color(0.55f, 0.57f, 0.65f);
    static inline Color ambientGroundColor = Color(0.38f, 0.35f, 0.34f);
    static inline float ambientIntensity = 1.0f;
    // The sky gradient drawn by cameras that clear to the sky.
    static inline Color skyTopColor = Color(0.38f, 0.64f, 0.96f);
    static inline Color skyHorizonColor = Color(0.80f, 0.90f, 1.0f);
    // Linear distance fog.
    static inline bool fog = false;
    static inline Color fogColor = Color(0.80f, 0.90f, 1.0f);
    static inline float fogStartDistance = 30.0f;
    static inline float fogEndDistance = 120.0f;
    // The light used when the scene has none: from above and behind.
    static inline Vector3 defaultLightDirection = Vector3(0.25f, -0.85f, 0.45f);
    static inline Color defaultLightColor = Color(0.6f, 0.58f, 0.54f);
    // Opacity of the round shadow under shadow casters.
    static inline float shadowStrength = 0.35f;

    static void Reset();
};

}  // namespace engine
