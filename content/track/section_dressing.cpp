/*
 * Builds each piece's mesh once in Awake, hangs the output on its spline or beside it, then checks
 * it again every LateUpdate. Refresh compares the output's current mesh with the address kept in
 * shaped_ under the same index and works only when they differ. That work is splitting off the
 * floor, if the piece asks for it, and giving the collider a coarser mesh of its own.
 */
#include "content/track/section_dressing.h"

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_mesh.h"

namespace {
// Four times the 0.5 that the section templates use for the drawn mesh, so the collider gets about
// a quarter of the rings.
constexpr float kColliderRingSpacing = 2.0f;
}  // namespace

void SectionDressing::Awake() {
    // Null matches no mesh, so the first Refresh handles every output that has one. Pieces added
    // after this have no slot, and Refresh skips them.
    shaped_.assign(pieces.size(), nullptr);
    for (Piece& piece : pieces) {
        if (!piece.mesh) continue;
        engine::SplineMeshOutput* out = piece.mesh->Build();
        engine::GameObject* go = out->gameObject();
        go->SetName(piece.outputName);
        go->SetLayer(piece.layer);
        if (engine::MeshRenderer* r = out->renderer()) r->materials = piece.materials;
        if (piece.collider && !go->GetComponent<engine::MeshCollider>())
            go->AddComponent<engine::MeshCollider>();
        engine::Spline* spline = piece.mesh->spline.get();
        if (!spline) continue;  // a dressing on its own keeps its meshes where they are
        engine::Transform* place = piece.placement == Placement::UnderSpline
                                       ? spline->transform()
                                       : spline->transform()->parent();
        if (place) out->transform()->SetParent(place, true);
    }
    for (size_t i = 0; i < pieces.size(); ++i)
        Refresh(pieces[i], i);
}

void SectionDressing::LateUpdate() {
    for (size_t i = 0; i < pieces.size(); ++i)
        Refresh(pieces[i], i);
}

void SectionDressing::Refresh(Piece& piece, size_t index) {
    if (!piece.mesh || index >= shaped_.size()) return;
    engine::SplineMeshOutput* out = piece.mesh->output();
    if (!out) return;
    std::shared_ptr<engine::Mesh> mesh = out->mesh();
    if (!mesh || mesh.get() == shaped_[index]) return;
    shaped_[index] = mesh.get();
    if (piece.splitFloor) {
        std::vector<bool> floor;
        // One flag per vertex of the cross-section, in its order, because SplitFloor looks them up
        // by position within a ring.
        for (const auto& v : piece.mesh->section.vertices)
            floor.push_back(v.normal.y > 0.99f && std::fabs(v.position.y) < 1e-4f);
        SplitFloor(*mesh, floor);
    }
    // The collider follows the same shape with rings further apart: fewer
    // triangles to build a tree of and to test bodies against.
    if (auto* c = out->GetComponent<engine::MeshCollider>())
        c->SetSharedMesh(piece.mesh->BuildCoarse(kColliderRingSpacing));
}

void SectionDressing::SplitFloor(engine::Mesh& mesh, const std::vector<bool>& floorVertex) {
    if (floorVertex.empty() || mesh.subMeshCount() == 0) return;
    // The mesh must repeat the section's vertices ring after ring: with 10 to a ring, vertex 23 is
    // section vertex 3 of the third ring.
    const size_t ring = floorVertex.size();
    std::vector<uint32_t> bounds, floor;
    for (const auto& sub : mesh.submeshes)
        for (size_t t = 0; t + 2 < sub.size(); t += 3) {
            bool onFloor = floorVertex[sub[t] % ring] && floorVertex[sub[t + 1] % ring] &&
                           floorVertex[sub[t + 2] % ring];
            auto& into = onFloor ? floor : bounds;
            into.insert(into.end(), {sub[t], sub[t + 1], sub[t + 2]});
        }
    // Both lists are complete before the old sub-meshes go, and gathering from all of them means a
    // second split gives the same division.
    mesh.submeshes.clear();
    mesh.SetTriangles(std::move(bounds), 0);
    mesh.SetTriangles(std::move(floor), 1);
    mesh.MarkChanged();
}
