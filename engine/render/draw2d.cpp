/*
 * Gathers triangles into shared vertex and index arrays, split into batches by texture and clip,
 * and keeps the queue of lists waiting to be drawn. The queue stores addresses, not copies, so a
 * submitted list must stay alive until ClearSubmitted runs.
 */
#include "engine/render/draw2d.h"

namespace engine {

void DrawList2D::AddTriangles(const Vertex2D* verts, size_t vertCount, const uint32_t* idx,
                              size_t idxCount, const std::shared_ptr<Texture>& texture, Rect clip) {
    // Callers number indices from their own first vertex; with 8 vertices already stored, index 2
    // becomes 10.
    uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), verts, verts + vertCount);
    uint32_t first = static_cast<uint32_t>(indices.size());
    for (size_t i = 0; i < idxCount; ++i)
        indices.push_back(base + idx[i]);
    // Comparing with just the last batch preserves draw order, so textures A, B, A give three
    // batches.
    bool sameClip = !batches.empty() && batches.back().clip.x == clip.x &&
                    batches.back().clip.y == clip.y && batches.back().clip.width == clip.width &&
                    batches.back().clip.height == clip.height;
    if (!batches.empty() && batches.back().texture == texture && sameClip) {
        batches.back().indexCount += static_cast<uint32_t>(idxCount);
        return;
    }
    batches.push_back({texture, clip, first, static_cast<uint32_t>(idxCount)});
}

void DrawList2D::AddQuad(const Vertex2D corners[4], const std::shared_ptr<Texture>& texture,
                         Rect clip) {
    // The two triangles share the diagonal between corners 0 and 2.
    static const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(corners, 4, quad, 6, texture, clip);
}

void DrawList2D::Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
}

namespace {
std::vector<const DrawList2D*>& Lists() {
    static std::vector<const DrawList2D*> lists;
    return lists;
}
}  // namespace

void Overlay::Submit(const DrawList2D& list) {
    Lists().push_back(&list);
}
const std::vector<const DrawList2D*>& Overlay::submitted() {
    return Lists();
}
void Overlay::ClearSubmitted() {
    Lists().clear();
}

}  // namespace engine
