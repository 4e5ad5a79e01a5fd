/*
 * Converts points between world, viewport and screen space for a camera and keeps a registry of
 * the enabled ones. The conversions are built in layers: the pixel rectangle gives the aspect, the
 * aspect shapes the projection, and the screen functions go through viewport space. Matrices are
 * recomputed from the transform and fields on each call, so there is no cached state to refresh
 * after a change.
 */
#include "engine/render/camera.h"
#include "engine/core/runtime.h"

#include "engine/core/screen.h"
#include "engine/render/graphics.h"

namespace engine {

// Nothing of these runs in the fixed step, update or late update.
[[maybe_unused]] const bool kQuietCamera = Runtime::DeclareQuiet(typeid(Camera));

namespace {
Registry<Camera>& Cameras() {
    // A function-local static is built on first use, so it does not depend on the initialisation
    // order of other files.
    static Registry<Camera> r;
    return r;
}
}  // namespace

int Camera::targetWidth() const {
    return targetTexture ? targetTexture->width() : Screen::width();
}
int Camera::targetHeight() const {
    return targetTexture ? targetTexture->height() : Screen::height();
}

Rect Camera::pixelRect() const {
    float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
    // The two edges are clamped, not the size, so a rectangle that hangs off the target is cut.
    // With x = -0.25 and width = 0.5, a quarter of the target width remains.
    float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    // An empty rectangle has no ratio, so 1 stands in and avoids a division by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    // Scale is left at one so that a scaled object does not stretch the view.
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one());
}
Matrix4x4 Camera::worldToCameraMatrix() const {
    return cameraToWorldMatrix().inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    float a = aspect();
    if (orthographic)
        return Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize,
                                orthographicSize, nearClipPlane, farClipPlane);
    return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4(v, 1.0f);
    // Under perspective w nears zero for points level with the camera, so a tiny value replaces it
    // before the division.
    float w = std::fabs(clip.w) > 1e-7f ? clip.w : 1e-7f;
    // The z is the view-space distance, not clip depth, because ViewportToWorldPoint needs it to
    // undo this conversion.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f;
    // In perspective the half height grows with distance: at 60 degrees and z = 10 it is about
    // 5.77 units.
    float halfH = orthographic ? orthographicSize
                               : viewport.z * std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    Vector3 local(nx * halfH * aspect(), ny * halfH, viewport.z);
    return cameraToWorldMatrix().MultiplyPoint3x4(local);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0.0f,
            r.height > 0 ? (screen.y - r.y) / r.height : 0.0f, screen.z};
}
Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    // The incoming z is ignored. In perspective the near distance must not be zero, or the point
    // would coincide with the camera and leave no direction.
    Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return Ray(onNear, transform()->forward());
    return Ray(onNear, onNear - transform()->position());
}
Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::Render() {
    Graphics::RenderCamera(*this);
}

Camera* Camera::main() {
    for (Camera* c : Cameras().items())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    const auto& all = Cameras().items();
    return all.empty() ? nullptr : all.front();
}
const std::vector<Camera*>& Camera::allCameras() {
    return Cameras().items();
}
void Camera::OnEnable() {
    Cameras().Add(this, registered_);
}
void Camera::OnDisable() {
    Cameras().Remove(this, registered_);
}
Camera::~Camera() {
    // Covers a camera destroyed while still registered, which would otherwise leave a dangling
    // pointer in the registry.
    Cameras().Remove(this, registered_);
}

}  // namespace engine
