/*
 * Builds a tube mesh around a chain of segment transforms. A rebuild turns the segments into ring
 * centres and rotations, places pipeSegmentCount points round each centre, and joins neighbouring
 * rings with triangles. With autoBuild on, each update compares the segments with the snapshot
 * from the last build and rebuilds only on a difference. The snapshot always describes the
 * segments themselves, even when interpolation produces many more rings than segments.
 */
#include "game/track/curved_mesh_builder.h"

#include <algorithm>
#include <cstdint>

#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "game/track/extensions.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr float kTwoPi = 6.2831855f;

// Points closer than this count as the same place.
bool Moved(Vector3 a, Vector3 b) {
    return (a - b).sqrMagnitude() >= 1e-5f * 1e-5f;
}

}  // namespace

void CurvedMeshBuilder::Awake() {
    if (autoBuild) InitializeMesh();
}

void CurvedMeshBuilder::Update() {
    if (autoBuild) BuildMeshOnChange();
}

// The builder and the mesh filter share one mesh object, so later rebuilds refill it without
// touching the filter. Reserving room up front avoids repeated growth while the first tubes are
// built.
void CurvedMeshBuilder::InitializeMesh() {
    mesh = std::make_shared<engine::Mesh>();
    if (auto* filter = GetComponent<engine::MeshFilter>()) filter->mesh = mesh;
    mesh->name = "Procedural Tube";
    vertices.clear();
    vertices.reserve(65536);
    triangles.clear();
    triangles.reserve(100000);
}

void CurvedMeshBuilder::BuildMeshOnChange() {
    // A tube needs two ends, so fewer than two segments leave the mesh as it was.
    if (segments.size() >= 2 && CheckMesh()) Rebuild();
}

void CurvedMeshBuilder::BuildMesh() {
    if (segments.size() >= 2) Rebuild();
}

// The order is fixed: rings come before vertices, vertices before the triangles that index them,
// and normals last because they are worked out from both.
void CurvedMeshBuilder::Rebuild() {
    if (!mesh) InitializeMesh();
    mesh->Clear();
    vertices.clear();
    triangles.clear();
    PrepareSegments();
    SetVertices();
    SetTriangles();
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    mesh->MarkChanged();
}

bool CurvedMeshBuilder::CheckMesh() const {
    // Empty until the first build, so that build always goes ahead.
    if (!segmentsPosition) return true;
    if (temporalSegmentsPosition.size() != segments.size() ||
        temporalSegmentsRotation.size() != segments.size())
        return true;
    for (size_t i = 0; i < segments.size(); ++i) {
        // Positions are compared in this object's space, so moving the whole tube together with
        // its child segments does not trigger a rebuild.
        const Vector3 local = transform()->InverseTransformPoint(segments[i]->position());
        if (Moved(local, temporalSegmentsPosition[i])) return true;
        if (segments[i]->localRotation() != temporalSegmentsRotation[i]) return true;
    }
    return false;
}

void CurvedMeshBuilder::PrepareSegments() {
    // Replaces the old centres with an empty list and also marks that a build has taken place.
    segmentsPosition.emplace();
    segmentsRotation.clear();
    if (interpolate) {
        InterpolateSegments();
        // The rings no longer match the segments one to one, so the snapshot is taken from the
        // segments; CheckMesh would otherwise see a different count each time and rebuild on every
        // update.
        Save();
        return;
    }
    for (Transform* segment : segments) {
        segmentsPosition->push_back(transform()->InverseTransformPoint(segment->position()));
        segmentsRotation.push_back(segment->localRotation());
    }
    temporalSegmentsPosition = *segmentsPosition;
    temporalSegmentsRotation = segmentsRotation;
}

void CurvedMeshBuilder::Save() {
    temporalSegmentsPosition.clear();
    temporalSegmentsRotation.clear();
    for (Transform* segment : segments) {
        temporalSegmentsPosition.push_back(transform()->InverseTransformPoint(segment->position()));
        temporalSegmentsRotation.push_back(segment->localRotation());
    }
}

void CurvedMeshBuilder::Save(Vector3, Quaternion) {}

