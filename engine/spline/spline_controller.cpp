/*
 * Moves an object along a chain of splines in two steps: Advance() changes the distance and may
 * hand over to the next spline, then Place() turns the distance into a position and rotation. Both
 * work on spline_ and do nothing while it is null. Advance() does not touch the transform, so a
 * caller outside Update follows it with Place().
 */
#include "engine/spline/spline_controller.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/spline/spline.h"

namespace engine {

namespace {
// A chain of zero-length splines must not hold a frame forever.
constexpr int kMaxHandOversPerFrame = 64;
}  // namespace

// onEndReached is left out, so a clone starts without the original's handlers.
SplineController::SplineController(const SplineController& other)
    : Cloneable<SplineController>(other),
      speed(other.speed),
      distance(other.distance),
      offset(other.offset),
      directionDamping(other.directionDamping),
      spline_(other.spline_),
      atEnd_(other.atEnd_) {}

void SplineController::RemapReferences(const CloneMap& map) {
    spline_ = Ref<Spline>(map.Remap(spline_.get()));
}

void SplineController::SetSpline(Spline* spline, float startDistance) {
    spline_ = Ref<Spline>(spline);
    distance = startDistance;
    atEnd_ = false;
}

void SplineController::Update() {
    float dt = Time::deltaTime();
    Advance(speed * dt);
    Place(dt);
}

void SplineController::Advance(float delta) {
    Spline* current = spline_.get();
    if (!current) return;
    distance += delta;
    if (distance < 0.0f) distance = 0.0f;
    // Once it has backed away from the end, the controller can raise the end event again.
    if (distance < current->length()) atEnd_ = false;
    for (int hop = 0; hop < kMaxHandOversPerFrame; ++hop) {
        float length = current->length();
        if (distance < length) return;
        Spline* next = current->nextSpline();
        if (!next || next == current) {
            distance = length;
            if (!atEnd_) {
                atEnd_ = true;
                onEndReached.Invoke({current, 0.0f});
            }
            return;
        }
        // With distance 12 on a spline of length 10, the next one is entered at 2, and the loop
        // then tests that against the new length.
        distance -= length;
        spline_ = Ref<Spline>(next);
        current = next;
        onEndReached.Invoke({next, length});
        // A handler may have switched the spline or moved the controller.
        current = spline_.get();
        if (!current) return;
    }
}

void SplineController::Place(float deltaTime) {
    Spline* current = spline_.get();
    if (!current) return;
    SplineFrame frame = current->GetFrameWorld(current->DistanceToParameter(distance));
    Vector3 position = frame.position + frame.right * offset;
    Quaternion target = frame.rotation;
    Transform* self = transform();
    if (directionDamping > 0.0f && deltaTime > 0.0f) {
        // Exponential smoothing: when deltaTime equals directionDamping, the turn covers about 63%
        // of the remaining angle. A deltaTime of 0, as from Start, skips this and takes the target
        // at once.
        float follow = 1.0f - std::exp(-deltaTime / directionDamping);
        target = Quaternion::Slerp(self->rotation(), target, follow);
    }
    self->SetPositionAndRotation(position, target);
}

}  // namespace engine
