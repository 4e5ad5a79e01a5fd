#include "engine/render/renderer.h"
#include "engine/core/runtime.h"

namespace engine {

// Nothing of these runs in the fixed step, update or late update.
[[maybe_unused]] const bool kQuietMeshFilter = Runtime::DeclareQuiet(typeid(MeshFilter));
[[maybe_unused]] const bool kQuietMeshRenderer = Runtime::DeclareQuiet(typeid(MeshRenderer));

namespace {
Registry<Renderer>& Renderers() {
    static Registry<Renderer> r;
    return r;
}
}  // namespace

void Renderer::OnEnable() {
    Renderers().Add(this, registered_);
}
void Renderer::OnDisable() {
    Renderers().Remove(this, registered_);
}
Renderer::~Renderer() {
    Renderers().Remove(this, registered_);
}
const std::vector<Renderer*>& Renderer::enabledRenderers() {
    return Renderers().items();
}

Bounds Renderer::worldBounds() const {
    const Mesh* mesh = renderMesh();
    if (!mesh) return {transform()->position(), {}};
    Matrix4x4 m = renderMatrix();
    const Bounds& b = mesh->bounds();
    Bounds out{m.MultiplyPoint3x4(b.center), {}};
    // Extents of a transformed box: the absolute matrix applied to the extents.
    for (int row = 0; row < 3; ++row) {
        float e = 0;
        for (int col = 0; col < 3; ++col)
            e += std::fabs(m.at(row, col)) * b.extents[col];
        out.extents[row] = e;
    }
    return out;
}

}  // namespace engine
