/*
 * Models hats as small sets of scaled primitives, chosen by name from one table. Each entry pairs
 * a builder with the hat's height: Build looks up the entry and runs the builder with a Paint that
 * carries the parent and the two colours, while Height reads the number alone. The height is
 * written by hand and not measured, so it has to be kept in step with the parts. "none" has no
 * entry, which is why the lookups treat it as nothing to build and Known has to name it.
 */
#include "content/skins/hats.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "content/track/track_look.h"
#include "engine/core/resources.h"
#include "engine/render/mesh.h"
#include "engine/render/primitives.h"

namespace Content::Hats {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vector3;

// Packs the colour as 0xRRGGBB and drops its alpha: 255, 214, 238 gives 0xFFD6EE.
uint32_t Rgb(Color c) {
    engine::Color32 b = engine::Color32::From(c);
    return (uint32_t(b.r) << 16) | (uint32_t(b.g) << 8) | b.b;
}

// A cone of radius 0.5 and height 1 standing on y = 0, faceted.
std::shared_ptr<engine::Mesh> Cone() {
    // Built on the first call and then shared by every part that uses it, so a caller must not
    // change the mesh it gets.
    static const std::shared_ptr<engine::Mesh> cone = [] {
        auto m = std::make_shared<engine::Mesh>();
        m->name = "Hat Cone";
        const int around = 12;
        std::vector<uint32_t> tris;
        // Each of the 12 steps adds one side triangle up to the tip and one base triangle to the
        // centre. At i = 3 the angle a0 is a quarter turn, so p0 is about (0.5, 0, 0).
        for (int i = 0; i < around; ++i) {
            float a0 = 6.2831853f * i / around, a1 = 6.2831853f * (i + 1) / around;
            Vector3 p0(0.5f * std::sin(a0), 0, 0.5f * std::cos(a0));
            Vector3 p1(0.5f * std::sin(a1), 0, 0.5f * std::cos(a1));
            uint32_t base = static_cast<uint32_t>(m->vertices.size());
            // The six corners are added afresh, 72 in all, and not shared between triangles, so
            // that each face can have a normal of its own when the mesh is flat shaded.
            m->vertices.insert(m->vertices.end(), {p1, Vector3(0, 1, 0), p0, p1, p0, Vector3()});
            tris.insert(tris.end(), {base, base + 1, base + 2, base + 3, base + 4, base + 5});
        }
        // Colours and texture coordinates are sized from the finished vertex list, so they must
        // come after the loop.
        m->colors.assign(m->vertices.size(), Color::white());
        m->uv.assign(m->vertices.size(), engine::Vector2());
        m->SetTriangles(std::move(tris), 0);
        engine::Primitives::FlatShade(*m);
        m->RecalculateBounds();
        return m;
    }();
    return cone;
}

// Holds the parent by reference and is made for a single Build call, so a builder must not keep
// it.
struct Paint {
    GameObject& parent;
    Color main, accent;
    void Part(const std::shared_ptr<engine::Mesh>& mesh, Color c, Vector3 at, Vector3 size,
              Vector3 euler = Vector3::zero()) {
        Look::Part(parent, "Hat Part", mesh, Look::Lit(Rgb(c), 0.3f), at, size, euler);
    }
};

using Builder = std::function<void(Paint&)>;

// The transparent comparator lets a string_view be looked up without making a string. The second
// value of an entry is the height above the base, and an icon sits off centre if it no longer
// matches the parts.
const std::map<std::string, std::pair<Builder, float>, std::less<>>& Models() {
    using namespace Look;
    static const std::map<std::string, std::pair<Builder, float>, std::less<>> models = {
        {"cap",
         {[](Paint& p) {
              p.Part(Sphere(), p.main, {0, 0.02f, -0.02f}, {0.74f, 0.46f, 0.74f});
              p.Part(Cylinder(), p.main, {0, 0.0f, 0.3f}, {0.5f, 0.02f, 0.36f});
              p.Part(Sphere(), p.accent, {0, 0.24f, -0.02f}, {0.09f, 0.06f, 0.09f});
          },
          0.28f}},
        {"beanie",
         {[](Paint& p) {
              p.Part(Sphere(), p.main, {0, 0.02f, -0.02f}, {0.76f, 0.62f, 0.76f});
              p.Part(Torus(0.14f), p.accent, {0, -0.03f, -0.02f}, {0.78f, 0.6f, 0.78f});
              p.Part(Sphere(), p.accent, {0, 0.34f, -0.02f}, {0.2f, 0.2f, 0.2f});
          },
          0.44f}},
        {"bucket",
         {[](Paint& p) {
              p.Part(Cylinder(), p.main, {0, 0.1f, 0}, {0.64f, 0.12f, 0.64f});
              p.Part(Cylinder(), p.main, {0, 0.0f, 0}, {1.0f, 0.015f, 1.0f});
              p.Part(Cylinder(), p.accent, {0, 0.04f, 0}, {0.655f, 0.03f, 0.655f});
          },
          0.22f}},
        {"headband",
         {[](Paint& p) {
              p.Part(Torus(0.12f), p.main, {0, -0.06f, -0.02f}, {0.74f, 0.5f, 0.74f});
              p.Part(Sphere(), p.accent, {0, -0.06f, -0.38f}, {0.12f, 0.12f, 0.08f});
              p.Part(Cube(), p.accent, {0.06f, -0.14f, -0.4f}, {0.05f, 0.16f, 0.02f}, {0, 0, 20});
          },
          0.06f}},
        {"cowboy",
         {[](Paint& p) {
              p.Part(Cylinder(), p.main, {0, 0.18f, 0}, {0.5f, 0.15f, 0.56f});
              p.Part(Cylinder(), p.main, {0, 0.01f, 0}, {1.15f, 0.02f, 0.95f});
              // The sign s mirrors both the place and the turn, so the outer edge of the brim
              // tilts up on either side.
              for (float s : {-1.0f, 1.0f})
                  p.Part(Cube(), p.main, {s * 0.55f, 0.07f, 0}, {0.16f, 0.02f, 0.7f},
                         {0, 0, s * 35});
              p.Part(Cylinder(), p.accent, {0, 0.07f, 0}, {0.51f, 0.035f, 0.57f});
          },
          0.34f}},
        {"crown",
         {[](Paint& p) {
              p.Part(Cylinder(), p.main, {0, 0.08f, 0}, {0.62f, 0.08f, 0.62f});
              // Five points, 72 degrees apart, on a circle of radius 0.27. At i = 1 the point
              // stands at about x = 0.257, z = 0.083.
              for (int i = 0; i < 5; ++i) {
                  float a = 6.2831853f * i / 5;
                  Vector3 at(0.27f * std::sin(a), 0.2f, 0.27f * std::cos(a));
                  p.Part(Cone(), p.main, at, {0.14f, 0.18f, 0.14f});
                  // The gem sits 0.1 below the foot of its point, at y = 0.1, and slightly further
                  // out so that it shows on the band.
                  p.Part(Sphere(), p.accent,
                         at + Vector3(0.02f * std::sin(a), -0.1f, 0.04f * std::cos(a)),
                         {0.07f, 0.07f, 0.07f});
              }
          },
          0.38f}},
        {"tophat",
         {[](Paint& p) {
              // The recorded height follows from this part: its centre plus its y scale, 0.3 +
              // 0.28 = 0.58.
              p.Part(Cylinder(), p.main, {0, 0.3f, 0}, {0.52f, 0.28f, 0.52f});
              p.Part(Cylinder(), p.main, {0, 0.02f, 0}, {0.86f, 0.015f, 0.86f});
              p.Part(Cylinder(), p.accent, {0, 0.09f, 0}, {0.53f, 0.05f, 0.53f});
          },
          0.58f}},
        {"chef",
         {[](Paint& p) {
              p.Part(Cylinder(), p.main, {0, 0.12f, 0}, {0.6f, 0.12f, 0.6f});
              // Four puffs a quarter turn apart, all turned by 0.4 radians so that none faces
              // straight ahead; the fifth, below, fills the middle.
              for (int i = 0; i < 4; ++i) {
                  float a = 6.2831853f * i / 4 + 0.4f;
                  p.Part(Sphere(), p.main, {0.13f * std::sin(a), 0.36f, 0.13f * std::cos(a)},
                         {0.36f, 0.3f, 0.36f});
              }
              p.Part(Sphere(), p.main, {0, 0.44f, 0}, {0.36f, 0.26f, 0.36f});
              p.Part(Cylinder(), p.accent, {0, 0.03f, 0}, {0.61f, 0.03f, 0.61f});
          },
          0.58f}},
        {"viking",
         {[](Paint& p) {
              p.Part(Sphere(), p.main, {0, 0.02f, -0.02f}, {0.76f, 0.54f, 0.76f});
              p.Part(Torus(0.12f), p.main, {0, -0.02f, -0.02f}, {0.8f, 0.5f, 0.8f});
              // The cone turns about its base, so -s * 55 swings the tip outwards. For s = 1 it
              // ends near x = 0.36 + 0.36 * sin 55 = 0.65, y = 0.12 + 0.36 * cos 55 = 0.33.
              for (float s : {-1.0f, 1.0f}) {
                  p.Part(Cone(), p.accent, {s * 0.36f, 0.12f, -0.02f}, {0.16f, 0.36f, 0.16f},
                         {0, 0, -s * 55});
              }
          },
          0.34f}},
        {"bunny",
         {[](Paint& p) {
              p.Part(Torus(0.1f), p.main, {0, -0.02f, -0.02f}, {0.72f, 0.4f, 0.72f});
              for (float s : {-1.0f, 1.0f}) {
                  p.Part(Sphere(), p.main, {s * 0.14f, 0.3f, 0}, {0.15f, 0.5f, 0.08f},
                         {0, 0, -s * 10});
                  // Shares the ear's place and tilt but is smaller and moved forward by 0.035, so
                  // it shows only on the front; change the angles of both together.
                  p.Part(Sphere(), p.accent, {s * 0.14f, 0.3f, 0.035f}, {0.08f, 0.38f, 0.03f},
                         {0, 0, -s * 10});
              }
          },
          0.56f}},
        {"party",
         {[](Paint& p) {
              p.Part(Cone(), p.main, {0.02f, 0.0f, 0}, {0.42f, 0.56f, 0.42f}, {0, 0, -8});
              p.Part(Torus(0.18f), p.accent, {0.01f, 0.03f, 0}, {0.44f, 0.3f, 0.44f}, {0, 0, -8});
              // Placed by hand on the tip of the tilted cone: 0.02 + 0.56 * sin 8 is about 0.1,
              // and 0.56 * cos 8 about 0.55. A new tilt or height for the cone needs a new place
              // here.
              p.Part(Sphere(), p.accent, {0.1f, 0.56f, 0}, {0.14f, 0.14f, 0.14f});
          },
          0.62f}},
        {"halo",
         {[](Paint& p) {
              p.Part(Torus(0.12f), p.main, {0, 0.3f, 0}, {0.56f, 0.35f, 0.56f}, {-12, 0, 0});
              p.Part(Torus(0.05f), p.accent, {0, 0.3f, 0}, {0.6f, 0.2f, 0.6f}, {-12, 0, 0});
          },
          0.36f}},
    };
    return models;
}
}  // namespace

bool Known(std::string_view model) {
    return model == "none" || Models().count(model) > 0;
}

void Build(GameObject& parent, std::string_view model, Color main, Color accent) {
    auto it = Models().find(model);
    // "none" ends here as well as an unknown name, so a caller need not check first.
    if (it == Models().end()) return;
    Paint paint{parent, main, accent};
    it->second.first(paint);
}

float Height(std::string_view model) {
    auto it = Models().find(model);
    return it == Models().end() ? 0.0f : it->second.second;
}

}  // namespace Content::Hats
