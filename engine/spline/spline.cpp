/*
 * Builds a smooth curve through the spline's active child objects and answers questions about it
 * by parameter or by distance. Rebuild turns the children's local positions into one cubic per
 * span, and Measure tabulates the distance along them. These results are a cache: public queries
 * call Refresh, which compares stamps of the children and rebuilds only when something changed.
 * The private evaluators (PointAt, TangentAt, UpAt, Locate, Derivative) do not refresh, so a
 * caller must have done so first. Parameter t runs 0..1 over all spans, each span taking an equal
 * share.
 */
#include "engine/spline/spline.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/scene.h"
#include "engine/spline/spline_connection.h"
#include "engine/spline/spline_mesh.h"

namespace engine {

namespace {

// Arc-length samples are laid about this far apart along each span.
constexpr double kSampleSpacing = 0.2;
// Short spans still get enough samples to follow a bend, and the upper limit bounds the table for
// very long ones.
constexpr int kMinSamplesPerSpan = 8;
constexpr int kMaxSamplesPerSpan = 4096;

glm::dvec3 ToGlm(Vector3 v) {
    return {v.x, v.y, v.z};
}
Vector3 FromGlm(glm::dvec3 v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

// Knot spacing of the centripetal parameterisation: the square root of the chord.
double Knot(glm::dvec3 a, glm::dvec3 b, double fallback) {
    double k = std::sqrt(glm::length(b - a));
    // Coinciding points would give a zero spacing and a division by zero in SpanCoefficients, so
    // the fallback stands in. A chord of 4 gives 2.
    return k < 1e-4 ? fallback : k;
}

// The span p1 -> p2 of a centripetal Catmull-Rom spline, as a cubic in u 0..1.
void SpanCoefficients(glm::dvec3 p0, glm::dvec3 p1, glm::dvec3 p2, glm::dvec3 p3,
                      glm::dvec3 out[4]) {
    // The middle spacing comes first because the outer two fall back to it when their points
    // coincide.
    double d1 = Knot(p1, p2, 1.0);
    double d0 = Knot(p0, p1, d1);
    double d2 = Knot(p2, p3, d1);
    glm::dvec3 m1 = (p1 - p0) / d0 - (p2 - p0) / (d0 + d1) + (p2 - p1) / d1;
    glm::dvec3 m2 = (p2 - p1) / d1 - (p3 - p1) / (d1 + d2) + (p3 - p2) / d2;
    // The tangents were per unit of knot spacing; multiplying by the span's own spacing makes them
    // per unit of u. For points at 0, 1, 2, 3 on a line both become 1, the cubic and square terms
    // vanish, and the span is 1 + u.
    m1 *= d1;
    m2 *= d1;
    out[0] = 2.0 * p1 - 2.0 * p2 + m1 + m2;         // u^3
    out[1] = -3.0 * p1 + 3.0 * p2 - 2.0 * m1 - m2;  // u^2
    out[2] = m1;                                    // u
    out[3] = p1;                                    // 1
}

// Active children are control points, except the objects that show the
// spline's generated mesh.
bool IsControlPoint(const Transform* child) {
    const GameObject* go = child->gameObject();
    return go->activeSelf() && !go->GetComponent<SplineMeshOutput>();
}

}  // namespace

std::vector<Transform*> Spline::controlPoints() const {
    std::vector<Transform*> out;
    // Child order is the order along the curve, so reordering the children reshapes the spline.
    for (Transform* child : transform()->children())
        if (IsControlPoint(child)) out.push_back(child);
    return out;
}

int Spline::controlPointCount() const {
    int n = 0;
    for (Transform* child : transform()->children())
        if (IsControlPoint(child)) ++n;
    return n;
}

Transform* Spline::firstVisibleControlPoint() const {
    for (Transform* child : transform()->children())
        if (IsControlPoint(child)) return child;
    return nullptr;
}

Transform* Spline::lastVisibleControlPoint() const {
    const auto& children = transform()->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (IsControlPoint(*it)) return *it;
    return nullptr;
}

Transform* Spline::AddControlPoint(Vector3 localPosition) {
    // The number counts all children, including inactive ones and mesh objects, so it need not
    // match the point's index. The cache needs no notice: the next Refresh sees the new child.
    std::string name = "Control Point " + std::to_string(transform()->childCount());
    GameObject* point = GameObject::Create(std::move(name), transform());
    point->transform().SetLocalPosition(localPosition);
    return &point->transform();
}

void Spline::DeleteControlPoint(Transform* point) {
    // Only a direct child of this spline is accepted; null or another spline's point is ignored.
    if (!point || point->parent() != transform()) return;
    if (SplineConnection* connection = SplineConnection::Of(point))
        connection->RemoveControlPoint(point);
    // Deactivated and detached first, so the point is out of the child list at once, whenever
    // Destroy takes effect.
    point->gameObject()->SetActive(false);
    point->SetParent(nullptr);
    Destroy(point->gameObject());
}

void Spline::SetControlPointWorldPosition(Transform* point, Vector3 worldPosition) {
    if (!point) return;
    point->SetPosition(worldPosition);
    // Called after the move, so the connection works from the new position.
    if (SplineConnection* connection = SplineConnection::Of(point)) connection->Synchronize(point);
}

void Spline::SetControlPointWorldPosition(int index, Vector3 worldPosition) {
    std::vector<Transform*> points = controlPoints();
    // The index counts control points, not children; one out of range is ignored.
    if (index < 0 || index >= static_cast<int>(points.size())) return;
    SetControlPointWorldPosition(points[index], worldPosition);
}

// ---- Shape cache -----------------------------------------------------------

bool Spline::Stale() const {
    if (!built_) return true;
    // Every child is stamped, points or not, so this check needs no component lookups.
    const std::vector<Transform*>& children = transform()->children();
    if (children.size() != stamps_.size()) return true;
    for (size_t k = 0; k < children.size(); ++k) {
        const Transform* child = children[k];
        const Stamp& stamp = stamps_[k];
        // The comparison goes position by position, so a child that was added, removed, reordered,
        // moved or switched on or off makes the cache stale.
        if (stamp.point != child || stamp.version != child->worldVersion() ||
            stamp.active != child->gameObject()->activeSelf())
            return true;
    }
    return false;
}

void Spline::Refresh() const {
    if (Stale()) Rebuild();
}

void Spline::Rebuild() const {
    // The old values are kept to tell a real change of shape from a mere change of stamps.
    std::vector<Vector3> oldPoints = std::move(points_);
    std::vector<Quaternion> oldRotations = std::move(rotations_);
    stamps_.clear();
    points_.clear();
    rotations_.clear();
    for (const Transform* child : transform()->children()) {
        // Reading the world matrix settles the child, so its next move shows
        // as a new world version.
        child->localToWorldMatrix();
        stamps_.push_back({child, child->worldVersion(), child->gameObject()->activeSelf()});
        if (!IsControlPoint(child)) continue;
        // Local values, so the curve and its lengths are in the spline's own space.
        points_.push_back(child->localPosition());
        rotations_.push_back(child->localRotation());
    }
    // Moving the spline's own object stamps every child anew but leaves the
    // shape as it was: keep the measurements and the version then.
    if (built_ && points_ == oldPoints &&
        std::equal(rotations_.begin(), rotations_.end(), oldRotations.begin(), oldRotations.end(),
                   [](Quaternion a, Quaternion b) {
                       // Compared exactly, so even the smallest turn counts as a change.
                       return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
                   }))
        return;
    // Cleared only past the early return above, which relies on the old segments and tables still
    // being there.
    segments_.clear();
    size_t n = points_.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        glm::dvec3 p1 = ToGlm(points_[i]), p2 = ToGlm(points_[i + 1]);
        // The end spans lack an outer neighbour, so one is mirrored: with points at 0 and 3 the
        // missing one is at -3. The curve then leaves its first point heading straight for the
        // second, and the last span ends likewise.
        glm::dvec3 p0 = i > 0 ? ToGlm(points_[i - 1]) : 2.0 * p1 - p2;
        glm::dvec3 p3 = i + 2 < n ? ToGlm(points_[i + 2]) : 2.0 * p2 - p1;
        glm::dvec3 c[4];
        SpanCoefficients(p0, p1, p2, p3, c);
        segments_.push_back({FromGlm(c[0]), FromGlm(c[1]), FromGlm(c[2]), FromGlm(c[3]),
                             rotations_[i], rotations_[i + 1]});
    }
    // Needs the finished segments, because it integrates their derivative.
    Measure();
    built_ = true;
    // Goes up only when the shape was rebuilt, so users of version() can tell when their derived
    // data is out of date.
    ++version_;
}

// Fills two parallel tables, the parameter and the distance travelled at each sample, which the
// two conversions between t and distance read.
void Spline::Measure() const {
    tableT_.clear();
    tableD_.clear();
    segmentFirstSample_.clear();
    length_ = 0.0f;
    // Fewer than two points make no span: the tables stay empty and the length 0.
    if (segments_.empty()) return;
    // Three-point Gauss-Legendre on every sample interval: exact for the
    // polynomial part of the speed, so the table's error is far below a
    // millimetre per hundred metres.
    static const double kNodes[3] = {-0.7745966692414834, 0.0, 0.7745966692414834};
    static const double kWeights[3] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};
    double total = 0.0;
    double spans = static_cast<double>(segments_.size());
    for (size_t s = 0; s < segments_.size(); ++s) {
        double chord = Vector3::Distance(points_[s], points_[s + 1]);
        // A chord of 10 gives 50 samples, a chord of 1 is raised from 5 to 8, and a chord of 1000
        // is cut from 5000 to 4096.
        int samples = std::clamp(static_cast<int>(std::ceil(chord / kSampleSpacing)),
                                 kMinSamplesPerSpan, kMaxSamplesPerSpan);
        segmentFirstSample_.push_back(static_cast<int>(tableT_.size()));
        double h = 1.0 / samples;
        for (int k = 0; k < samples; ++k) {
            double u0 = k * h;
            // Spans share t equally: the middle of the second of two spans is (1 + 0.5) / 2 =
            // 0.75.
            tableT_.push_back(static_cast<float>((s + u0) / spans));
            tableD_.push_back(static_cast<float>(total));
            double mid = u0 + h * 0.5, piece = 0.0;
            for (int g = 0; g < 3; ++g) {
                // The nodes are given for -1..1, so they are scaled by half the interval around
                // its middle; the same half scales the sum below.
                double u = mid + kNodes[g] * h * 0.5;
                piece += kWeights[g] *
                         Derivative(static_cast<int>(s), static_cast<float>(u)).magnitude();
            }
            total += piece * h * 0.5;
        }
    }
    // One entry more than there are spans, so the sample count of span i is entry i + 1 minus
    // entry i. Spans of 8 and 50 samples give 0, 8, 58, and 59 table rows with the closing one.
    segmentFirstSample_.push_back(static_cast<int>(tableT_.size()));
    tableT_.push_back(1.0f);
    tableD_.push_back(static_cast<float>(total));
    length_ = static_cast<float>(total);
}

