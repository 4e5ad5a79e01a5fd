// The runner's meshes, made from engine primitives: each part is a faceted
// sphere or capsule, placed and sized in the model's space, bound to one
// bone (the torso blends along the spine), with its own share of each
// blend shape. The fatness swells the belly forward, widens the hips, thickens
// and spreads the limbs and puffs the cheeks; the jiggle drops the belly.

#include <cmath>
#include <functional>

#include "content/runner/runner_model.h"
#include "engine/render/primitives.h"

using engine::BoneWeight;
using engine::Color;
using engine::Mesh;
using engine::Vector3;

namespace Content::RunnerModel {

namespace {

namespace Palette {
constexpr Color Skin{1.0f, 0.8f, 0.66f, 1.0f};
constexpr Color Shirt{0.36f, 0.8f, 0.86f, 1.0f};
constexpr Color Shorts{0.38f, 0.42f, 0.85f, 1.0f};
constexpr Color Shoes{0.98f, 0.38f, 0.45f, 1.0f};
constexpr Color Hair{0.42f, 0.26f, 0.16f, 1.0f};
constexpr Color Eyes{0.12f, 0.12f, 0.18f, 1.0f};
}  // namespace Palette

// A part's share of a blend shape: the offset at full weight of a vertex at
// model position p, whose position on the unit primitive is u.
using Morph = std::function<Vector3(Vector3 p, Vector3 u)>;
using Weigh = std::function<BoneWeight(Vector3 p)>;

Morph None() {
    return [](Vector3, Vector3) { return Vector3::zero(); };
}

BoneWeight One(int bone) {
    BoneWeight w;
    w.boneIndex = {bone, 0, 0, 0};
    w.weight = {1.0f, 0.0f, 0.0f, 0.0f};
    return w;
}

BoneWeight Two(int a, int b, float t) {
    BoneWeight w;
    w.boneIndex = {a, b, 0, 0};
    w.weight = {1.0f - t, t, 0.0f, 0.0f};
    return w;
}

Weigh Rigid(int bone) {
    return [bone](Vector3) { return One(bone); };
}

// The torso bends along the spine: hips, spine and chest share it by height.
BoneWeight TorsoWeight(Vector3 p) {
    auto t = [](float y, float from, float to) {
        return std::clamp((y - from) / (to - from), 0.0f, 1.0f);
    };
    if (p.y < 1.05f) return One(Hips);
    if (p.y < 1.3f) return Two(Hips, Spine, t(p.y, 1.05f, 1.3f));
    if (p.y < 1.55f) return Two(Spine, Chest, t(p.y, 1.3f, 1.55f));
    return One(Chest);
}

float Bell(float v, float centre, float width) {
    float d = (v - centre) / width;
    return std::exp(-d * d);
}

Vector3 Horizontal(Vector3 u) {
    return Vector3(u.x, 0.0f, u.z).normalized();
}

struct MeshBuilder {
    Mesh mesh;
    engine::SkinData skin;
    std::vector<Vector3> shapes[2];

    void Add(const Mesh& primitive, Vector3 centre, Vector3 scale, Color color, const Weigh& weigh,
             const Morph& first, const Morph& second) {
        Mesh part = primitive;
        engine::Primitives::FlatShade(part);
        uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
        for (int i = 0; i < part.vertexCount(); ++i) {
            Vector3 u = part.vertices[i];
            Vector3 p = centre + Vector3::Scale(u, scale);
            Vector3 n = part.normals[i];
            mesh.vertices.push_back(p);
            mesh.normals.push_back(
                Vector3(n.x / scale.x, n.y / scale.y, n.z / scale.z).normalized());
            mesh.uv.push_back(part.uv.empty() ? engine::Vector2() : part.uv[i]);
            mesh.colors.push_back(color);
            skin.boneWeights.push_back(weigh(p));
            shapes[0].push_back(first(p, u));
            shapes[1].push_back(second(p, u));
        }
        std::vector<uint32_t> tris =
            mesh.submeshes.empty() ? std::vector<uint32_t>{} : mesh.triangles(0);
        for (uint32_t t : part.triangles(0))
            tris.push_back(base + t);
        mesh.SetTriangles(std::move(tris), 0);
    }

