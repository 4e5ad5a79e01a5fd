/*
 * Feeds marker positions through a smoother into the engine's line renderer, and can freeze the
 * result into a mesh. GetPoints must run before SetPointsToLine or a bake, because both work from
 * the stored linePositions and not from the markers. A bake is spread over two frame ends, after
 * which the line renderer and this component are switched off and the output mesh takes over.
 * Fading works on the output's material, while scrolling picks the material of whichever form is
 * in use.
 */
#include "game/track/curved_line_renderer.h"

#include <memory>

#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/tween/tweens.h"
#include "game/camera/camera_manager.h"
#include "game/track/curved_line_point.h"
#include "game/track/line_smoother.h"

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// Points closer than this count as the same place.
bool Moved(Vector3 a, Vector3 b) {
    // Compares squared lengths, which spares a square root; the limit is squared to match.
    return (a - b).sqrMagnitude() >= 1e-5f * 1e-5f;
}

engine::Camera* ViewerCamera() {
    if (HC::Core::CameraManager::instance && HC::Core::CameraManager::instance->mainCamera)
        return HC::Core::CameraManager::instance->mainCamera;
    return engine::Camera::main();
}

}  // namespace

void CurvedLineRenderer::Update() {
    if (!realtimeMode) return;
    GetPoints();
    SetPointsToLine();
}

void CurvedLineRenderer::CalculateLine() {
    GetPoints();
    SetPointsToLine();
}

void CurvedLineRenderer::GetPoints() {
    // Keeps one slot for each marker so that indices agree between the two lists; a null marker
    // leaves its slot at the origin.
    linePositions.assign(linePoints.size(), Vector3());
    for (size_t i = 0; i < linePoints.size(); ++i)
        if (linePoints[i]) linePositions[i] = linePoints[i]->transform()->position();
}

void CurvedLineRenderer::SetPointsToLine() {
    // A changed marker count makes the old positions meaningless, so they restart at the origin
    // and are compared from there.
    if (relativeLinePositionsOld.size() != linePositions.size())
        relativeLinePositionsOld.assign(linePositions.size(), Vector3());
    bool moved = false;
    for (size_t i = 0; i < linePositions.size(); ++i) {
        if (!Moved(linePositions[i], relativeLinePositionsOld[i])) continue;
        // Indexes linePoints by a linePositions index, so both must have the same length; calling
        // GetPoints just before ensures it.
        relativeLinePositionsOld[i] =
            linePoints[i] ? linePoints[i]->transform()->position() : linePositions[i];
        moved = true;
    }
    if (moved) ApplySmoothedLine();
}

void CurvedLineRenderer::ApplySmoothedLine() {
    if (!lineRenderer) return;
    // The smoother receives the whole list, so one moved marker rebuilds the entire line.
    lineRenderer->SetPositions(LineSmoother::SmoothLine(linePositions, lineSegmentSize));
    lineRenderer->startWidth = lineWidth;
    lineRenderer->endWidth = lineWidth;
}

engine::Material* CurvedLineRenderer::OutputMaterial() const {
    return outputMeshRenderer ? outputMeshRenderer->material().get() : nullptr;
}

void CurvedLineRenderer::GetLineReady() {
    gameObject()->SetActive(true);
    // The alpha of 20/255 is about 0.08.
    if (engine::Material* material = OutputMaterial())
        material->SetColor("_TintColor", Color(1.0f, 1.0f, 1.0f, 20.0f / 255.0f));
    BakeMeshRuntime();
}

void CurvedLineRenderer::BakeMeshRuntime() {
    if (meshBaked) return;
    // Set before the routine starts, so a second call during its two-frame wait does not start
    // another bake.
    meshBaked = true;
    // The routine smooths linePositions, so they have to be current before it begins.
    GetPoints();
    StartRoutine(BakeSequence(ViewerCamera()));
    relativeLinePositions.assign(linePoints.size(), Vector3());
}

void CurvedLineRenderer::BakeMesh(engine::Camera* mainCam) {
    StartRoutine(BakeSequence(mainCam));
}

