/*
 * Generates basic shapes as meshes with normals, texture coordinates and one colour. Each builder
 * starts from NewMesh, appends pieces with AddGrid, AddRevolution or AddCap, and ends in Finish,
 * which needs all vertices in place because it sizes the colour list and measures the bounds. The
 * pieces write to sub-mesh 0 and offset their indices by the vertices already present, so several
 * can be joined in one mesh. Front faces wind clockwise throughout.
 */
#include "engine/render/primitives.h"

#include <vector>

namespace engine {

namespace {
// A grid of quads spanning centre ± U ± V, at parameters su and sv (each
// -1..1, ascending). `shape` may bend each point and give its normal.
// Quads (i, j), (i, j+1), (i+1, j+1), (i+1, j) wind clockwise seen from
// the side cross(V, U) points to.
template <typename Shape>
void AddGrid(Mesh& m, Vector3 centre, Vector3 U, Vector3 V, const std::vector<float>& su,
             const std::vector<float>& sv, Shape shape) {
    auto& tris = m.submeshes[0];
    // Indices start after the vertices of earlier pieces.
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    Vector3 faceNormal = Vector3::Cross(V, U).normalized();
    for (size_t i = 0; i < su.size(); ++i)
        for (size_t j = 0; j < sv.size(); ++j) {
            Vector3 p = centre + U * su[i] + V * sv[j];
            Vector3 n = faceNormal;
            shape(p, n);
            m.vertices.push_back(p);
            m.normals.push_back(n);
            // Maps -1..1 to texture coordinates 0..1.
            m.uv.push_back({(su[i] + 1) * 0.5f, (sv[j] + 1) * 0.5f});
        }
    uint32_t rows = static_cast<uint32_t>(sv.size());
    for (uint32_t i = 0; i + 1 < su.size(); ++i)
        for (uint32_t j = 0; j + 1 < rows; ++j) {
            // Vertices were stored with j running fastest, so one step in i skips a whole row
            // count. With 2 rows the first quad is base + 0, 1, 3, 2.
            uint32_t a = base + i * rows + j, b = a + 1, c = a + rows + 1, d = a + rows;
            tris.insert(tris.end(), {a, b, c, a, c, d});
        }
}

// Gives steps + 1 evenly spaced values: 4 steps make -1, -0.5, 0, 0.5, 1.
std::vector<float> Uniform(int steps) {
    std::vector<float> s;
    for (int k = 0; k <= steps; ++k)
        s.push_back(-1.0f + 2.0f * k / steps);
    return s;
}

// One point of an outline: distance from the Y axis and height, the normal split into outward and
// vertical parts, and the texture coordinate v.
struct ProfilePoint {
    float radius, y, normalRadial, normalY, v;
};

// A surface of revolution around Y from a bottom-to-top profile.
void AddRevolution(Mesh& m, const std::vector<ProfilePoint>& profile, int sectors) {
    auto& tris = m.submeshes[0];
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    uint32_t rows = static_cast<uint32_t>(profile.size());
    // The last column repeats the first one's positions with u = 1; sharing vertices would run the
    // texture backwards across the final sector.
    for (int i = 0; i <= sectors; ++i) {
        // Angle 0 lies at -Z and grows towards +X. Together with a bottom-to-top profile this
        // makes the triangles face outwards.
        float th = 2 * Mathf::PI * i / sectors, s = std::sin(th), c = -std::cos(th);
        for (const ProfilePoint& p : profile) {
            m.vertices.push_back({p.radius * s, p.y, p.radius * c});
            m.normals.push_back(
                Vector3(p.normalRadial * s, p.normalY, p.normalRadial * c).normalized());
            m.uv.push_back({static_cast<float>(i) / sectors, p.v});
        }
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(sectors); ++i)
        for (uint32_t j = 0; j + 1 < rows; ++j) {
            uint32_t a = base + i * rows + j, b = a + 1, c = a + rows + 1, d = a + rows;
            tris.insert(tris.end(), {a, b, c, a, c, d});
        }
}

// A flat disc at height y facing up (or down).
void AddCap(Mesh& m, float y, float radius, int sectors, bool up) {
    auto& tris = m.submeshes[0];
    uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    Vector3 n = up ? Vector3::up() : Vector3::down();
    // The cap has its own centre and rim vertices, since its normals differ from those of the side
    // wall and the edge must stay sharp.
    m.vertices.push_back({0, y, 0});
    m.normals.push_back(n);
    m.uv.push_back({0.5f, 0.5f});
    for (int i = 0; i <= sectors; ++i) {
        float th = 2 * Mathf::PI * i / sectors, s = std::sin(th), c = -std::cos(th);
        m.vertices.push_back({radius * s, y, radius * c});
        m.normals.push_back(n);
        m.uv.push_back({0.5f + 0.5f * s, 0.5f + 0.5f * c});
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(sectors); ++i) {
        uint32_t a = centre + 1 + i, b = a + 1;
        // The rim runs counter-clockwise seen from above, so the upward cap swaps two indices to
        // be clockwise from its visible side.
        if (up)
            tris.insert(tris.end(), {centre, b, a});
        else
            tris.insert(tris.end(), {centre, a, b});
    }
}

void AddHemisphere(std::vector<ProfilePoint>& out, float centreY, float radius, int rings,
                   bool upper, float v0, float v1) {
    for (int j = 0; j <= rings; ++j) {
        float t = static_cast<float>(j) / rings;
        // The lower half runs from -90 to 0 degrees and the upper from 0 to 90, so both are listed
        // bottom to top as AddRevolution needs.
        float phi = upper ? t * Mathf::PI * 0.5f : (t - 1) * Mathf::PI * 0.5f;
        float cr = std::cos(phi), sy = std::sin(phi);
        out.push_back({radius * cr, centreY + radius * sy, cr, sy, v0 + (v1 - v0) * t});
    }
}

std::shared_ptr<Mesh> NewMesh(const char* name) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    // The piece builders index submeshes[0] without checking, so it must exist from the start.
    m->submeshes.resize(1);
    return m;
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, Color color) {
    Primitives::SetColor(*m, color);
    m->RecalculateBounds();
    m->MarkChanged();
    return m;
}

void Flat(Vector3&, Vector3&) {}

// The six faces of a box: outward normal, and U, V with cross(V, U) = normal.
struct Face {
    Vector3 n, u, v;
};
const Face kFaces[6] = {
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
};
}  // namespace

