#pragma once
// Draws a smooth line through marker points with the engine's line renderer.
// The line can follow its markers every frame (realtimeMode), or be baked
// once into a static mesh seen from a camera so the line renderer can be
// switched off; it can fade out and scroll its texture. Its public
// operations are meant to be wired to scene events.

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class LineRenderer;
class Material;
class MeshFilter;
class MeshRenderer;
class Routine;
}  // namespace engine

class CurvedLinePoint;

class CurvedLineRenderer : public engine::Cloneable<CurvedLineRenderer> {
  public:
    // Target spacing of the smoothed polyline's points, in world units.
    float lineSegmentSize = 0.15f;
    float lineWidth = 0.1f;
    // Copied onto every marker for the design-time drawing.
    bool showGizmos = true;
    float gizmoSize = 0.1f;
    engine::Color gizmoColor = engine::Color(1.0f, 0.0f, 0.0f, 0.5f);
    bool realtimeMode = false;
    engine::LineRenderer* lineRenderer = nullptr;
    engine::MeshFilter* outputMeshFilter = nullptr;
    engine::MeshRenderer* outputMeshRenderer = nullptr;
    std::vector<CurvedLinePoint*> linePoints;
    // The markers' world positions, refreshed by GetPoints.
    std::vector<engine::Vector3> linePositions;
    // Sized to the markers when a run-time bake starts.
    std::vector<engine::Vector3> relativeLinePositions;
    // The marker positions at the last rebuild, to tell when one moved.
    std::vector<engine::Vector3> relativeLinePositionsOld;
    bool meshBaked = false;

    void Update() override;

    // GetPoints, then SetPointsToLine.
    void CalculateLine();
    void GetPoints();
    // Rebuilds the line renderer's points only when a marker moved.
    void SetPointsToLine();
    // Shows the object, tints the output faintly and bakes once.
    void GetLineReady();
    // Bakes once, seen from the camera manager's main camera.
    void BakeMeshRuntime();
    // Bakes seen from `mainCam`, however often it is called.
    void BakeMesh(engine::Camera* mainCam);
    // Bakes at once, without the line's transform; the line renderer stays on.
    void BakeMeshNow(engine::Camera* camera);
    // Fades the output out, then hides the object.
    void HideLines();
    // Scrolls the texture by 3 widths a second; call once a frame.
    void AnimateLine();

    // Design-time drawing: copies the gizmo settings onto every marker.
    void OnDrawGizmos();
    // Design-time drawing while selected: keeps the line on its markers.
    void OnDrawGizmosSelected();

    void RemapReferences(const engine::CloneMap& map) override;

  private:
    // Gives the line renderer the smoothed points and the width.
    void ApplySmoothedLine();
    engine::Routine BakeSequence(engine::Camera* camera);
    engine::Material* OutputMaterial() const;
};
