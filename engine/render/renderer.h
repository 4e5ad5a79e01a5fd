#pragma once
// Renderers: components the render backend draws each frame. A Renderer
// gives a mesh (in its object's local space), a material per sub-mesh and
// whether it casts the soft round shadow. MeshRenderer draws its MeshFilter's
// mesh; other modules (skinned meshes, splines' generated meshes, lines)
// derive their own.
//
// Enabled renderers are kept in a registry by OnEnable and OnDisable; a
// derived class that overrides either must call the base version.

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/registry.h"

namespace engine {

class Camera;

class Renderer : public Component {
  public:
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadow = false;
    // Radius of the round shadow under the object, in world units.
    float shadowRadius = 0.5f;
    // Height of the ground the shadow lies on; NaN puts it at the bottom of
    // the renderer's bounds.
    float shadowGroundY = NAN;
    // Within one render queue, lower orders draw first.
    int sortingOrder = 0;

    std::shared_ptr<Material> material() const {
        return materials.empty() ? nullptr : materials[0];
    }
    void SetMaterial(std::shared_ptr<Material> m) {
        if (materials.empty())
            materials.push_back(std::move(m));
        else
            materials[0] = std::move(m);
    }
    // The mesh to draw this frame, or null to draw nothing.
    virtual const Mesh* renderMesh() const = 0;
    // The matrix that places renderMesh() in the world.
    virtual Matrix4x4 renderMatrix() const { return transform()->localToWorldMatrix(); }
    // Called before each camera draws this renderer, so view-dependent
    // geometry (camera-facing lines, particles) can be rebuilt.
    virtual void OnWillRender(const Camera&) {}

    // The mesh bounds placed in the world (from the mesh's stored bounds).
    Bounds worldBounds() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Renderer() override;

    // Every enabled renderer, in enable order.
    static const std::vector<Renderer*>& enabledRenderers();

  private:
    RegistryFlag registered_;
};

class MeshFilter : public Cloneable<MeshFilter> {
  public:
    std::shared_ptr<Mesh> mesh;
};

class MeshRenderer : public Cloneable<MeshRenderer, Renderer> {
  public:
    const Mesh* renderMesh() const override {
        auto* filter = GetComponent<MeshFilter>();
        return filter && filter->mesh ? filter->mesh.get() : nullptr;
    }
};

}  // namespace engine