uint64_t Spline::version() const {
    Refresh();
    return version_;
}

// ---- Evaluation ------------------------------------------------------------

int Spline::Locate(float t, float& u) const {
    int spans = static_cast<int>(segments_.size());
    float s = Mathf::Clamp01(t) * static_cast<float>(spans);
    // At t = 1 with three spans s is 3, which is past the last span; the limit makes it span 2
    // with u = 1. At least one span must exist.
    int i = std::min(static_cast<int>(s), spans - 1);
    u = s - static_cast<float>(i);
    return i;
}

Vector3 Spline::Derivative(int segment, float u) const {
    const Segment& g = segments_[segment];
    // The slope per unit of u within the span, not per unit of t.
    return g.a * (3.0f * u * u) + g.b * (2.0f * u) + g.c;
}

float Spline::length() const {
    Refresh();
    return length_;
}

Vector3 Spline::PointAt(float t) const {
    // A single point is the whole curve, and no points at all give the origin.
    if (segments_.empty()) return points_.empty() ? Vector3::zero() : points_[0];
    float u;
    const Segment& g = segments_[Locate(t, u)];
    return ((g.a * u + g.b) * u + g.c) * u + g.d;
}

Vector3 Spline::TangentAt(float t) const {
    if (segments_.empty())
        return rotations_.empty() ? Vector3::forward() : rotations_[0] * Vector3::forward();
    float u;
    int i = Locate(t, u);
    Vector3 d = Derivative(i, u);
    // Where the curve momentarily stands still its slope has no direction, so the chord is used,
    // and if the two points coincide, the forward axis of the first one.
    if (d.sqrMagnitude() < 1e-12f) d = points_[i + 1] - points_[i];
    return d.sqrMagnitude() < 1e-12f ? segments_[i].from * Vector3::forward() : d.normalized();
}

