#pragma once
// A line through points, drawn as a strip that turns to face the camera.
// Width runs from startWidth to endWidth (or follows widthCurve times
// widthMultiplier), colour from startColor to endColor (or colorGradient).

#include <memory>
#include <optional>
#include <vector>

#include "engine/render/gradient.h"
#include "engine/render/renderer.h"

namespace engine {

enum class LineTextureMode { Stretch, Tile };

class LineRenderer : public Cloneable<LineRenderer, Renderer> {
  public:
    LineRenderer();
    LineRenderer(const LineRenderer& other);

    bool useWorldSpace = true;  // else the points are in the object's space
    bool loop = false;
    float startWidth = 0.1f, endWidth = 0.1f;
    // When it has keys: width = widthCurve(t) × widthMultiplier along 0..1.
    LinearCurve widthCurve;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white(), endColor = Color::white();
    std::optional<Gradient> colorGradient;
    LineTextureMode textureMode = LineTextureMode::Stretch;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int count);
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, Vector3 p);
    void SetPositions(std::vector<Vector3> points);
    const std::vector<Vector3>& positions() const { return positions_; }

    // The strip as the camera would see it, in world space (or in the
    // object's space when useTransform is false and the line is local).
    void BakeMesh(Mesh& out, const Camera& camera, bool useTransform = true) const;

    const Mesh* renderMesh() const override;
    Matrix4x4 renderMatrix() const override { return Matrix4x4::identity(); }
    void OnWillRender(const Camera& camera) override;

  private:
    std::vector<Vector3> positions_;
    std::shared_ptr<Mesh> mesh_;
};

// Builds a camera-facing strip through world points into `out`. Shared by
// lines and trails; `widthAt` and `colorAt` take 0..1 along the strip.
void BuildStrip(Mesh& out, const std::vector<Vector3>& points, Vector3 cameraPosition,
                bool orthographic, Vector3 cameraForward, bool loop,
                const std::vector<float>& widths, const std::vector<Color>& colors,
                LineTextureMode textureMode);

}  // namespace engine
