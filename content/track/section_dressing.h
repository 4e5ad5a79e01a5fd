#pragma once
// Lays out the meshes a section dressing generates along its section's
// spline, where the stage looks for them: a road or a single rail under the
// spline (its platforms and rails), the two meshes of a double rail, "mesh"
// and "mesh 2", beside the spline under the section's holder. A road's floor
// becomes a sub-mesh of its own, so its renderer can carry two materials:
// bounds first, floor second (the colour presets swap the second).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/material.h"

namespace engine {
class Mesh;
class SplineMesh;
}  // namespace engine

class SectionDressing : public engine::Component {
  public:
    enum class Placement { UnderSpline, BesideSpline };
    struct Piece {
        engine::SplineMesh* mesh = nullptr;
        std::string outputName = "mesh";
        Placement placement = Placement::UnderSpline;
        std::vector<std::shared_ptr<engine::Material>> materials;
        // Put the section's floor (faces at height 0 looking up) in sub-mesh 1.
        bool splitFloor = false;
        int layer = 0;
        // A mesh collider on the output, so the floor can be stood on.
        bool collider = false;
    };
    std::vector<Piece> pieces;

    void Awake() override;
    // The generator rebuilds its mesh when the spline changes; split it again.
    void LateUpdate() override;

    // Moves the faces whose vertices all lie on the floor into sub-mesh 1.
    static void SplitFloor(engine::Mesh& mesh, const std::vector<bool>& floorVertex);

  private:
    void Refresh(Piece& piece, size_t index);
    std::vector<const engine::Mesh*> shaped_;
};
