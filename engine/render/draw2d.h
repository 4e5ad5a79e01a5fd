#pragma once
// Screen-space drawing for the user interface: lists of textured, coloured
// triangles in screen pixels (origin bottom-left), each batch with an
// optional texture and a clip rectangle. The UI fills lists every frame in
// the render phase; the render backend draws them over the 3D scene in the
// order submitted.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

struct Vertex2D {
    Vector2 position;  // screen pixels
    Vector2 uv;
    Color32 color;
};

struct DrawBatch2D {
    std::shared_ptr<Texture> texture;  // null: plain colour
    Rect clip;                         // in screen pixels; width 0 means no clip
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class DrawList2D {
  public:
    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawBatch2D> batches;

    // Appends triangles; merges into the last batch when texture and clip match.
    void AddTriangles(const Vertex2D* verts, size_t vertCount, const uint32_t* idx, size_t idxCount,
                      const std::shared_ptr<Texture>& texture, Rect clip = {});
    // A quad from four corners: bottom-left, bottom-right, top-right, top-left.
    void AddQuad(const Vertex2D corners[4], const std::shared_ptr<Texture>& texture,
                 Rect clip = {});
    void Clear();
    bool empty() const { return indices.empty(); }
};

// Draw lists submitted for this frame, drawn by the backend after the scene.
class Overlay {
  public:
    static void Submit(const DrawList2D& list);
    static const std::vector<const DrawList2D*>& submitted();
    static void ClearSubmitted();
};

}  // namespace engine
