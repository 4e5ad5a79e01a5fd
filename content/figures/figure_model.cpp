// The figure's meshes, made from engine primitives: each part is a faceted
// sphere or capsule, placed and sized in the model's space, bound to one
// bone (the torso blends along the spine), with its own share of each blend
// shape. The fatness swells the belly forward, widens the hips, thickens and
// spreads the limbs and puffs the cheeks; the jiggle drops the belly.
//
// Every place and size is the runner's, passed through the look's
// proportions; the runner's own look leaves them exactly as they are.

#include "content/figures/figure_model.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/primitives.h"

using engine::BoneWeight;
using engine::Color;
using engine::Mesh;
using engine::Vector3;

namespace Content::Figure {

namespace {

// The runner's skeleton, which every look stretches.
constexpr BoneInfo kRestBones[BoneCount] = {
    {"Hips", -1, {0, 0.95f, 0}},        {"Spine", Hips, {0, 1.2f, 0}},
    {"Chest", Spine, {0, 1.5f, 0}},     {"Head", Chest, {0, 1.85f, 0}},
    {"ArmL", Chest, {-0.36f, 1.6f, 0}}, {"ArmR", Chest, {0.36f, 1.6f, 0}},
    {"LegL", Hips, {-0.17f, 0.9f, 0}},  {"LegR", Hips, {0.17f, 0.9f, 0}},
};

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

float Bell(float v, float centre, float width) {
    float d = (v - centre) / width;
    return std::exp(-d * d);
}

Vector3 Horizontal(Vector3 u) {
    return Vector3(u.x, 0.0f, u.z).normalized();
}

// The look's proportions applied to the runner's places and sizes. Weights
// and morphs see the runner's own positions, so they keep their shape.
struct Shaper {
    const Look& look;

    Vector3 Point(Vector3 p) const { return Vector3::Scale(p, look.size); }
    // Arms hang from the shoulders, which move with their width.
    Vector3 ArmPoint(Vector3 p) const { return Point(Vector3(p.x * look.shoulders, p.y, p.z)); }
    Vector3 Size(Vector3 s) const { return Vector3::Scale(s, look.size); }
    Vector3 Limb(Vector3 s) const {
        return Vector3::Scale(Vector3(s.x * look.limbs, s.y, s.z * look.limbs), look.size);
    }
    // Head parts grow about the head bone.
    Vector3 HeadPoint(Vector3 c) const {
        return Point(c) + Size(c - kRestBones[Head].position) * (look.head - 1.0f);
    }
    Vector3 HeadSize(Vector3 s) const { return Size(s) * look.head; }
};

struct MeshBuilder {
    const Shaper& shaper;
    Mesh mesh;
    engine::SkinData skin;
    std::vector<Vector3> shapes[2];
    // What each shape is multiplied by (the look's fatness on its fat shape).
    float gain[2] = {1.0f, 1.0f};

    // `centre` and `scale` are already shaped; `rest` maps a shaped point
    // back to the runner's proportions for the weights and morphs.
    void Add(const Mesh& primitive, Vector3 centre, Vector3 scale, Color color, Vector3 restCentre,
             Vector3 restScale, const Weigh& weigh, const Morph& first, const Morph& second) {
        Mesh part = primitive;
        engine::Primitives::FlatShade(part);
        uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
        for (int i = 0; i < part.vertexCount(); ++i) {
            Vector3 u = part.vertices[i];
            Vector3 p = centre + Vector3::Scale(u, scale);
            Vector3 rest = restCentre + Vector3::Scale(u, restScale);
            Vector3 n = part.normals[i];
            mesh.vertices.push_back(p);
            mesh.normals.push_back(
                Vector3(n.x / scale.x, n.y / scale.y, n.z / scale.z).normalized());
            mesh.uv.push_back(part.uv.empty() ? engine::Vector2() : part.uv[i]);
            mesh.colors.push_back(color);
            skin.boneWeights.push_back(weigh(rest));
            shapes[0].push_back(shaper.Size(first(rest, u)) * gain[0]);
            shapes[1].push_back(shaper.Size(second(rest, u)) * gain[1]);
        }
        std::vector<uint32_t> tris =
            mesh.submeshes.empty() ? std::vector<uint32_t>{} : mesh.triangles(0);
        for (uint32_t t : part.triangles(0))
            tris.push_back(base + t);
        mesh.SetTriangles(std::move(tris), 0);
    }
    void Body(const Mesh& primitive, Vector3 centre, Vector3 scale, Color color, const Weigh& weigh,
              const Morph& first, const Morph& second) {
        Add(primitive, shaper.Point(centre), shaper.Size(scale), color, centre, scale, weigh, first,
            second);
    }
    void Torso(const Mesh& primitive, Vector3 centre, Vector3 scale, Color color,
               const Weigh& weigh, const Morph& first, const Morph& second) {
        Vector3 s = shaper.Size(Vector3(scale.x * shaper.look.shoulders, scale.y, scale.z));
        Add(primitive, shaper.Point(centre), s, color, centre, scale, weigh, first, second);
    }
    void Limb(const Mesh& primitive, Vector3 centre, Vector3 scale, Color color, bool arm,
              const Weigh& weigh, const Morph& first, const Morph& second) {
        Vector3 c = arm ? shaper.ArmPoint(centre) : shaper.Point(centre);
        Add(primitive, c, shaper.Limb(scale), color, centre, scale, weigh, first, second);
    }
    void HeadPart(const Mesh& primitive, Vector3 centre, Vector3 scale, Color color,
                  const Morph& first, const Morph& second) {
        Add(primitive, shaper.HeadPoint(centre), shaper.HeadSize(scale), color, centre, scale,
            Rigid(Figure::Head), first, second);
    }