    SkinnedPart Finish(const char* name, const char* shape0, const char* shape1) {
        mesh.name = name;
        mesh.RecalculateBounds();
        // The renderer sits at the model's origin and every bone rests unturned,
        // so binding a bone only undoes its rest position.
        for (const BoneInfo& bone : Bones())
            skin.bindposes.push_back(engine::Matrix4x4::Translate(-bone.position));
        skin.blendShapes.push_back({shape0, std::move(shapes[0]), {}});
        skin.blendShapes.push_back({shape1, std::move(shapes[1]), {}});
        SkinnedPart out;
        out.mesh = std::make_shared<Mesh>(std::move(mesh));
        out.skin = std::make_shared<engine::SkinData>(std::move(skin));
        return out;
    }
};

SkinnedPart MakeBody() {
    using namespace Palette;
    auto sphere = engine::Primitives::Sphere(10);
    auto capsule = engine::Primitives::Capsule(8);
    MeshBuilder b;

    // Torso: the belly swells forward and to the sides; the jiggle drops it.
    b.Add(
        *sphere, {0, 1.3f, 0}, {0.66f, 0.8f, 0.5f}, Shirt, TorsoWeight,
        [](Vector3 p, Vector3 u) {
            float belly = Bell(p.y, 1.18f, 0.3f);
            Vector3 d = Horizontal(u);
            return d * (0.05f + 0.2f * belly) + Vector3(d.x * 0.08f * belly, -0.03f * belly,
                                                        std::max(0.0f, d.z) * 0.24f * belly);
        },
        [](Vector3 p, Vector3 u) {
            float belly = Bell(p.y, 1.15f, 0.25f);
            Vector3 d = Horizontal(u);
            return Vector3(d.x * 0.03f, -0.06f, 0.04f * std::max(0.0f, d.z)) * belly;
        });
    // Shorts: the hips widen.
    b.Add(
        *sphere, {0, 0.98f, 0}, {0.6f, 0.42f, 0.46f}, Shorts, Rigid(Hips),
        [](Vector3, Vector3 u) {
            Vector3 d = Horizontal(u);
            return d * 0.1f + Vector3(d.x * 0.16f, 0.0f, 0.0f);
        },
        [](Vector3, Vector3 u) { return Horizontal(u) * 0.015f; });
    for (int side : {-1, 1}) {
        float s = static_cast<float>(side);
        int leg = side < 0 ? LegL : LegR;
        int arm = side < 0 ? ArmL : ArmR;
        auto spreadLeg = [s](Vector3, Vector3 u) {
            return Horizontal(u) * 0.07f + Vector3(s * 0.07f, 0, 0);
        };
        b.Add(*capsule, {s * 0.17f, 0.5f, 0}, {0.23f, 0.42f, 0.23f}, Skin, Rigid(leg), spreadLeg,
              None());
        b.Add(
            *sphere, {s * 0.17f, 0.08f, 0.06f}, {0.25f, 0.16f, 0.36f}, Shoes, Rigid(leg),
            [s](Vector3, Vector3) { return Vector3(s * 0.07f, 0, 0); }, None());
        // The arms swing out from the shoulder to clear the belly.
        auto spreadArm = [s](Vector3 p, Vector3 u) {
            float down = std::clamp((1.62f - p.y) / 0.62f, 0.0f, 1.0f);
            return Horizontal(u) * 0.05f * down + Vector3(s * 0.22f * down, 0, 0);
        };
        b.Add(*capsule, {s * 0.43f, 1.31f, 0}, {0.17f, 0.29f, 0.17f}, Shirt, Rigid(arm), spreadArm,
              None());
        b.Add(
            *sphere, {s * 0.44f, 0.98f, 0}, {0.17f, 0.17f, 0.17f}, Skin, Rigid(arm),
            [s](Vector3, Vector3) { return Vector3(s * 0.23f, 0, 0); }, None());
    }
    return b.Finish("Runner Body", "Fat", "Jiggle");
}

SkinnedPart MakeHead() {
    using namespace Palette;
    auto sphere = engine::Primitives::Sphere(10);
    MeshBuilder b;
    Weigh head = Rigid(Head);
    // Face: the cheeks puff out sideways and forward, the chin drops.
    b.Add(
        *sphere, {0, 1.93f, 0}, {0.62f, 0.6f, 0.6f}, Skin, head,
        [](Vector3, Vector3 u) {
            if (u.z < 0.05f || u.y > 0.05f) return Vector3::zero();
            return Vector3(0, 0.015f, 0.015f);
        },
        [](Vector3, Vector3 u) {
            float cheek = Bell(u.y, -0.12f, 0.18f) * std::min(1.0f, std::fabs(u.x) * 3.0f);
            float chin = u.y < -0.3f ? 1.0f : 0.0f;
            return Vector3(u.x * 0.36f, -0.02f, std::max(0.0f, u.z) * 0.14f) * cheek +
                   Vector3(0, -0.05f, 0.03f) * chin;
        });
    b.Add(*sphere, {0, 2.07f, -0.04f}, {0.67f, 0.42f, 0.66f}, Hair, head, None(),
          [](Vector3, Vector3 u) { return Horizontal(u) * 0.03f; });
    for (float s : {-1.0f, 1.0f})
        b.Add(*sphere, {s * 0.11f, 1.98f, 0.27f}, {0.09f, 0.11f, 0.06f}, Eyes, head, None(),
              [s](Vector3, Vector3) { return Vector3(s * 0.02f, 0.01f, 0.03f); });
    b.Add(*sphere, {0, 1.9f, 0.3f}, {0.09f, 0.08f, 0.08f}, Skin, head, None(),
          [](Vector3, Vector3) { return Vector3(0, 0, 0.05f); });
    return b.Finish("Runner Head", "Smile", "Cheeks");
}

}  // namespace

const std::array<BoneInfo, BoneCount>& Bones() {
    static const std::array<BoneInfo, BoneCount> bones{{
        {"Hips", -1, {0, 0.95f, 0}},
        {"Spine", Hips, {0, 1.2f, 0}},
        {"Chest", Spine, {0, 1.5f, 0}},
        {"Head", Chest, {0, 1.85f, 0}},
        {"ArmL", Chest, {-0.36f, 1.6f, 0}},
        {"ArmR", Chest, {0.36f, 1.6f, 0}},
        {"LegL", Hips, {-0.17f, 0.9f, 0}},
        {"LegR", Hips, {0.17f, 0.9f, 0}},
    }};
    return bones;
}

const char* BonePath(Bone bone) {
    static const char* const paths[BoneCount] = {
        "Hips",
        "Hips/Spine",
        "Hips/Spine/Chest",
        "Hips/Spine/Chest/Head",
        "Hips/Spine/Chest/ArmL",
        "Hips/Spine/Chest/ArmR",
        "Hips/LegL",
        "Hips/LegR",
    };
    return paths[bone];
}

const SkinnedPart& HeadMesh() {
    static const SkinnedPart head = MakeHead();
    return head;
}

const SkinnedPart& BodyMesh() {
    static const SkinnedPart body = MakeBody();
    return body;
}

}  // namespace Content::RunnerModel