// A cube with sides of 1. Faces share no vertices, 24 in all, which keeps the normals flat and the
// edges hard.
std::shared_ptr<Mesh> Primitives::Cube(Color color) {
    auto m = NewMesh("Cube");
    for (const Face& f : kFaces)
        AddGrid(*m, f.n * 0.5f, f.u * 0.5f, f.v * 0.5f, Uniform(1), Uniform(1), Flat);
    return Finish(m, color);
}

// Diameter 1. Half as many rings as segments are used, so 16 segments give 8 rings; the lower
// limits keep the shape solid.
std::shared_ptr<Mesh> Primitives::Sphere(int segments, Color color) {
    segments = std::max(3, segments);
    auto m = NewMesh("Sphere");
    std::vector<ProfilePoint> profile;
    int rings = std::max(2, segments / 2);
    for (int j = 0; j <= rings; ++j) {
        float t = static_cast<float>(j) / rings, phi = (t - 0.5f) * Mathf::PI;
        profile.push_back(
            {0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi), t});
    }
    AddRevolution(*m, profile, segments);
    return Finish(m, color);
}

std::shared_ptr<Mesh> Primitives::Cylinder(int segments, Color color) {
    segments = std::max(3, segments);
    auto m = NewMesh("Cylinder");
    // Two profile points make the wall, with radius 0.5 and y from -1 to 1; their normals point
    // purely outwards.
    AddRevolution(*m, {{0.5f, -1, 1, 0, 0}, {0.5f, 1, 1, 0, 1}}, segments);
    AddCap(*m, 1, 0.5f, segments, true);
    AddCap(*m, -1, 0.5f, segments, false);
    return Finish(m, color);
}

std::shared_ptr<Mesh> Primitives::Capsule(int segments, Color color) {
    segments = std::max(3, segments);
    auto m = NewMesh("Capsule");
    int rings = std::max(2, segments / 4);
    std::vector<ProfilePoint> profile;
    AddHemisphere(profile, -0.5f, 0.5f, rings, false, 0.0f, 0.25f);
    std::vector<ProfilePoint> top;
    AddHemisphere(top, 0.5f, 0.5f, rings, true, 0.75f, 1.0f);
    // The lower half ends at y = -0.5 and the upper starts at y = 0.5, both at full radius, so the
    // band joining them becomes the straight wall. The whole capsule spans y from -1 to 1.
    profile.insert(profile.end(), top.begin(), top.end());
    AddRevolution(*m, profile, segments);
    return Finish(m, color);
}

std::shared_ptr<Mesh> Primitives::Plane(int subdivisions, Color color) {
    subdivisions = std::max(1, subdivisions);
    auto m = NewMesh("Plane");
    // U along X and V along Z give a sheet of 10 by 10 units facing up.
    AddGrid(*m, {}, {5, 0, 0}, {0, 0, 5}, Uniform(subdivisions), Uniform(subdivisions), Flat);
    return Finish(m, color);
}

std::shared_ptr<Mesh> Primitives::Quad(Color color) {
    auto m = NewMesh("Quad");
    // A square with sides of 1 facing -Z.
    AddGrid(*m, {}, {0.5f, 0, 0}, {0, 0.5f, 0}, Uniform(1), Uniform(1), Flat);
    return Finish(m, color);
}

