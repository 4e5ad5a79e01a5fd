#pragma once
// The triangles a graphic produces, in its own rectangle space, before the
// canvas places them on the screen.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

struct UIVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    std::shared_ptr<Texture> texture;  // null: plain colour
    // The first indices drawn without the texture (a sprite's drop shadow).
    size_t plainIndexCount = 0;

    void Clear() {
        vertices.clear();
        indices.clear();
        texture.reset();
        plainIndexCount = 0;
    }
    uint32_t AddVertex(Vector2 p, Vector2 uv, Color c) {
        vertices.push_back({p, uv, c});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    // Corners bottom-left, bottom-right, top-right, top-left.
    void AddQuad(Rect r, Rect uv, Color c);
    size_t triangleCount() const { return indices.size() / 3; }
};

inline void UIMesh::AddQuad(Rect r, Rect uv, Color c) {
    uint32_t a = AddVertex({r.x, r.y}, {uv.x, uv.y}, c);
    AddVertex({r.xMax(), r.y}, {uv.xMax(), uv.y}, c);
    AddVertex({r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, c);
    AddVertex({r.x, r.yMax()}, {uv.x, uv.yMax()}, c);
    AddTriangle(a, a + 1, a + 2);
    AddTriangle(a, a + 2, a + 3);
}

}  // namespace engine
