/*
 * Builds the figure out of coloured cubes, either riding on its skeleton or as a still statue.
 * WearVoxels looks for a skin on the figure; when there is none, PutOn has BuildVoxelCloud place
 * cubes on a one-mesh copy bound to the same bones, then records the pieces in a VoxelSkin and
 * switches off the ordinary meshes. Within a cloud the order is fixed: cubes are generated first,
 * then coloured and sorted into body parts, since both steps work on the generator's cubes. The
 * cube mesh and the materials live as long as the process and are shared by statues and worn
 * clouds alike.
 */
#include "content/runner/voxel_runner.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include "content/figures/figure_rig.h"
#include "content/runner/runner_model.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "game/effects/ragdoll.h"
#include "game/effects/voxel_character.h"
#include "game/effects/voxel_skin.h"
#include "game/effects/voxel_skinned_reader.h"
#include "game/meta/shop/shop_catalog.h"
#include "game/meta/shop/ui_shop_item.h"

using engine::GameObject;
using engine::SkinnedMeshRenderer;
using engine::Transform;
using engine::Vector3;
namespace Model = Content::RunnerModel;

namespace Content {

namespace {
// The model of a shop item that makes the runner of voxels.
constexpr const char* kVoxelModel = "voxel";

// About the spacing of the body's vertices, so the cubes close up into a body.
constexpr float kVoxelSize = 0.11f;

const std::shared_ptr<engine::Mesh>& VoxelCube() {
    static const std::shared_ptr<engine::Mesh> cube = engine::Primitives::Cube();
    return cube;
}

// A cube on the layer of what it is made for; a voxel that can be knocked
// off has a switched-off box collider, which it needs once it flies.
GameObject* VoxelTemplate(Transform& parent, bool knockable) {
    GameObject* go = GameObject::Create("Voxel", &parent);
    go->SetLayer(parent.gameObject()->layer());
    go->AddComponent<engine::MeshFilter>()->mesh = VoxelCube();
    go->AddComponent<engine::MeshRenderer>();
    if (knockable) go->AddComponent<engine::BoxCollider>()->SetEnabled(false);
    // Left inactive, so the template does not show up as one more cube.
    go->SetActive(false);
    return go;
}

// One material a colour, shared by every figure of voxels, so each colour's
// cubes are one draw.
const std::shared_ptr<engine::Material>& VoxelMaterial(engine::Color c) {
    using Key = std::tuple<uint8_t, uint8_t, uint8_t>;
    // The key is the colour rounded to bytes, so two colours that differ by less than a byte step
    // can share a material, which then keeps the exact colour of whichever came first. Entries are
    // not removed, and a map's references stay valid as it grows, so the returned reference can be
    // held. Changing a returned material recolours all cubes that use it.
    static std::map<Key, std::shared_ptr<engine::Material>> materials;
    engine::Color32 k = engine::Color32::From(c);
    auto& material = materials[{k.r, k.g, k.b}];
    if (!material) {
        material = std::make_shared<engine::Material>("lit");
        material->name = "Voxel";
        material->SetColor(c);
    }
    return material;
}

// Each voxel takes the colour of the mesh at its vertex.
void Colour(VoxelMeshGenerator& gen, const engine::Mesh& mesh) {
    // Cube i belongs to vertex vertsIndex[i]; the loop stops at the shorter list. Empty slots are
    // skipped, and a vertex beyond the colour list, as in a mesh without colours, gives white.
    for (size_t i = 0; i < gen.voxels.size() && i < gen.vertsIndex.size(); ++i) {
        GameObject* go = gen.voxels[i].voxelObject;
        if (!go) continue;
        const size_t vertex = static_cast<size_t>(gen.vertsIndex[i]);
        const engine::Color c =
            vertex < mesh.colors.size() ? mesh.colors[vertex] : engine::Color::white();
        go->GetComponent<engine::MeshRenderer>()->SetMaterial(VoxelMaterial(c));
    }
}

VoxelCharacter::VoxelBodyPart Part(VoxelCharacter::VoxelBodyType type,
                                   std::vector<Transform*> bones) {
    VoxelCharacter::VoxelBodyPart part;
    part.bodyType = type;
    part.bones = std::move(bones);
    return part;
}

// The object a figure's model root belongs to: the runner, the shop's figure.
GameObject& FigureOf(GameObject& model) {
    // A model without a parent counts as its own figure, so the skin is then both looked up and
    // added on the model itself.
    Transform* parent = model.transform().parent();
    return parent ? *parent->gameObject() : model;
}

SkinnedMeshRenderer* RendererAt(GameObject& model, const char* name) {
    Transform* t = model.transform().Find(name);
    return t ? t->gameObject()->GetComponent<SkinnedMeshRenderer>() : nullptr;
}

// Null is accepted, so a figure lacking a head renderer or a ragdoll needs no check at the call.
// What gets switched off is also listed in the skin, which keeps a record of the renderers hidden
// on its behalf.
void Hide(VoxelSkin& skin, SkinnedMeshRenderer* renderer) {
    if (!renderer) return;
    renderer->SetEnabled(false);
    skin.hiddenRenderers.emplace_back(renderer);
}

VoxelSkin* PutOn(GameObject& model, const Figure::SkinnedPart& oneMesh) {
    SkinnedMeshRenderer* body = RendererAt(model, "Body");
    // Without a "Body" there are no bones to follow, so it leaves before anything has been added
    // to the figure.
    if (!body) return nullptr;
    GameObject& figure = FigureOf(model);
    VoxelCloud cloud = BuildVoxelCloud(figure, model, body->bones(), oneMesh);
    auto* skin = figure.AddComponent<VoxelSkin>();
    skin->character = cloud.character;
    skin->reader = cloud.reader;
    skin->body = cloud.body;
    skin->shapeSource = body;
    // The ragdoll is looked up once, here: it has to be on the figure already for its mesh to be
    // hidden below. A figure without one, such as a preview, leaves both fields null.
    skin->ragdoll = figure.GetComponent<HC::Core::Ragdoll>();
    skin->ragdollBody = skin->ragdoll ? skin->ragdoll->ragdollMesh : nullptr;
    skin->debris.force = 4.0f;
    skin->debris.radius = 1.2f;
    skin->debris.upwards = 1.0f;
    skin->debris.mode = engine::ForceMode::VelocityChange;
    skin->debris.lifetime = 2.5f;
    skin->debris.layer = engine::Layers::Default;
    skin->parts.emplace_back(cloud.body->gameObject());
    // The shadow takes over the body's radius, and is made only if the body cast one. It joins the
    // cloud's body in the skin's parts, so the skin knows both objects that were added under the
    // model.
    if (body->castShadow) skin->parts.emplace_back(AddVoxelShadow(model, body->shadowRadius));
    Hide(*skin, RendererAt(model, "Head"));
    Hide(*skin, body);
    Hide(*skin, skin->ragdollBody);
    return skin;
}
}  // namespace

// `bones` is indexed by the figure's bone constants without a range check, so it must hold the
// full skeleton in that order. The generator, character and reader all go on `root`, while the
// skinned copy goes under `model`, next to the skeleton it shares.
VoxelCloud BuildVoxelCloud(GameObject& root, GameObject& model,
                           const std::vector<Transform*>& bones,
                           const Figure::SkinnedPart& oneMesh) {
    using Type = VoxelCharacter::VoxelBodyType;
    VoxelCloud cloud;
    cloud.body = Figure::AddSkinned(model, "Voxel Body", oneMesh, bones);
    cloud.body->gameObject()->SetLayer(model.layer());
    // Switched off but not removed: the generator and the reader below both keep this renderer as
    // their source.
    cloud.body->SetEnabled(false);

    auto* gen = root.AddComponent<VoxelMeshGenerator>();
    gen->meshType = VoxelMeshGenerator::MeshType::Skinned;
    gen->inputSkinnedMesh = cloud.body;
    gen->voxelTemplate = VoxelTemplate(*cloud.body->transform(), true);
    gen->voxelSize = kVoxelSize;
    // Source, template and cube size have to be set before this call, and colouring and the split
    // into body parts have to follow it, as they need the cubes it makes.
    gen->GenerateVertexVoxels();
    Colour(*gen, *oneMesh.mesh);
    cloud.generator = gen;

    auto* character = root.AddComponent<VoxelCharacter>();
    character->voxelMeshGenerator = gen;
    // Eight bones make six parts: hips, spine and chest count together as the trunk, the others
    // stand alone. The list must be filled before the voxels are assigned to it.
    character->voxelBodyParts = {
        Part(Type::Head, {bones[Model::Head]}),
        Part(Type::body, {bones[Model::Hips], bones[Model::Spine], bones[Model::Chest]}),
        Part(Type::LeftHand, {bones[Model::ArmL]}),
        Part(Type::RightHand, {bones[Model::ArmR]}),
        Part(Type::LeftLeg, {bones[Model::LegL]}),
        Part(Type::RightLeg, {bones[Model::LegR]})};
    character->AssignVoxelsToBodyParts();
    cloud.character = character;

    auto* reader = root.AddComponent<VoxelSkinnedReader>();
    reader->voxelMeshGenerator = gen;
    reader->skin = cloud.body;
    // A run stride is short: glides of a twentieth of a second keep up with it.
    reader->refreshRate = 0.05f;
    cloud.reader = reader;
    return cloud;
}

GameObject* AddVoxelShadow(GameObject& model, float radius) {
    // A renderer with nothing to draw that casts the body's round shadow.
    static const std::shared_ptr<engine::Mesh> point = [] {
        auto mesh = std::make_shared<engine::Mesh>();
        // The three corners coincide, so the triangle has no area and covers no pixel, yet the
        // renderer still has a mesh with vertices and bounds to work with.
        mesh->vertices = {Vector3::zero(), Vector3::zero(), Vector3::zero()};
        mesh->SetTriangles({0, 1, 2});
        mesh->RecalculateBounds();
        return mesh;
    }();
    GameObject* go = GameObject::Create("Voxel Shadow", &model.transform());
    go->SetLayer(model.layer());
    go->AddComponent<engine::MeshFilter>()->mesh = point;
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->castShadow = true;
    r->shadowRadius = radius;
    return go;
}

// The stored voxel choice settles it at once. Otherwise one category whose chosen item has the
// voxel model is enough, whatever the other categories have chosen.
bool VoxelSkinChosen() {
    if (VoxelSkin::Selected()) return true;
    for (const UIShop::ShopCategory& category : ShopCatalog::Shared().categories) {
        std::string fallback;
        // If several items of a category are marked as default, the last one wins.
        for (const auto& page : category.pages)
            for (const auto& item : page.items)
                if (item->selectedByDefault) fallback = item->name;
        // The default counts only while nothing is stored for the category. A stored name that
        // matches none of its items selects nothing there, and the default is not tried again.
        const std::string chosen =
            engine::PlayerPrefs::GetString(UIShop::SelectedKey(category.categoryName), fallback);
        for (const auto& page : category.pages)
            for (const auto& item : page.items)
                if (item->name == chosen && item->model == kVoxelModel) return true;
    }
    return false;
}

void WearVoxels(GameObject& model, const Figure::SkinnedPart& oneMesh, bool on) {
    // The skin found here decides between four cases: off without a skin does nothing, off with
    // one takes it off, on without one builds the cloud, and on with one recolours it. Repeated
    // calls therefore do not stack a second cloud on a skin that is found.
    VoxelSkin* skin = VoxelSkin::WornBy(FigureOf(model));
    if (!on) {
        if (skin) skin->TakeOff();
        return;
    }
    if (!skin) {
        PutOn(model, oneMesh);
        return;
    }
    // The vertex numbers stored at generation are reused, so `oneMesh` must have the same vertex
    // order as the mesh the cloud was built from. Cube positions are not recomputed.
    if (skin->character && skin->character->voxelMeshGenerator)
        Colour(*skin->character->voxelMeshGenerator, *oneMesh.mesh);
}

void BuildVoxelStatue(GameObject& root, const Figure::SkinnedPart& oneMesh, float height) {
    const engine::Mesh& mesh = *oneMesh.mesh;
    // Nothing is created for an empty mesh; the bounds below start from its first vertex.
    if (mesh.vertices.empty()) return;
    Vector3 lo = mesh.vertices[0], hi = lo;
    for (const Vector3& v : mesh.vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    GameObject* statue = GameObject::Create("Voxel Statue", &root.transform());
    statue->SetLayer(root.layer());
    // The mesh stands in for the pose: nothing draws it but the voxels.
    auto* filter = statue->AddComponent<engine::MeshFilter>();
    filter->mesh = oneMesh.mesh;
    auto* gen = statue->AddComponent<VoxelMeshGenerator>();
    gen->meshType = VoxelMeshGenerator::MeshType::meshRenderer;
    gen->inputMesh = filter;
    // The statue's cubes get no collider, as they are made for a picture and not to be knocked
    // off.
    gen->voxelTemplate = VoxelTemplate(statue->transform(), false);
    gen->voxelSize = kVoxelSize;
    gen->GenerateVertexVoxels();
    Colour(*gen, mesh);
    // Sized and centred once the voxels stand where their vertices are.
    const float scale = height / std::max(hi.y - lo.y, 0.01f);
    statue->transform().SetLocalScale(Vector3::one() * scale);
    // The offset is scaled too, because the position is applied after the scale. With y from 0 to
    // 2 and a height of 1, the scale is 0.5 and the offset -0.5, so the middle at y = 1 lands on
    // 0.5 - 0.5 = 0. The 0.01 floor above keeps a flat mesh from dividing by zero.
    statue->transform().SetLocalPosition(-(lo + hi) * 0.5f * scale);
}

}  // namespace Content