std::shared_ptr<Mesh> Primitives::RoundedBox(Vector3 size, float radius, int segments,
                                             Color color) {
    segments = std::max(1, segments);
    Vector3 h = size * 0.5f;
    // A radius above half the shortest side would turn the inner box inside out.
    radius = Mathf::Clamp(radius, 0.0f, std::min(h.x, std::min(h.y, h.z)));
    auto m = NewMesh("RoundedBox");
    // Grid parameters that put `segments` steps inside each bevel.
    auto params = [&](float half) {
        // Bevel width as a share of the half side. With half 1, radius 0.25 and 2 segments, the
        // parameters are -1, -0.875, -0.75, 0.75, 0.875, 1.
        float r = half > 0 ? radius / half : 0;
        if (r <= 0) return Uniform(1);
        std::vector<float> s;
        for (int k = 0; k <= segments; ++k)
            s.push_back(-1 + r * k / segments);
        for (int k = 0; k <= segments; ++k) {
            float v = 1 - r + r * k / segments;
            // When the radius equals the half side, both bevels meet at 0; the repeated value is
            // skipped to avoid quads of no width.
            if (v > s.back() + 1e-5f) s.push_back(v);
        }
        return s;
    };
    Vector3 inner = h - Vector3::one() * radius;
    // Finds the nearest point of the inner box and places the vertex one radius away from it. With
    // half sides 1 and radius 0.25, corner (1, 1, 1) moves to about 0.894 on each axis. Borders of
    // adjacent faces bend to the same place with the same normal, so the edges look smooth. At
    // radius 0 the offset is zero and the face normal is kept.
    auto bend = [&](Vector3& p, Vector3& n) {
        Vector3 c(Mathf::Clamp(p.x, -inner.x, inner.x), Mathf::Clamp(p.y, -inner.y, inner.y),
                  Mathf::Clamp(p.z, -inner.z, inner.z));
        Vector3 d = p - c;
        if (d.sqrMagnitude() > 1e-12f) n = d.normalized();
        p = c + n * radius;
    };
    for (const Face& f : kFaces) {
        Vector3 U = Vector3::Scale(f.u, h), V = Vector3::Scale(f.v, h);
        // Face axes may point in a negative direction, while params needs a positive length.
        float hu = std::fabs(Vector3::Dot(f.u, h)), hv = std::fabs(Vector3::Dot(f.v, h));
        AddGrid(*m, Vector3::Scale(f.n, h), U, V, params(hu), params(hv), bend);
    }
    return Finish(m, color);
}

void Primitives::SetColor(Mesh& mesh, Color color) {
    mesh.colors.assign(mesh.vertices.size(), color);
    mesh.MarkChanged();
}

// Gives every triangle three vertices of its own with the triangle's normal, so a cube grows from
// 24 to 36 vertices. Triangles with an index out of range are dropped, and so are texture
// coordinates or colours whose count doesn't match the vertices.
void Primitives::FlatShade(Mesh& mesh) {
    Mesh out;
    bool hasUv = mesh.uv.size() == mesh.vertices.size();
    bool hasColor = mesh.colors.size() == mesh.vertices.size();
    for (auto& sub : mesh.submeshes) {
        std::vector<uint32_t> tris;
        for (size_t i = 0; i + 2 < sub.size(); i += 3) {
            uint32_t idx[3] = {sub[i], sub[i + 1], sub[i + 2]};
            if (idx[0] >= mesh.vertices.size() || idx[1] >= mesh.vertices.size() ||
                idx[2] >= mesh.vertices.size())
                continue;
            Vector3 a = mesh.vertices[idx[0]], b = mesh.vertices[idx[1]], c = mesh.vertices[idx[2]];
            Vector3 n = Vector3::Cross(b - a, c - a).normalized();
            for (uint32_t k : idx) {
                tris.push_back(static_cast<uint32_t>(out.vertices.size()));
                out.vertices.push_back(mesh.vertices[k]);
                out.normals.push_back(n);
                if (hasUv) out.uv.push_back(mesh.uv[k]);
                if (hasColor) out.colors.push_back(mesh.colors[k]);
            }
        }
        // Pushed even when empty, so sub-mesh numbers still match their materials.
        out.submeshes.push_back(std::move(tris));
    }
    // The arrays are replaced only now because the loop above reads the old ones; the mesh keeps
    // its name and GPU id.
    mesh.vertices = std::move(out.vertices);
    mesh.normals = std::move(out.normals);
    mesh.uv = std::move(out.uv);
    mesh.colors = std::move(out.colors);
    mesh.submeshes = std::move(out.submeshes);
    mesh.RecalculateBounds();
    mesh.MarkChanged();
}

}  // namespace engine