    SkinnedPart Finish(const char* name, const std::array<BoneInfo, BoneCount>& bones,
                       const char* shape0, const char* shape1) {
        mesh.name = name;
        mesh.RecalculateBounds();
        // The renderer sits at the model's origin and every bone rests unturned,
        // so binding a bone only undoes its rest position.
        for (const BoneInfo& bone : bones)
            skin.bindposes.push_back(engine::Matrix4x4::Translate(-bone.position));
        skin.blendShapes.push_back({shape0, std::move(shapes[0]), {}});
        skin.blendShapes.push_back({shape1, std::move(shapes[1]), {}});
        SkinnedPart out;
        out.mesh = std::make_shared<Mesh>(std::move(mesh));
        out.skin = std::make_shared<engine::SkinData>(std::move(skin));
        return out;
    }
};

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

SkinnedPart MakeBody(const Look& look, const Shaper& shaper,
                     const std::array<BoneInfo, BoneCount>& bones) {
    auto sphere = engine::Primitives::Sphere(10);
    auto capsule = engine::Primitives::Capsule(8);
    MeshBuilder b{shaper, {}, {}, {}};
    b.gain[0] = look.fat;

    // Torso: the belly swells forward and to the sides; the jiggle drops it.
    b.Torso(
        *sphere, {0, 1.3f, 0}, {0.66f, 0.8f, 0.5f}, look.shirt, TorsoWeight,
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
    b.Body(
        *sphere, {0, 0.98f, 0}, {0.6f, 0.42f, 0.46f}, look.shorts, Rigid(Hips),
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
            return Horizontal(u) * 0.09f + Vector3(s * 0.08f, 0, 0);
        };
        b.Limb(*capsule, {s * 0.17f, 0.5f, 0}, {0.23f, 0.42f, 0.23f}, look.skin, false, Rigid(leg),
               spreadLeg, None());
        b.Body(
            *sphere, {s * 0.17f, 0.08f, 0.06f}, {0.25f, 0.16f, 0.36f}, look.shoes, Rigid(leg),
            [s](Vector3, Vector3) { return Vector3(s * 0.07f, 0, 0); }, None());
        // The arms swing out from the shoulder to clear the belly, as far as
        // the belly swells.
        auto spreadArm = [s](Vector3 p, Vector3 u) {
            float down = std::clamp((1.62f - p.y) / 0.62f, 0.0f, 1.0f);
            return Horizontal(u) * 0.05f * down + Vector3(s * 0.34f * down, 0, 0);
        };
        b.Limb(*capsule, {s * 0.43f, 1.31f, 0}, {0.17f, 0.29f, 0.17f}, look.shirt, true, Rigid(arm),
               spreadArm, None());
        auto spreadHand = [s](Vector3, Vector3) { return Vector3(s * 0.35f, 0, 0); };
        if (look.gloves)
            b.Limb(*sphere, {s * 0.45f, 1.0f, 0.04f}, {0.3f, 0.28f, 0.32f}, look.glove, true,
                   Rigid(arm), spreadHand, None());
        else
            b.Limb(*sphere, {s * 0.44f, 0.98f, 0}, {0.17f, 0.17f, 0.17f}, look.skin, true,
                   Rigid(arm), spreadHand, None());
        if (look.wristbands)
            b.Limb(*capsule, {s * 0.44f, 1.08f, 0}, {0.2f, 0.05f, 0.2f}, look.band, true,
                   Rigid(arm), spreadHand, None());
    }
    return b.Finish("Figure Body", bones, "Fat", "Jiggle");
}

Morph FaceShape(Face face) {
    if (face == Face::Smile)
        return [](Vector3, Vector3 u) {
            if (u.z < 0.05f || u.y > 0.05f) return Vector3::zero();
            return Vector3(0, 0.015f, 0.015f);
        };
    // Knocked silly: the chin drops open.
    return [](Vector3, Vector3 u) {
        if (u.z < 0.0f || u.y > -0.1f) return Vector3::zero();
        return Vector3(0, -0.06f, 0.02f);
    };
}

SkinnedPart MakeHead(const Look& look, const Shaper& shaper,
                     const std::array<BoneInfo, BoneCount>& bones) {
    auto sphere = engine::Primitives::Sphere(10);
    MeshBuilder b{shaper, {}, {}, {}};
    b.gain[1] = look.cheeks;
    // Face: the cheeks puff out sideways and forward, the chin drops.
    b.HeadPart(*sphere, {0, 1.93f, 0}, {0.62f, 0.6f, 0.6f}, look.skin, FaceShape(look.face),
               [](Vector3, Vector3 u) {
                   float cheek = Bell(u.y, -0.12f, 0.18f) * std::min(1.0f, std::fabs(u.x) * 3.0f);
                   float chin = u.y < -0.3f ? 1.0f : 0.0f;
                   return Vector3(u.x * 0.36f, -0.02f, std::max(0.0f, u.z) * 0.14f) * cheek +
                          Vector3(0, -0.05f, 0.03f) * chin;
               });
    b.HeadPart(*sphere, {0, 2.07f, -0.04f}, {0.67f, 0.42f, 0.66f}, look.hair, None(),
               [](Vector3, Vector3 u) { return Horizontal(u) * 0.03f; });
    if (look.headband)
        b.HeadPart(*sphere, {0, 2.04f, -0.02f}, {0.7f, 0.1f, 0.69f}, look.band, None(),
                   [](Vector3, Vector3 u) { return Horizontal(u) * 0.03f; });
    // An ouch squeezes the eyes shut.
    Morph eyeFace = None();
    if (look.face == Face::Ouch)
        eyeFace = [](Vector3, Vector3 u) { return Vector3(0, -u.y * 0.1f, 0); };
    for (float s : {-1.0f, 1.0f})
        b.HeadPart(*sphere, {s * 0.11f, 1.98f, 0.27f}, {0.09f, 0.11f, 0.06f}, look.eyes, eyeFace,
                   [s](Vector3, Vector3) { return Vector3(s * 0.02f, 0.01f, 0.03f); });
    b.HeadPart(*sphere, {0, 1.9f, 0.3f}, {0.09f, 0.08f, 0.08f}, look.skin, None(),
               [](Vector3, Vector3) { return Vector3(0, 0, 0.05f); });
    return b.Finish("Figure Head", bones, look.face == Face::Smile ? "Smile" : "Ouch", "Cheeks");
}

void Append(std::vector<Vector3>& to, const std::vector<Vector3>& from, size_t count) {
    if (from.empty())
        to.insert(to.end(), count, Vector3::zero());
    else
        to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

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

Model::Model(const Look& look) {
    Shaper shaper{look};
    for (int i = 0; i < BoneCount; ++i) {
        bones_[i] = kRestBones[i];
        bones_[i].position = i == ArmL || i == ArmR ? shaper.ArmPoint(kRestBones[i].position)
                                                    : shaper.Point(kRestBones[i].position);
    }
    head_ = MakeHead(look, shaper, bones_);
    body_ = MakeBody(look, shaper, bones_);
}

SkinnedPart Model::Merged(const std::vector<MergedShape>& shapes) const {
    const Mesh& body = *body_.mesh;
    const Mesh& head = *head_.mesh;
    auto mesh = std::make_shared<Mesh>(body);
    mesh->name = "Figure";
    const uint32_t base = static_cast<uint32_t>(body.vertices.size());
    mesh->vertices.insert(mesh->vertices.end(), head.vertices.begin(), head.vertices.end());
    mesh->normals.insert(mesh->normals.end(), head.normals.begin(), head.normals.end());
    mesh->uv.insert(mesh->uv.end(), head.uv.begin(), head.uv.end());
    mesh->colors.insert(mesh->colors.end(), head.colors.begin(), head.colors.end());
    std::vector<uint32_t> tris = body.triangles(0);
    for (uint32_t t : head.triangles(0))
        tris.push_back(base + t);
    mesh->SetTriangles(std::move(tris), 0);
    mesh->RecalculateBounds();

    auto skin = std::make_shared<engine::SkinData>(*body_.skin);
    skin->boneWeights.insert(skin->boneWeights.end(), head_.skin->boneWeights.begin(),
                             head_.skin->boneWeights.end());
    skin->blendShapes.clear();
    const size_t headCount = head.vertices.size();
    for (const MergedShape& shape : shapes) {
        engine::BlendShape merged{shape.name, {}, {}};
        if (shape.bodyShape >= 0)
            Append(merged.deltaVertices, body_.skin->blendShapes[shape.bodyShape].deltaVertices,
                   base);
        else
            Append(merged.deltaVertices, {}, base);
        if (shape.headShape >= 0)
            Append(merged.deltaVertices, head_.skin->blendShapes[shape.headShape].deltaVertices,
                   headCount);
        else
            Append(merged.deltaVertices, {}, headCount);
        skin->blendShapes.push_back(std::move(merged));
    }
    return {mesh, skin};
}

}  // namespace Content::Figure
