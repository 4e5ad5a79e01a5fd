#pragma once
// Carries its object along a chain of splines. Every frame, in its Update,
// it advances `distance` by `speed` x scaled delta time and places the object
// anew: on the spline's world point, moved `offset` units along the spline's
// right vector, turned along the spline (smoothed over `directionDamping`
// seconds when that is above 0). Its execution order puts it before game
// components, so their Update and LateUpdate see this frame's placement.
//
// At the end of a spline it goes on along Spline::nextSpline(), carrying the
// overshoot, and raises onEndReached with the spline it now follows and the
// length of the one it left. At the end of the last spline it stops there and
// raises onEndReached once, with that same spline and a distance of 0 (it has
// left nothing behind). Going backwards it stops at the start of its spline.
// Disabling the component stops it where it is.

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Spline;

struct SplineMoveEvent {
    // The spline followed after the event.
    Spline* spline = nullptr;
    // The length of the spline just left (0 at the end of the last one).
    float distance = 0.0f;
};

class SplineController : public Cloneable<SplineController> {
  public:
    static constexpr int kExecutionOrder = -100;
    int ExecutionOrder() const override { return kExecutionOrder; }

    // World units per second along the spline.
    float speed = 0.0f;
    // World units from the current spline's start.
    float distance = 0.0f;
    // World units along the spline's right vector (negative: to the left).
    float offset = 0.0f;
    // Seconds of smoothing of the object's rotation; 0 turns it at once.
    float directionDamping = 0.0f;

    Event<const SplineMoveEvent&> onEndReached;

    Spline* spline() const { return spline_.get(); }
    // Starts following a spline at a distance from its start.
    void SetSpline(Spline* spline, float distance = 0.0f);
    // True once it stopped at the end of the last spline.
    bool atEnd() const { return atEnd_; }

    // Places the object for the current spline, distance and offset now.
    void Place(float deltaTime = 0.0f);
    // Advances by a distance as a frame would, raising the events.
    void Advance(float delta);

    void Start() override { Place(); }
    void Update() override;

    SplineController() = default;
    SplineController(const SplineController& other);
    void RemapReferences(const CloneMap& map) override;

  private:
    Ref<Spline> spline_;
    bool atEnd_ = false;
};

}  // namespace engine
