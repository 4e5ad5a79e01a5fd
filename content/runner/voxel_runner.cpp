#include "content/runner/voxel_runner.h"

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
#include "game/gameplay/game_layers.h"
#include "game/gameplay/unit.h"
#include "game/meta/shop/shop_catalog.h"
#include "game/meta/shop/ui_shop_item.h"

using engine::GameObject;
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

// A cube with a switched-off box collider, which a knocked-off voxel needs.
GameObject* VoxelTemplate(GameObject& root) {
    GameObject* go = GameObject::Create("Voxel", &root.transform());
    go->SetLayer(GameLayers::Player);
    go->AddComponent<engine::MeshFilter>()->mesh = VoxelCube();
    go->AddComponent<engine::MeshRenderer>();
    go->AddComponent<engine::BoxCollider>()->SetEnabled(false);
    go->SetActive(false);
    return go;
}

// One shared material a colour of the body, so each colour's cubes are one draw.
void Colour(VoxelMeshGenerator& gen, const engine::Mesh& mesh) {
    using Key = std::tuple<uint8_t, uint8_t, uint8_t>;
    std::map<Key, std::shared_ptr<engine::Material>> materials;
    for (size_t i = 0; i < gen.voxels.size(); ++i) {
        int vertex = gen.vertsIndex[i];
        engine::Color c = static_cast<size_t>(vertex) < mesh.colors.size() ? mesh.colors[vertex]
                                                                           : engine::Color::white();
        engine::Color32 k = engine::Color32::From(c);
        auto& material = materials[{k.r, k.g, k.b}];
        if (!material) {
            material = std::make_shared<engine::Material>("lit");
            material->name = "Voxel";
            material->SetColor(c);
        }
        gen.voxels[i].voxelObject->GetComponent<engine::MeshRenderer>()->SetMaterial(material);
    }
}

VoxelCharacter::VoxelBodyPart Part(VoxelCharacter::VoxelBodyType type,
                                   std::vector<Transform*> bones) {
    VoxelCharacter::VoxelBodyPart part;
    part.bodyType = type;
    part.bones = std::move(bones);
    return part;
}

// The shadow the hidden body used to cast: a renderer with nothing to draw.
void Shadow(GameObject& model) {
    static const std::shared_ptr<engine::Mesh> point = [] {
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->vertices = {Vector3::zero(), Vector3::zero(), Vector3::zero()};
        mesh->SetTriangles({0, 1, 2});
        mesh->RecalculateBounds();
        return mesh;
    }();
    GameObject* go = GameObject::Create("Voxel Shadow", &model.transform());
    go->AddComponent<engine::MeshFilter>()->mesh = point;
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->castShadow = true;
    r->shadowRadius = 0.55f;
}
}  // namespace

VoxelCloud BuildVoxelCloud(GameObject& root, GameObject& model,
                           const std::vector<Transform*>& bones) {
    using Type = VoxelCharacter::VoxelBodyType;
    VoxelCloud cloud;
    cloud.body = Figure::AddSkinned(model, "Voxel Body", Model::RagdollMesh(), bones);
    cloud.body->SetEnabled(false);

    auto* gen = root.AddComponent<VoxelMeshGenerator>();
    gen->meshType = VoxelMeshGenerator::MeshType::Skinned;
    gen->inputSkinnedMesh = cloud.body;
    gen->voxelTemplate = VoxelTemplate(root);
    gen->voxelSize = kVoxelSize;
    gen->GenerateVertexVoxels();
    Colour(*gen, *Model::RagdollMesh().mesh);
    cloud.generator = gen;

    auto* character = root.AddComponent<VoxelCharacter>();
    character->voxelMeshGenerator = gen;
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
    Shadow(model);
    return cloud;
}

bool VoxelSkinChosen() {
    if (VoxelSkin::Selected()) return true;
    for (const UIShop::ShopCategory& category : ShopCatalog::Shared().categories) {
        std::string fallback;
        for (const auto& page : category.pages)
            for (const auto& item : page.items)
                if (item->selectedByDefault) fallback = item->name;
        const std::string chosen =
            engine::PlayerPrefs::GetString(UIShop::SelectedKey(category.categoryName), fallback);
        for (const auto& page : category.pages)
            for (const auto& item : page.items)
                if (item->name == chosen && item->model == kVoxelModel) return true;
    }
    return false;
}

void AddVoxelSkin(Unit& unit, GameObject& model, const std::vector<Transform*>& bones) {
    VoxelCloud cloud = BuildVoxelCloud(*unit.gameObject(), model, bones);
    auto* skin = unit.gameObject()->AddComponent<VoxelSkin>();
    skin->character = cloud.character;
    skin->reader = cloud.reader;
    skin->body = cloud.body;
    skin->shapeSource = unit.skinneds.size() > 1 ? unit.skinneds[1] : nullptr;
    skin->ragdoll = unit.ragdoll;
    skin->ragdollBody = unit.ragdoll ? unit.ragdoll->ragdollMesh : nullptr;
    if (skin->ragdollBody) skin->ragdollBody->SetEnabled(false);
    skin->debris.force = 4.0f;
    skin->debris.radius = 1.2f;
    skin->debris.upwards = 1.0f;
    skin->debris.mode = engine::ForceMode::VelocityChange;
    skin->debris.lifetime = 2.5f;
    skin->debris.layer = engine::Layers::Default;

    for (engine::SkinnedMeshRenderer* own : unit.skinneds)
        if (own) own->SetEnabled(false);
}

}  // namespace Content