Vector3 Spline::UpAt(float t, Vector3 tangent) const {
    if (segments_.empty())
        return rotations_.empty() ? Vector3::up() : rotations_[0] * Vector3::up();
    float u;
    int i = Locate(t, u);
    // The points' rotations set the roll: the up direction turns gradually from one point's to the
    // next.
    Quaternion q = Quaternion::Slerp(segments_[i].from, segments_[i].to, u);
    Vector3 up = q * Vector3::up();
    Vector3 right = Vector3::Cross(up, tangent);
    // If up lies along the tangent their cross product vanishes, so the blended right axis takes
    // over.
    if (right.sqrMagnitude() < 1e-8f) right = q * Vector3::right();
    // Makes up perpendicular to the tangent while keeping its lean: with tangent (0, 0, 1) and up
    // (0, 1, 1), right is (1, 0, 0) and the result (0, 1, 0).
    return Vector3::Cross(tangent, right.normalized()).normalized();
}

SplineFrame Spline::GetFrame(float t) const {
    // One refresh covers all the evaluators below, so the whole frame comes from the same shape.
    Refresh();
    SplineFrame f;
    f.position = PointAt(t);
    f.forward = TangentAt(t);
    f.up = UpAt(t, f.forward);
    f.right = Vector3::Cross(f.up, f.forward).normalized();
    f.rotation = Quaternion::LookRotation(f.forward, f.up);
    return f;
}

