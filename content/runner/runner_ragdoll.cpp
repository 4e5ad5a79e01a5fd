#include "content/runner/runner_ragdoll.h"

#include "content/figures/figure_rig.h"
#include "content/runner/runner_model.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/physics/rigidbody.h"
#include "game/effects/ragdoll.h"
#include "game/effects/ragdoll_builder.h"
#include "game/gameplay/unit.h"

namespace Content {

namespace Model = RunnerModel;

HC::Core::Ragdoll* AddRunnerRagdoll(Unit& unit, engine::GameObject& model,
                                    const std::vector<engine::Transform*>& bones,
                                    engine::SkinnedMeshRenderer* body) {
    // Each part weighs about what it would on a child-sized person; the
    // default layer, so it lands on the track and tumbles over what lies there.
    RagdollBuildSettings settings = Figure::RagdollShapes(Model::Look(), 1.4f);
    RagdollCopy copy =
        BuildRagdollCopy(bones[Model::Hips], &model.transform(), "Ragdoll", settings);
    for (engine::Rigidbody* part : copy.bodies) {
        part->SetDrag(0.1f);
        part->SetAngularDrag(0.4f);
    }
    // The copy's skeleton lists its bones in the animated one's order.
    auto* mesh = Figure::AddSkinned(*copy.root->gameObject(), "Ragdoll Body", Model::RagdollMesh(),
                                    copy.bones);
    mesh->castShadow = true;
    mesh->shadowRadius = 0.55f;

    auto* ragdoll = unit.gameObject()->AddComponent<HC::Core::Ragdoll>();
    ragdoll->graphicRender = body;
    ragdoll->character = &model.transform();
    ragdoll->ragdoll = copy.root;
    ragdoll->originalHip = bones[Model::Hips];
    ragdoll->originalMesh = body;
    ragdoll->ragdollHip = copy.hip;
    ragdoll->ragdollMesh = mesh;
    ragdoll->hands = {copy.bones[Model::ArmL], copy.bones[Model::ArmR]};
    unit.ragdoll = ragdoll;
    return ragdoll;
}

}  // namespace Content
