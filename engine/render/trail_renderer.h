#pragma once
// A trail behind a moving object: its path over the last `time` seconds,
// a new point whenever it has moved minVertexDistance, drawn as a
// camera-facing strip from startWidth (newest) to endWidth (oldest),
// coloured by colorGradient over its age.

#include <memory>
#include <vector>

#include "engine/render/gradient.h"
#include "engine/render/line_renderer.h"

namespace engine {

class TrailRenderer : public Cloneable<TrailRenderer, Renderer> {
  public:
    TrailRenderer();
    TrailRenderer(const TrailRenderer& other);

    float time = 0.5f;  // seconds a point lives
    float startWidth = 0.2f, endWidth = 0.0f;
    float minVertexDistance = 0.1f;
    Gradient colorGradient;
    bool emitting = true;
    bool useUnscaledTime = false;
    LineTextureMode textureMode = LineTextureMode::Stretch;

    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const;
    void Clear();

    // Records the object's position; the runtime calls it after the frame's
    // updates. Tests may call Sample directly.
    void LateUpdate() override;
    void Sample(Vector3 position, double now);

    const Mesh* renderMesh() const override;
    Matrix4x4 renderMatrix() const override { return Matrix4x4::identity(); }
    void OnWillRender(const Camera& camera) override;

  private:
    struct Point {
        Vector3 position;
        double time;
    };
    double Now() const;
    std::vector<Point> points_;  // oldest first
    std::shared_ptr<Mesh> mesh_;
    double lastNow_ = 0;
};

}  // namespace engine