// Runs a Catmull-Rom curve through the segments. Each span also needs a neighbour on either side,
// and at the two ends of the chain firstPoint and lastPoint, as offsets from the end segments,
// supply it.
void CurvedMeshBuilder::InterpolateSegments() {
    const int count = static_cast<int>(segments.size());
    const Quaternion offset = Quaternion::Euler(eulerOffset);
    for (int i = 0; i + 1 < count; ++i) {
        const Vector3 p0 =
            i == 0 ? segments[0]->position() + firstPoint : segments[i - 1]->position();
        const Vector3 p1 = segments[i]->position();
        const Vector3 p2 = segments[i + 1]->position();
        const Vector3 p3 = i + 2 < count ? segments[i + 2]->position()
                                         : segments[count - 1]->position() + lastPoint;
        const Quaternion from = segments[i]->rotation();
        const Quaternion to = segments[i + 1]->rotation();
        // Each span runs from its start point to its end point inclusive, so a
        // joint between two spans carries two rings.
        for (int k = 1; k <= interpolateResolution; ++k) {
            // Maps k onto 0 to 1: with a resolution of 5, t takes the values 0, 0.25, 0.5, 0.75
            // and 1. Three segments then give two spans and ten rings.
            const float t = engine::Mathf::InverseLerp(
                1.0f, static_cast<float>(interpolateResolution), static_cast<float>(k));
            const Vector3 point =
                HC::Core::GraphicFunctions::GetCatmullRomPosition(t, p0, p1, p2, p3);
            segmentsPosition->push_back(transform()->InverseTransformPoint(point));
            segmentsRotation.push_back(Quaternion::Slerp(from, to, t) * offset);
        }
    }
    // Leaves one more rotation than there are positions; the later loops count rings by positions,
    // so the indices still agree.
    if (!segmentsRotation.empty()) segmentsRotation.push_back(segmentsRotation.back());
}

Vector3 CurvedMeshBuilder::GetPointOnSegment(Vector3 position, Quaternion direction,
                                             float v) const {
    // The circle is written in the YZ plane, and the quarter turn about Y brings it square to the
    // direction's forward axis. At v = 0 the point lies on the direction's up axis.
    const Quaternion across = direction * Quaternion::Euler(0.0f, 90.0f, 0.0f);
    return position + across * Vector3(0.0f, pipeRadius * std::cos(v), pipeRadius * std::sin(v));
}

void CurvedMeshBuilder::SetVertices() {
    const int n = pipeSegmentCount;
    const float step = kTwoPi / static_cast<float>(n);
    const std::vector<Vector3>& centres = *segmentsPosition;
    const int rings = static_cast<int>(centres.size());
    // Smooth mode shares each ring point between its neighbouring faces, while flat mode gives
    // every quad four vertices of its own so that edges stay hard. With 10 rings of 8 points that
    // is 80 vertices against 9 * 8 * 4 = 288.
    if (smoothNormals) {
        for (int i = 0; i < rings; ++i)
            for (int j = 0; j < n; ++j)
                vertices.push_back(GetPointOnSegment(centres[i], segmentsRotation[i], step * j));
    } else {
        for (int i = 0; i + 1 < rings; ++i)
            CreateQuadRing(centres[i + 1], segmentsRotation[i + 1], centres[i], segmentsRotation[i],
                           i);
    }
    mesh->vertices = vertices;
}

void CurvedMeshBuilder::CreateQuadRing(Vector3 segmentA, Quaternion segmentDirectionA,
                                       Vector3 segmentB, Quaternion segmentDirectionB, int) {
    const float step = kTwoPi / static_cast<float>(pipeSegmentCount);
    Vector3 previousA = GetPointOnSegment(segmentA, segmentDirectionA, 0.0f);
    Vector3 previousB = GetPointOnSegment(segmentB, segmentDirectionB, 0.0f);
    // Up to N inclusive: the last quad closes the ring at a full turn.
    for (int j = 1; j <= pipeSegmentCount; ++j) {
        const Vector3 a = GetPointOnSegment(segmentA, segmentDirectionA, step * j);
        const Vector3 b = GetPointOnSegment(segmentB, segmentDirectionB, step * j);
        // This order of four is what the flat branch of SetTriangles expects: A's pair first, then
        // B's.
        vertices.push_back(previousA);
        vertices.push_back(a);
        vertices.push_back(previousB);
        vertices.push_back(b);
        previousA = a;
        previousB = b;
    }
}

