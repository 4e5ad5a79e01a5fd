/*
 * Makes the materials, meshes, textures and small objects that the track templates are put
 * together from. Materials and meshes are looked up in the resources by name first and are built
 * and registered only when missing, so callers share one instance and a change to it shows
 * everywhere it is used. Textures are made anew on each call and are not registered. Part joins
 * the two sides: it takes a mesh and a material and hangs them on a new child object.
 */
#include "content/track/track_look.h"

#include <cmath>
#include <cstdio>

#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

using engine::Color;
using engine::Material;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

namespace Content::Look {

namespace {
// Gives names such as "Lit #E0953A". The mask drops the top byte, so two values that differ only
// there get the same name and therefore the same shared material.
std::string HexName(const char* kind, uint32_t rgb) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s #%06X", kind, rgb & 0xFFFFFFu);
    return buffer;
}

// Runs make only when no mesh is registered under the name, so whatever make varies by has to be
// part of the name.
template <typename Make>
std::shared_ptr<Mesh> SharedMesh(const std::string& name, Make make) {
    if (auto m = engine::Resources::Get<Mesh>(name)) return m;
    std::shared_ptr<Mesh> m = make();
    m->name = name;
    engine::Resources::Register<Mesh>(name, m);
    return m;
}
}  // namespace

Color Hex(uint32_t rgb) {
    return Color::FromHex(rgb);
}

std::shared_ptr<Material> Lit(uint32_t rgb, float glossiness) {
    std::string name = HexName(glossiness > 0.5f ? "Glossy" : "Lit", rgb);
    if (auto m = engine::Resources::Get<Material>(name)) return m;
    auto m = std::make_shared<Material>("lit");
    m->name = name;
    m->SetColor(Hex(rgb));
    m->SetFloat("_Glossiness", glossiness);
    engine::Resources::Register<Material>(name, m);
    return m;
}

std::shared_ptr<Material> Unlit(uint32_t rgb) {
    std::string name = HexName("Unlit", rgb);
    if (auto m = engine::Resources::Get<Material>(name)) return m;
    auto m = std::make_shared<Material>("unlit");
    m->name = name;
    m->SetColor(Hex(rgb));
    engine::Resources::Register<Material>(name, m);
    return m;
}

engine::GameObject* Child(engine::GameObject& parent, const std::string& name, Vector3 position) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent.transform());
    // The layer is copied at this moment, so a parent needs its own layer set before its children
    // are made.
    go->SetLayer(parent.layer());
    go->transform().SetLocalPosition(position);
    return go;
}

engine::GameObject* Part(engine::GameObject& parent, const std::string& name,
                         std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                         Vector3 position, Vector3 scale, Vector3 euler) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent.transform());
    go->SetLayer(parent.layer());
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalScale(scale);
    go->transform().SetLocalEulerAngles(euler);
    go->AddComponent<engine::MeshFilter>()->mesh = std::move(mesh);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->SetMaterial(std::move(material));
    return go;
}

void Shine(engine::GameObject& parent, Vector3 position, float size) {
    // Unlit white keeps the blob equally bright whatever the lighting, and the 0.6 flattens it in
    // height.
    Part(parent, "shine", Sphere(), Unlit(0xFFFFFF), position, Vector3(size, size * 0.6f, size));
}

engine::BoxCollider* TriggerBox(engine::GameObject& object, Vector3 center, Vector3 size) {
    auto* box = object.AddComponent<engine::BoxCollider>();
    box->SetCenter(center);
    box->SetSize(size);
    box->SetIsTrigger(true);
    return box;
}

std::shared_ptr<Mesh> Cube() {
    return SharedMesh("Track Cube", [] { return engine::Primitives::Cube(); });
}
std::shared_ptr<Mesh> Sphere() {
    return SharedMesh("Track Sphere", [] { return engine::Primitives::Sphere(16); });
}
std::shared_ptr<Mesh> Cylinder() {
    return SharedMesh("Track Cylinder", [] { return engine::Primitives::Cylinder(20); });
}
std::shared_ptr<Mesh> RoundedCube() {
    return SharedMesh("Track Rounded Cube",
                      [] { return engine::Primitives::RoundedBox(Vector3::one(), 0.12f, 2); });
}

