#pragma once
// Carries a character along the track. Wraps the spline controller and adds
// eased speed changes, a steered sideways offset clamped to the current
// section's band, an extra offset added after the controller has placed the
// object (the jump height), the end-of-section event and point queries.

#include <optional>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "game/track/curve_track_manager.h"

namespace engine {
class Spline;
class SplineController;
struct SplineMoveEvent;
}  // namespace engine

class FollowSpline : public engine::Component {
  public:
    // Raised at each end of a section with the spline now followed and the
    // length of the one left.
    engine::Event<const engine::SplineMoveEvent&> OnEndSpline;
    engine::SplineController* splineController = nullptr;
    // Mirror of the controller's speed, refreshed after every frame.
    float currentSpeed = 0.0f;
    float maxSpeed = 0.0f;
    // Half-width of the steering band on the current section; 0: no steering.
    float limitX = 0.0f;
    // Added to the position after every frame's updates.
    engine::Vector3 offsetPosition;
    engine::Tween _changeSpeedTween;
    std::optional<engine::Tween> _setXtween;

    void Awake() override;
    void FixedUpdate() override { UpdateLimitX(); }
    void LateUpdate() override;

    void ActivateFollow();
    // Eases the controller's speed to value (clamped to 0..maxSpeed).
    void SetSpeed(float value, float time);
    // Tweens the sideways offset, with the tween engine's default easing or a given one.
    void SetX(float value, float duration);
    void SetX(float value, float duration, engine::Ease ease);
    // Steers sideways within the band.
    void MoveX(float value);
    void SetOffsetPosition(engine::Vector3 offset);
    void UpdatePosition();
    void UpdateLimitX();
    void UpdateCurrentSpeed();
    float GetCurrentSpeed() const { return currentSpeed; }
    engine::Spline* GetCurrentSpline() const;
    // Default when the current spline has no section entry.
    CurveType GetCurrentSplineType() const;
    const CurveData* GetCurrentSplineSettings() const;
    // A world point at the controller's place, moved by an offset in the spline's frame.
    engine::Vector3 GetPositionOnSpline(engine::Vector3 offset) const;
    engine::Vector3 GetOffSet(engine::Vector3 offset) const;
    void StopFollow();
    void EhdSpline(const engine::SplineMoveEvent& record);

  private:
    const CurveData* Entry() const;
    // Forward, side and up of the spline at the controller's place, in the spline's frame.
    bool Frame(engine::Vector3& forward, engine::Vector3& side, engine::Vector3& up) const;
};