void CurvedMeshBuilder::SetTriangles() {
    const int n = pipeSegmentCount;
    const int rings = static_cast<int>(segmentsPosition->size());
    if (smoothNormals) {
        for (int i = 0; i + 1 < rings; ++i) {
            for (int j = 0; j < n; ++j) {
                // Vertex j of ring i has index i * n + j, so adding n reaches the same column on
                // the next ring.
                const int b = i * n + j;
                if (j < n - 1) {
                    triangles.insert(triangles.end(), {b, b + n, b + n + 1, b, b + n + 1, b + 1});
                } else {
                    // The last column wraps round to column 0.
                    triangles.insert(triangles.end(), {b + 1, b - n + 1, b, b + 1, b, b + n});
                }
            }
        }
    } else {
        // The lower bound of zero keeps an empty ring list from giving a negative count.
        const int quads = std::max(rings - 1, 0) * n;
        triangles.assign(static_cast<size_t>(quads) * 6, 0);
        for (int q = 0; q < quads; ++q) {
            const int t = 4 * q;
            // Both triangles share the edge from t + 1 to t + 2; the first quad gives 0, 1, 2 and
            // 2, 1, 3.
            const int entries[6] = {t, t + 1, t + 2, t + 2, t + 1, t + 3};
            std::copy(entries, entries + 6, triangles.begin() + q * 6);
        }
    }
    mesh->SetTriangles(std::vector<uint32_t>(triangles.begin(), triangles.end()), 0);
}

// Rebuild does not call this, so the caller decides when the collider is given the mesh.
void CurvedMeshBuilder::UpdateCollider() {
    if (tubeCollider) tubeCollider->SetSharedMesh(mesh);
}

// Sums straight lines between segments, so an interpolated tube that bends is longer than this
// value.
float CurvedMeshBuilder::GetLenght() const {
    float length = 0.0f;
    for (size_t i = 1; i < segments.size(); ++i)
        length += Vector3::Distance(segments[i - 1]->position(), segments[i]->position());
    return length;
}

void CurvedMeshBuilder::AddSegment(Vector3 position, Quaternion rotation) {
    engine::GameObject* point = engine::GameObject::Create("Segment", transform());
    point->transform().SetRotation(rotation);
    point->transform().SetPosition(position);
    // The longer list no longer matches the snapshot's size, which is enough for CheckMesh to ask
    // for a rebuild.
    segments.push_back(&point->transform());
}

void CurvedMeshBuilder::RemoveSegment(Transform* segment) {
    if (!segment) return;
    // Taken out of the list before the object is destroyed, so no later build reads a dead
    // transform.
    segments.erase(std::remove(segments.begin(), segments.end(), segment), segments.end());
    engine::Destroy(segment->gameObject());
}

// With four segments, 9 becomes 3 and -2 becomes 0. Needs at least one segment, as the upper bound
// is otherwise -1.
int CurvedMeshBuilder::ClampSegmentsIndex(int index) const {
    return engine::Mathf::Clamp(index, 0, static_cast<int>(segments.size()) - 1);
}

void CurvedMeshBuilder::RemapReferences(const engine::CloneMap& map) {
    tubeCollider = map.Remap(tubeCollider);
    for (Transform*& segment : segments)
        segment = map.Remap(segment);
    // A copy gets its own mesh, so rebuilding it leaves the original alone.
    if (mesh) {
        auto own = std::make_shared<engine::Mesh>(*mesh);
        // The filter is switched only if it was showing the shared mesh, and this must be tested
        // before `mesh` is replaced below.
        if (auto* filter = GetComponent<engine::MeshFilter>(); filter && filter->mesh == mesh)
            filter->mesh = own;
        mesh = std::move(own);
    }
}
