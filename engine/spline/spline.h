#pragma once
// A spline through control points that are the spline object's direct child
// objects: each child's local position is a point, its local rotation gives
// the up direction there. Inactive children are hidden points the curve skips;
// a child that shows the spline's generated mesh (SplineMeshOutput) is no point.
//
// The curve is a centripetal Catmull-Rom spline (alpha 0.5), which never
// forms cusps or loops between close points, with phantom end points
// mirrored from the first and last span so the curve starts and ends on the
// first and last visible points. The normalised parameter t runs 0..1 with
// an equal share of it per span; distances go through an arc-length table
// that is rebuilt whenever a control point moves, appears or disappears.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class SplineConnection;

// Where the spline is at one parameter, and which way it faces there.
struct SplineFrame {
    Vector3 position;
    Vector3 forward, up, right;  // unit vectors; right = up x forward
    Quaternion rotation;         // looks along forward with up
};

class Spline : public Cloneable<Spline> {
  public:
    // A spline that follows this one's end when no connection names one.
    Ref<Spline> next;

    // Visible control points, in child order.
    std::vector<Transform*> controlPoints() const;
    int controlPointCount() const;
    Transform* firstVisibleControlPoint() const;
    Transform* lastVisibleControlPoint() const;

    // Adds a control point as the last child, at a position local to the spline.
    Transform* AddControlPoint(Vector3 localPosition);
    // Takes the point out of the spline (and of its connection) now; the
    // object itself is destroyed at the end of the frame.
    void DeleteControlPoint(Transform* point);
    // Moves a point and, when a connection keeps others in step, them too.
    void SetControlPointWorldPosition(Transform* point, Vector3 worldPosition);
    void SetControlPointWorldPosition(int index, Vector3 worldPosition);

    float length() const;

    // Evaluation at a normalised parameter t (clamped to 0..1). Local values
    // are in the spline object's space; directions are unit vectors.
    Vector3 GetPoint(float t) const;
    Vector3 GetPointWorld(float t) const;
    Vector3 GetTangent(float t) const;
    Vector3 GetTangentWorld(float t) const;
    Vector3 GetUp(float t) const;
    Vector3 GetUpWorld(float t) const;
    // up x forward: the spline's right side.
    Vector3 GetRight(float t) const;
    Vector3 GetRightWorld(float t) const;
    // Looks along the tangent with the spline's up.
    Quaternion GetRotation(float t) const;
    Quaternion GetRotationWorld(float t) const;
    // All of the above at once.
    SplineFrame GetFrame(float t) const;
    SplineFrame GetFrameWorld(float t) const;

    // The same at a distance from the start, clamped to 0..length().
    Vector3 GetPointAtDistance(float distance) const;
    Vector3 GetPointAtDistanceWorld(float distance) const;
    Quaternion GetRotationAtDistance(float distance) const;
    Quaternion GetRotationAtDistanceWorld(float distance) const;

    // Parameter for a distance, clamped to the spline, and back.
    float DistanceToParameter(float distance) const;
    float ParameterToDistance(float t) const;

    // The spline that continues this one: a connection joining this one's
    // last visible point to another's first, else `next`; null at a dead end.
    Spline* nextSpline() const;

    // Grows each time the shape is measured anew; lets meshes and samplers
    // built from the spline tell it changed.
    uint64_t version() const;

    void RemapReferences(const CloneMap& map) override { next = map.Remap(next.get()); }

  private:
    struct Segment {
        Vector3 a, b, c, d;  // point(u) = ((a u + b) u + c) u + d, u in 0..1
        Quaternion from, to;
    };
    // One per child, control point or not, to tell when the shape changed.
    struct Stamp {
        const Transform* point;
        uint32_t version;
        bool active;
    };

    void Refresh() const;
    bool Stale() const;
    void Rebuild() const;
    void Measure() const;
    // Span index and the parameter inside it, for a normalised t.
    int Locate(float t, float& u) const;
    Vector3 Derivative(int segment, float u) const;
    // Evaluation on a cache known to be fresh.
    Vector3 PointAt(float t) const;
    Vector3 TangentAt(float t) const;
    Vector3 UpAt(float t, Vector3 tangent) const;

    mutable std::vector<Stamp> stamps_;
    mutable std::vector<Segment> segments_;
    mutable std::vector<Vector3> points_;
    mutable std::vector<Quaternion> rotations_;
    // Arc-length table: per sample its parameter and its distance.
    mutable std::vector<float> tableT_;
    mutable std::vector<float> tableD_;
    mutable std::vector<int> segmentFirstSample_;
    mutable float length_ = 0.0f;
    mutable uint64_t version_ = 0;
    mutable bool built_ = false;
};

}  // namespace engine
