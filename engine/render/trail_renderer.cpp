/*
 * LateUpdate feeds the object's position to Sample, which drops old points and adds new ones;
 * OnWillRender then turns them into a strip facing the given camera. Ages are measured from the
 * last Sample, so cameras drawn between two samples see the same ages.
 */
#include "engine/render/trail_renderer.h"

#include "engine/core/time.h"
#include "engine/render/builtin_assets.h"
#include "engine/render/camera.h"

namespace engine {

TrailRenderer::TrailRenderer() : mesh_(std::make_shared<Mesh>()) {
    SetMaterial(builtin::NewTransparentMaterial());
    colorGradient = Gradient::Of(Color::white(), Color::white().WithAlpha(0));
    mesh_->name = "Trail";
}
TrailRenderer::TrailRenderer(const TrailRenderer& other)
    : Cloneable(other), mesh_(std::make_shared<Mesh>()) {}

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return points_[index].position;
}

void TrailRenderer::Clear() {
    points_.clear();
}

double TrailRenderer::Now() const {
    return useUnscaledTime ? Time::unscaledTime() : Time::time();
}

void TrailRenderer::LateUpdate() {
    Sample(transform()->position(), Now());
}

void TrailRenderer::Sample(Vector3 position, double now) {
    lastNow_ = now;
    // Drop points older than the trail's time.
    size_t drop = 0;
    // Points are stored in sampling order, so the scan stops at the first one young enough.
    while (drop < points_.size() && now - points_[drop].time > time)
        ++drop;
    points_.erase(points_.begin(), points_.begin() + static_cast<long>(drop));
    // Expiry has already run, so a trail that stops emitting still shrinks away.
    if (!emitting) return;
    // Distance is taken from the last stored point, so slow movement adds up: in a straight line
    // at 0.04 a frame, the default 0.1 is passed on the third frame.
    if (points_.empty() ||
        Vector3::Distance(points_.back().position, position) >= minVertexDistance)
        points_.push_back({position, now});
}

const Mesh* TrailRenderer::renderMesh() const {
    return points_.size() >= 2 ? mesh_.get() : nullptr;
}

void TrailRenderer::OnWillRender(const Camera& camera) {
    size_t n = points_.size();
    if (n < 2) return;
    std::vector<Vector3> pts(n);
    std::vector<float> widths(n);
    std::vector<Color> colors(n);
    for (size_t i = 0; i < n; ++i) {
        // Newest last: its age 0 gets startWidth and the gradient's start.
        const Point& p = points_[i];
        // With time 0.5, a point 0.25 s old has age 0.5 and, at the default widths, is 0.1 wide.
        float age = time > 0 ? Mathf::Clamp01(static_cast<float>((lastNow_ - p.time) / time)) : 0;
        pts[i] = p.position;
        widths[i] = Mathf::LerpUnclamped(startWidth, endWidth, age);
        colors[i] = colorGradient.Evaluate(age);
    }
    BuildStrip(*mesh_, pts, camera.transform()->position(), camera.orthographic,
               camera.transform()->forward(), false, widths, colors, textureMode);
}

}  // namespace engine
