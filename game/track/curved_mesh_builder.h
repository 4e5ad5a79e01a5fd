#pragma once
// Builds a round tube (a pipe) along a chain of control transforms: a ring of
// vertices around each control point, or around points on a Catmull-Rom
// curve through them, with consecutive rings joined by quads. Smooth tubes
// share ring vertices; flat ones give every quad its own four. With
// autoBuild the tube is rebuilt in any frame in which a control point moved
// or turned.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Mesh;
class MeshCollider;
}  // namespace engine

class CurvedMeshBuilder : public engine::Cloneable<CurvedMeshBuilder> {
  public:
    float pipeRadius = 0.0f;
    // Vertices per ring.
    int pipeSegmentCount = 0;
    bool smoothNormals = false;
    bool autoBuild = false;
    engine::MeshCollider* tubeCollider = nullptr;
    std::vector<engine::Transform*> segments;
    bool interpolate = false;
    // Rings per span between two control points.
    int interpolateResolution = 0;
    // Degrees; turns the interpolated rings.
    engine::Vector3 eulerOffset;
    // Offsets of the phantom points before the first and after the last
    // control point, which shape the curve's ends.
    engine::Vector3 firstPoint;
    engine::Vector3 lastPoint;
    bool showSegmentsGizmos = false;
    bool showVertsGizmos = false;
    // Ring centres in this object's space, and ring orientations; absent
    // until the first build.
    std::optional<std::vector<engine::Vector3>> segmentsPosition;
    std::vector<engine::Quaternion> segmentsRotation;
    // The control points at the last build, to tell when one moved.
    std::vector<engine::Vector3> temporalSegmentsPosition;
    std::vector<engine::Quaternion> temporalSegmentsRotation;
    std::vector<engine::Vector3> vertices;
    std::vector<int> triangles;
    std::shared_ptr<engine::Mesh> mesh;

    void Awake() override;
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

    // A new mesh named "Procedural Tube", given to the mesh filter beside this.
    void InitializeMesh();
    // Rebuilds now (with two control points or more).
    void BuildMesh();
    // Rebuilds only when a control point moved or turned.
    void BuildMeshOnChange();
    void UpdateCollider();
    // Sum of the straight distances between consecutive control points.
    float GetLenght() const;
    // A new control point as the last child of this object.
    void AddSegment(engine::Vector3 position, engine::Quaternion rotation);
    void RemoveSegment(engine::Transform* segment);

  private:
    bool CheckMesh() const;
    void Rebuild();
    void PrepareSegments();
    void InterpolateSegments();
    void Save();
    void Save(engine::Vector3 position, engine::Quaternion rotation);
    void SetVertices();
    void SetTriangles();
    engine::Vector3 GetPointOnSegment(engine::Vector3 position, engine::Quaternion direction,
                                      float v) const;
    void CreateQuadRing(engine::Vector3 segmentA, engine::Quaternion segmentDirectionA,
                        engine::Vector3 segmentB, engine::Quaternion segmentDirectionB, int index);
    int ClampSegmentsIndex(int index) const;
};
