/*
 * Gives a world-space canvas a mesh and materials that scene cameras can draw. OnWillRender
 * rebuilds them at most once a frame, through UI::BuildWorldMesh. Sub-meshes, textures_ and
 * materials run in parallel: entry i of each belongs to the same run of graphics.
 */
#include "engine/ui/world_canvas.h"

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui.h"

namespace engine {

// Nothing of these runs in the fixed step, update or late update.
[[maybe_unused]] const bool kQuietWorldCanvasRenderer =
    Runtime::DeclareQuiet(typeid(WorldCanvasRenderer));

WorldCanvasRenderer::WorldCanvasRenderer(const WorldCanvasRenderer& o)
    : Cloneable<WorldCanvasRenderer, Renderer>(o) {
    // Shared materials would carry the original's textures.
    materials.clear();
}

void WorldCanvasRenderer::OnWillRender(const Camera&) {
    // Several cameras in one frame share one build.
    long frame = Time::frameCount();
    if (frame == builtFrame_) return;
    builtFrame_ = frame;
    Rebuild();
}

void WorldCanvasRenderer::Rebuild() {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->isActiveAndEnabled() || !canvas->isWorldSpace()) {
        // A canvas that is missing, inactive or not in world space leaves an empty mesh, so its
        // last picture does not linger.
        mesh_.vertices.clear();
        textures_.clear();
        mesh_.submeshes.clear();
        mesh_.MarkChanged();
        return;
    }
    sortingOrder = canvas->sortOrder;
    UI::BuildWorldMesh(*canvas, mesh_, textures_);
    // Existing materials are kept and new slots start null, to be filled below; a clone starts
    // with none and so makes its own.
    if (materials.size() != textures_.size()) materials.resize(textures_.size());
    for (size_t i = 0; i < textures_.size(); ++i) {
        if (!materials[i]) {
            materials[i] = std::make_shared<Material>("unlit_transparent");
            materials[i]->name = "World Canvas";
            materials[i]->renderQueue = 3000;
        }
        if (materials[i]->GetTexture() != textures_[i])
            materials[i]->SetTexture("_MainTex", textures_[i]);
    }
}

}  // namespace engine