SplineFrame Spline::GetFrameWorld(float t) const {
    SplineFrame f = GetFrame(t);
    const Transform* self = transform();
    Quaternion turn = self->rotation();
    f.position = self->TransformPoint(f.position);
    // The axes take only the rotation, so they keep unit length, while the position goes through
    // the full transform.
    f.forward = turn * f.forward;
    f.up = turn * f.up;
    f.right = turn * f.right;
    f.rotation = turn * f.rotation;
    return f;
}

Vector3 Spline::GetPoint(float t) const {
    Refresh();
    return PointAt(t);
}
Vector3 Spline::GetTangent(float t) const {
    Refresh();
    return TangentAt(t);
}
Vector3 Spline::GetUp(float t) const {
    Refresh();
    return UpAt(t, TangentAt(t));
}
Vector3 Spline::GetRight(float t) const {
    // Builds a whole frame for one axis; a caller that needs several values does better to call
    // GetFrame once.
    return GetFrame(t).right;
}
Quaternion Spline::GetRotation(float t) const {
    return GetFrame(t).rotation;
}

Vector3 Spline::GetPointWorld(float t) const {
    return transform()->TransformPoint(GetPoint(t));
}
Vector3 Spline::GetTangentWorld(float t) const {
    return transform()->TransformDirection(GetTangent(t));
}
Vector3 Spline::GetUpWorld(float t) const {
    return transform()->TransformDirection(GetUp(t));
}
Vector3 Spline::GetRightWorld(float t) const {
    return transform()->TransformDirection(GetRight(t));
}
Quaternion Spline::GetRotationWorld(float t) const {
    return transform()->rotation() * GetRotation(t);
}

Vector3 Spline::GetPointAtDistance(float distance) const {
    return GetPoint(DistanceToParameter(distance));
}
Vector3 Spline::GetPointAtDistanceWorld(float distance) const {
    return GetPointWorld(DistanceToParameter(distance));
}
Quaternion Spline::GetRotationAtDistance(float distance) const {
    return GetRotation(DistanceToParameter(distance));
}
Quaternion Spline::GetRotationAtDistanceWorld(float distance) const {
    return GetRotationWorld(DistanceToParameter(distance));
}

float Spline::DistanceToParameter(float distance) const {
    Refresh();
    // Covers a spline without spans as well as a distance before the start.
    if (tableD_.empty() || distance <= 0.0f) return 0.0f;
    if (distance >= length_) return 1.0f;
    // The distance now lies strictly between 0 and the length, so the entry found is neither the
    // first nor past the end, and lo is valid. With distances 0, 2, 5, a distance of 3 falls a
    // third of the way between the last two.
    auto it = std::upper_bound(tableD_.begin(), tableD_.end(), distance);
    size_t hi = static_cast<size_t>(it - tableD_.begin());
    size_t lo = hi - 1;
    float span = tableD_[hi] - tableD_[lo];
    float f = span > 0.0f ? (distance - tableD_[lo]) / span : 0.0f;
    return Mathf::LerpUnclamped(tableT_[lo], tableT_[hi], f);
}

float Spline::ParameterToDistance(float t) const {
    Refresh();
    if (segments_.empty()) return 0.0f;
    float u;
    int i = Locate(t, u);
    // Samples are even in u within a span, so the row is computed, not searched for. With spans of
    // 8 and 50 samples, t = 0.75 gives span 1, u = 0.5, and row 8 + 25 = 33.
    int first = segmentFirstSample_[i];
    int samples = segmentFirstSample_[i + 1] - first;
    float pos = u * static_cast<float>(samples);
    // At u = 1 this stays on the last interval, whose far end is the next span's first row or the
    // closing row.
    int k = std::min(static_cast<int>(pos), samples - 1);
    float f = pos - static_cast<float>(k);
    return Mathf::LerpUnclamped(tableD_[first + k], tableD_[first + k + 1], f);
}

Spline* Spline::nextSpline() const {
    // A spline joined at the last control point goes before the one set in next, which serves when
    // there is no connection or nothing starts there; the result may be null.
    if (Transform* last = lastVisibleControlPoint())
        if (SplineConnection* connection = SplineConnection::Of(last))
            if (Spline* joined = connection->SplineStartingAfter(*this)) return joined;
    return next.get();
}

}  // namespace engine
