/*
 * Checks the geometry of the built-in shapes: size, matching attribute arrays, unit normals,
 * colour and triangle winding. A table pairs each shape with its expected bounds, and a single
 * loop applies the same checks to each entry. A second test covers flat shading, which rewrites a
 * mesh so that triangles no longer share vertices.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/primitives.h"

using namespace engine;

namespace {
struct Case {
    const char* name;
    // Building is deferred to the loop, so a failure while making the shape is reported under its
    // name.
    std::function<std::shared_ptr<Mesh>()> make;
    Vector3 size;
    bool closed;  // every face points away from the centre
};
}  // namespace

TEST(PrimitivesTest, ShapesAreSizedWoundOutwardAndColoured) {
    const Color tint(0.2f, 0.4f, 0.6f);
    const Case cases[] = {
        {"cube", [&] { return Primitives::Cube(tint); }, {1, 1, 1}, true},
        {"sphere", [&] { return Primitives::Sphere(12, tint); }, {1, 1, 1}, true},
        {"cylinder", [&] { return Primitives::Cylinder(12, tint); }, {1, 2, 1}, true},
        {"capsule", [&] { return Primitives::Capsule(12, tint); }, {1, 2, 1}, true},
        {"rounded box",
         [&] {
             return Primitives::RoundedBox({2, 1, 1}, 0.2f, 3, tint);
         },
         {2, 1, 1},
         true},
        {"sharp rounded box",
         [&] {
             // A radius of 0 is the edge case: the rounding shrinks to nothing, but the box must
             // keep its size and winding.
             return Primitives::RoundedBox({1, 1, 1}, 0, 3, tint);
         },
         {1, 1, 1},
         true},
        {"plane", [&] { return Primitives::Plane(4, tint); }, {10, 0, 10}, false},
        {"quad", [&] { return Primitives::Quad(tint); }, {1, 1, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = c.make();
        ASSERT_GT(m->vertexCount(), 0);
        ASSERT_EQ(m->normals.size(), m->vertices.size());
        ASSERT_EQ(m->uv.size(), m->vertices.size());
        ASSERT_EQ(m->colors.size(), m->vertices.size());
        EXPECT_EQ(m->colors[0], tint);
        Vector3 size = m->bounds().size();
        EXPECT_NEAR(size.x, c.size.x, 1e-4f);
        EXPECT_NEAR(size.y, c.size.y, 1e-4f);
        EXPECT_NEAR(size.z, c.size.z, 1e-4f);
        for (const Vector3& n : m->normals)
            EXPECT_NEAR(n.magnitude(), 1, 1e-3f);
        const auto& t = m->triangles();
        ASSERT_EQ(t.size() % 3, 0u);
        // Bad triangles are counted and reported once per shape, not as a failure for each
        // triangle.
        int wrong = 0;
        for (size_t i = 0; i < t.size(); i += 3) {
            Vector3 a = m->vertices[t[i]], b = m->vertices[t[i + 1]], d = m->vertices[t[i + 2]];
            // The direction of the cross product follows the vertex order, and its length is twice
            // the triangle's area.
            Vector3 face = Vector3::Cross(b - a, d - a);
            // A triangle with almost no area has no usable direction, so it would be counted as
            // wrong by chance.
            if (face.sqrMagnitude() < 1e-12f) continue;  // degenerate at a pole
            // Closed shapes are centred on the origin, so the centroid doubles as the direction
            // from the centre to the face.
            Vector3 centroid = (a + b + d) / 3.0f;
            // Clockwise front faces: the winding normal agrees with the stored normals...
            Vector3 stored = m->normals[t[i]] + m->normals[t[i + 1]] + m->normals[t[i + 2]];
            // Zero counts as wrong too: a normal lying in the face's own plane is no better than
            // one pointing backwards.
            if (Vector3::Dot(face, stored) <= 0) ++wrong;
            // ...and, for closed shapes, points away from the centre.
            if (c.closed && Vector3::Dot(face, centroid) <= 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_NEAR(Primitives::Quad()->normals[0].z, -1, 1e-5f);  // faces a default camera
    EXPECT_NEAR(Primitives::Plane()->normals[0].y, 1, 1e-5f);
}

TEST(PrimitivesTest, FlatShadingGivesEachTriangleItsFaceNormal) {
    auto m = Primitives::Sphere(8);
    size_t triangles = m->triangles().size() / 3;
    uint64_t v = m->version();
    Primitives::FlatShade(*m);
    // A higher version is what tells users of the mesh that its contents changed.
    EXPECT_GT(m->version(), v);
    // Three vertices of its own for each triangle: a shared vertex could hold only one normal, so
    // neighbouring faces couldn't both be flat.
    ASSERT_EQ(m->vertexCount(), static_cast<int>(triangles * 3));
    const auto& t = m->triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        // Exact equality is meant: the three corners get the same stored normal, not three similar
        // ones.
        EXPECT_EQ(m->normals[t[i]], m->normals[t[i + 1]]);
        EXPECT_EQ(m->normals[t[i]], m->normals[t[i + 2]]);
    }
    // Splitting the vertices must carry the colours along, or the arrays would no longer match.
    EXPECT_EQ(m->colors.size(), m->vertices.size());
}
