#pragma once
// A camera: a perspective or orthographic view from its transform (looking
// along +Z), drawn into a rectangle of the screen or into a render texture.
// Screen points are pixels from the bottom-left corner of the camera's
// target; viewport points run 0..1 over the camera's rectangle; the z of
// both is the distance in world units in front of the camera.

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/ray.h"
#include "engine/render/registry.h"
#include "engine/render/render_texture.h"

namespace engine {

class Camera : public Cloneable<Camera> {
  public:
    // Sky: the sky gradient of RenderSettings; SolidColor: backgroundColor;
    // Depth: keep the colour, clear depth; Nothing: draw over what is there.
    enum class ClearFlags { Sky, SolidColor, Depth, Nothing };

    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the view height, world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect{0, 0, 1, 1};  // viewport rectangle on the target, 0..1
    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color backgroundColor = Color(0.19f, 0.30f, 0.47f);
    int cullingMask = ~0;  // layers drawn
    float depth = 0;       // cameras draw by ascending depth
    std::shared_ptr<RenderTexture> targetTexture;

    // Size of what the camera draws into: its render texture, else the screen.
    int targetWidth() const;
    int targetHeight() const;
    Rect pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the point, as a unit-direction ray.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

    // Draws this camera's view into its target now (for captures).
    void Render();

    // The first enabled camera tagged "MainCamera", else the first enabled.
    static Camera* main();
    static const std::vector<Camera*>& allCameras();

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

  private:
    RegistryFlag registered_;
};

}  // namespace engine
