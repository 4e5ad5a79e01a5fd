/*
 * Runs a voxel figure's life: Start links hits to debris and the player's death to a blow at the
 * front, LateUpdate keeps the voxels on whichever body is in use, and TakeOff removes the skin and
 * shows the hidden renderers again. The generator's inputSkinnedMesh doubles as the record of
 * where the voxels stand.
 */
#include "game/effects/voxel_skin.h"

#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/renderer.h"
#include "game/effects/ragdoll.h"
#include "game/effects/voxel_character.h"
#include "game/effects/voxel_skinned_reader.h"
#include "game/gameplay/player.h"

using engine::Vector3;

bool VoxelSkin::Selected() {
    return engine::PlayerPrefs::GetInt(kSelectedKey, 0) == 1;
}

VoxelSkin* VoxelSkin::WornBy(const engine::GameObject& figure) {
    VoxelSkin* skin = figure.GetComponent<VoxelSkin>();
    // TakeOff only schedules the destruction, so a skin already taken off can still be found here
    // and must count as not worn.
    return skin && !skin->isPendingDestroy() ? skin : nullptr;
}

void VoxelSkin::Start() {
    if (character) {
        VoxelDebris::Push push = debris;
        character->onVoxelDestroyed += [push](VoxelMeshGenerator::Voxel& voxel, Vector3 point) {
            VoxelDebris::Launch(voxel, point, push);
        };
    }
    // The player's event may outlast this component, so the handler holds a checked reference
    // instead of a bare pointer.
    engine::Ref<VoxelSkin> self(this);
    if (auto* player = GetComponent<HC::Core::Player>())
        player->onDead += [self] {
            if (VoxelSkin* skin = self.get()) skin->HitFront();
        };
}

engine::SkinnedMeshRenderer* VoxelSkin::standingOn() const {
    return character && character->voxelMeshGenerator
               ? character->voxelMeshGenerator->inputSkinnedMesh
               : nullptr;
}

void VoxelSkin::HitAt(Vector3 point) {
    if (character) character->HitVoxels(point, hitRadius);
}

void VoxelSkin::HitFront() {
    engine::Transform* t = transform();
    // For an upright figure at the origin facing along z, the point is (0, 1.1, 0.45).
    HitAt(t->position() + t->up() * 1.1f + t->forward() * 0.45f);
}

void VoxelSkin::LateUpdate() {
    if (shapeSource && body)
        for (int i = 0; i < body->blendShapeCount() && i < shapeSource->blendShapeCount(); ++i)
            body->SetBlendShapeWeight(i, shapeSource->GetBlendShapeWeight(i));
    bool down = ragdoll && ragdoll->ragdollEnabled && ragdollBody;
    engine::SkinnedMeshRenderer* wanted = down ? ragdollBody : body;
    // Comparing with the current body limits the move to the frames where the body changes.
    if (wanted && wanted != standingOn()) MoveVoxelsTo(wanted);
}

void VoxelSkin::MoveVoxelsTo(engine::SkinnedMeshRenderer* target) {
    VoxelMeshGenerator* gen = character ? character->voxelMeshGenerator : nullptr;
    if (!gen) return;
    // Both bodies share one mesh, so each voxel's vertex is the same on either.
    for (VoxelMeshGenerator::Voxel& v : gen->voxels)
        if (v.voxelObject) v.voxelObject->transform().SetParent(target->transform(), true);
    // Must be updated with the move, because standingOn reads it; otherwise LateUpdate would move
    // the voxels again every frame.
    gen->inputSkinnedMesh = target;
    if (reader) {
        reader->skin = target;
        reader->BeginGlide();
    }
}

void VoxelSkin::TakeOff() {
    if (isPendingDestroy()) return;
    VoxelMeshGenerator* gen = character ? character->voxelMeshGenerator : nullptr;
    // Out of sight at once: the figure's own meshes show in this very frame.
    auto remove = [](engine::GameObject* go) {
        if (!go) return;
        go->SetActive(false);
        engine::Destroy(go);
    };
    // The objects go before the generator that lists them. Voxels shot off earlier are null here,
    // so their debris stays.
    if (gen)
        for (VoxelMeshGenerator::Voxel& v : gen->voxels)
            remove(v.voxelObject);
    for (const engine::Ref<engine::GameObject>& part : parts)
        remove(part.get());
    for (const engine::Ref<engine::Renderer>& renderer : hiddenRenderers)
        if (renderer) renderer->SetEnabled(true);
    engine::Destroy(reader);
    engine::Destroy(character);
    engine::Destroy(gen);
    engine::Destroy(this);
}
