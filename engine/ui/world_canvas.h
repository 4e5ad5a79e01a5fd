#pragma once
// The drawing of a world-space canvas: a renderer on the canvas's object
// whose mesh is the canvas's graphics placed in the world, rebuilt once a
// frame when a camera is about to draw it. Its materials are unlit and
// blended (one for each texture run), so the scene draws it after the
// opaque objects, depth-tested against them and sorted by distance with the
// other transparent ones. Nothing is built when no camera draws, so a
// headless run pays nothing for it. Canvas::SetRenderMode adds it.

#include <memory>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {

class WorldCanvasRenderer : public Cloneable<WorldCanvasRenderer, Renderer> {
  public:
    WorldCanvasRenderer() = default;
    // A copy builds its own mesh and materials.
    WorldCanvasRenderer(const WorldCanvasRenderer& o);

    // The triangles of the last build (world coordinates) and the texture
    // of each sub-mesh.
    const Mesh& mesh() const { return mesh_; }
    const std::vector<std::shared_ptr<Texture>>& textures() const { return textures_; }

    // Builds the mesh from the canvas now (empty while the canvas is
    // disabled or inactive).
    void Rebuild();

    const Mesh* renderMesh() const override { return mesh_.vertices.empty() ? nullptr : &mesh_; }
    // The vertices are already in the world.
    Matrix4x4 renderMatrix() const override { return Matrix4x4::identity(); }
    void OnWillRender(const Camera& camera) override;

  private:
    Mesh mesh_;
    std::vector<std::shared_ptr<Texture>> textures_;
    long builtFrame_ = -1;
};

}  // namespace engine