engine::Routine CurvedLineRenderer::BakeSequence(engine::Camera* camera) {
    ApplySmoothedLine();
    co_await engine::WaitForEndOfFrame();
    // A second frame end: the line renderer has drawn the new points by now.
    co_await engine::WaitForEndOfFrame();
    if (!lineRenderer || !camera) co_return;
    // Read after the waits, so the transform matches the one used by the bake just below.
    const Vector3 p = lineRenderer->transform()->position();
    const Vector3 e = lineRenderer->transform()->eulerAngles();
    const Quaternion undo = Quaternion::Euler(-e.x, -e.y, -e.z);
    auto mesh = std::make_shared<engine::Mesh>();
    // Baked with the line's transform applied; the loop then works relative to that transform's
    // position. The subtraction comes first, so the turn is about the line's own origin and not
    // the world's.
    lineRenderer->BakeMesh(*mesh, *camera, true);
    for (Vector3& v : mesh->vertices)
        v = undo * (v - p);
    // The vertices were changed after the bake, so the bounds must be worked out again.
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    if (outputMeshFilter) outputMeshFilter->mesh = mesh;
    lineRenderer->SetEnabled(false);
    SetEnabled(false);
}

void CurvedLineRenderer::BakeMeshNow(engine::Camera* camera) {
    if (!lineRenderer || !camera) return;
    auto mesh = std::make_shared<engine::Mesh>();
    lineRenderer->BakeMesh(*mesh, *camera, false);
    if (outputMeshFilter) outputMeshFilter->mesh = mesh;
}

void CurvedLineRenderer::HideLines() {
    // Shared, so the fade stays safe if the renderer goes first.
    std::shared_ptr<engine::Material> material =
        outputMeshRenderer ? outputMeshRenderer->material() : nullptr;
    if (!material) return;
    // A weak reference: if the object is destroyed during the fade, the completion callback finds
    // it null and does nothing.
    engine::Ref<engine::GameObject> self = gameObject();
    // Only alpha is animated, over 0.35 seconds. The colour is read afresh at each step, so a tint
    // changed meanwhile keeps its new red, green and blue.
    engine::Tweens::Float([material] { return material->GetColor("_TintColor").a; },
                          [material](float a) {
                              material->SetColor("_TintColor",
                                                 material->GetColor("_TintColor").WithAlpha(a));
                          },
                          0.0f, 0.35f)
        .SetTarget(gameObject())
        .OnComplete([self] {
            if (self) self->SetActive(false);
        });
}

void CurvedLineRenderer::AnimateLine() {
    engine::Material* material = nullptr;
    // In realtime mode the line renderer is what shows; otherwise it is the baked output.
    if (realtimeMode)
        material = lineRenderer ? lineRenderer->material().get() : nullptr;
    else
        material = OutputMaterial();
    if (!material) return;
    const Vector2 offset = material->GetTextureOffset("_MainTex");
    // Scaling by the frame time keeps the speed independent of frame rate: at 60 frames a second
    // each call adds 0.05.
    material->SetTextureOffset("_MainTex",
                               Vector2(offset.x + 3.0f * engine::Time::deltaTime(), offset.y));
}

void CurvedLineRenderer::OnDrawGizmos() {
    for (CurvedLinePoint* point : linePoints) {
        if (!point) continue;
        point->showGizmo = showGizmos;
        point->gizmoSize = gizmoSize;
        point->gizmoColor = gizmoColor;
    }
}

void CurvedLineRenderer::OnDrawGizmosSelected() {
    CalculateLine();
}

// A copied component still points at the original's parts; this swaps each pointer for its
// counterpart in the copy.
void CurvedLineRenderer::RemapReferences(const engine::CloneMap& map) {
    lineRenderer = map.Remap(lineRenderer);
    outputMeshFilter = map.Remap(outputMeshFilter);
    outputMeshRenderer = map.Remap(outputMeshRenderer);
    for (CurvedLinePoint*& point : linePoints)
        point = map.Remap(point);
}