std::shared_ptr<Mesh> Torus(float thickness) {
    char name[48];
    // The thickness goes into the key, or every torus would be the first one made: 0.15 gives
    // "Track Torus 0.150".
    std::snprintf(name, sizeof name, "Track Torus %.3f", thickness);
    return SharedMesh(name, [thickness] {
        auto m = std::make_shared<Mesh>();
        const int around = 24, tube = 12;
        const float R = 0.5f, r = thickness;
        // Both loops run one step past the full circle. The seam vertices are doubled there so
        // that uv can reach 1 instead of jumping back to 0, which makes 25 rings of 13 vertices,
        // 325 in all.
        for (int i = 0; i <= around; ++i) {
            float a = 2.0f * engine::Mathf::PI * i / around;
            Vector3 centre(std::cos(a) * R, 0, std::sin(a) * R);
            for (int j = 0; j <= tube; ++j) {
                float b = 2.0f * engine::Mathf::PI * j / tube;
                // The direction from the tube's centre to the surface. It already has length 1, so
                // it serves as the normal and, times r, as the offset.
                Vector3 n(std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b));
                m->vertices.push_back(centre + n * r);
                m->normals.push_back(n);
                m->uv.push_back(
                    Vector2(static_cast<float>(i) / around, static_cast<float>(j) / tube));
                m->colors.push_back(Color::white());
            }
        }
        std::vector<uint32_t> tris;
        for (int i = 0; i < around; ++i)
            for (int j = 0; j < tube; ++j) {
                // The same point on two neighbouring rings, 13 vertices apart: i = 1, j = 2 gives
                // a = 15 and b = 28, hence the triangles 15, 16, 28 and 28, 16, 29. This order
                // makes the faces look outward.
                uint32_t a = i * (tube + 1) + j, b = (i + 1) * (tube + 1) + j;
                tris.insert(tris.end(), {a, a + 1, b, b, a + 1, b + 1});
            }
        m->SetTriangles(std::move(tris));
        m->RecalculateBounds();
        return m;
    });
}

std::shared_ptr<Mesh> Wedge() {
    return SharedMesh("Track Wedge", [] {
        auto m = std::make_shared<Mesh>();
        // Corners: bottom front/back, top back.
        Vector3 p[6] = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f},
                        {0.5f, 0, 0.5f},   {-0.5f, 1, 0.5f}, {0.5f, 1, 0.5f}};
        // Adds one flat convex face from its corners in order. The first three corners set the
        // normal, so their order decides which way the face looks. Each face gets its own copies
        // of the corners, since a shared vertex could hold only one normal and the edges would
        // shade as if rounded.
        auto face = [&](std::initializer_list<int> idx) {
            std::vector<int> v(idx);
            Vector3 n = Vector3::Cross(p[v[1]] - p[v[0]], p[v[2]] - p[v[0]]).normalized();
            uint32_t base = static_cast<uint32_t>(m->vertices.size());
            for (int i : v) {
                m->vertices.push_back(p[i]);
                m->normals.push_back(n);
                m->uv.push_back(Vector2(p[i].x + 0.5f, p[i].z + 0.5f));
                m->colors.push_back(Color::white());
            }
            // SetTriangles is handed the whole list each time, so the triangles of the earlier
            // faces are copied out first and the new ones added behind them.
            std::vector<uint32_t> tris =
                m->submeshes.empty() ? std::vector<uint32_t>{} : m->submeshes[0];
            // A fan around the first corner: four corners give (0, 1, 2) and (0, 2, 3), three give
            // a single triangle.
            for (size_t k = 1; k + 1 < v.size(); ++k)
                tris.insert(tris.end(), {base, base + static_cast<uint32_t>(k),
                                         base + static_cast<uint32_t>(k + 1)});
            m->SetTriangles(std::move(tris));
        };
        // From corners 0, 4 and 5 the normal comes out along (0, 1, -1), up and towards the low
        // end.
        face({0, 4, 5, 1});  // the slope
        face({2, 3, 5, 4});  // the back
        face({0, 1, 3, 2});  // the bottom
        face({0, 2, 4});     // the sides
        face({1, 5, 3});
        m->RecalculateBounds();
        return m;
    });
}

std::shared_ptr<engine::Texture> Stripes(uint32_t a, uint32_t b) {
    auto t = std::make_shared<engine::Texture>(8, 32);
    t->name = HexName("Stripes", a);
    t->wrapMode = engine::WrapMode::Repeat;
    // Bands of four rows, starting with b: rows 0 to 3 are b, rows 4 to 7 are a. Eight bands end
    // on a, so the pattern repeats without a double band.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 8; ++x)
            t->SetPixel(x, y, Hex((y / 4) % 2 ? a : b));
    t->Apply();
    return t;
}

std::shared_ptr<engine::Texture> Checker(uint32_t a, uint32_t b, int cells) {
    auto t = std::make_shared<engine::Texture>(cells * 4, cells * 4);
    t->name = HexName("Checker", a);
    // Point filtering keeps the borders between cells sharp when the texture is enlarged.
    t->filterMode = engine::FilterMode::Point;
    t->wrapMode = engine::WrapMode::Repeat;
    // Each cell is 4 by 4 pixels and the first one is b. The pattern tiles only with an even
    // number of cells: with 3, a row reads b, a, b and meets another b where it repeats.
    for (int y = 0; y < cells * 4; ++y)
        for (int x = 0; x < cells * 4; ++x)
            t->SetPixel(x, y, Hex(((x / 4) + (y / 4)) % 2 ? a : b));
    t->Apply();
    return t;
}

}  // namespace Content::Look
