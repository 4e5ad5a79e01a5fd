/*
 * Tracks the enabled lights in a registry and restores the scene-wide lighting defaults. Lights
 * add themselves when enabled and leave when disabled or destroyed, so the list holds raw pointers
 * without owning them.
 */
#include "engine/render/light.h"
#include "engine/core/runtime.h"

namespace engine {

// Nothing of these runs in the fixed step, update or late update.
[[maybe_unused]] const bool kQuietLight = Runtime::DeclareQuiet(typeid(Light));

namespace {
Registry<Light>& Lights() {
    static Registry<Light> r;
    return r;
}
}  // namespace

Light* Light::main() {
    const auto& all = Lights().items();
    // The first registered light acts as the main one; null means that none is enabled.
    return all.empty() ? nullptr : all.front();
}
const std::vector<Light*>& Light::all() {
    return Lights().items();
}
void Light::OnEnable() {
    Lights().Add(this, registered_);
}
void Light::OnDisable() {
    Lights().Remove(this, registered_);
}
Light::~Light() {
    Lights().Remove(this, registered_);
}

// The settings are static and outlive a scene, so a new field needs its default restored here as
// well.
void RenderSettings::Reset() {
    ambientSkyColor = Color(0.55f, 0.57f, 0.65f);
    ambientGroundColor = Color(0.38f, 0.35f, 0.34f);
    ambientIntensity = 1.0f;
    skyTopColor = Color(0.38f, 0.64f, 0.96f);
    skyHorizonColor = Color(0.80f, 0.90f, 1.0f);
    fog = false;
    // Matches the horizon colour, so distant objects fade into the sky once fog is turned on.
    fogColor = Color(0.80f, 0.90f, 1.0f);
    fogStartDistance = 30.0f;
    fogEndDistance = 120.0f;
    defaultLightDirection = Vector3(0.25f, -0.85f, 0.45f);
    defaultLightColor = Color(0.6f, 0.58f, 0.54f);
    shadowStrength = 0.35f;
}

}  // namespace engine
