/*
 * Sways a board without end until a body lands on it, then levels it and pushes its dent in.
 * StartWavesAnimation starts the sway and OnTriggerEnter ends it. Tweens change blendShape, and
 * Update copies it to the mesh while isBlended is set, so a tween shows only while that flag is
 * up.
 */
#include "game/gameplay/trampoline.h"

#include "engine/anim/animator.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/routine.h"
#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"
#include "game/core/settings.h"
#include "game/gameplay/game_layers.h"
#include "game/gameplay/player.h"

using engine::Ease;
using engine::Tweens;
using engine::Vector3;

void Trampoline::Update() {
    if (!isBlended || !skinned) return;
    skinned->SetBlendShapeWeight(1, blendShape);
    skinned->SetBlendShapeWeight(0, blendShape);
}

void Trampoline::StartWavesAnimation() {
    if (!parent) return;
    engine::Ref<Trampoline> self(this);
    // The first turn leads from rest to posZ, where the endless sequence begins and also ends, so
    // its restart shows no jump. With posZ 10 the board goes 0 to 10, then 10 to -10 to 10 over
    // and over.
    Tweens::LocalRotate(parent, Vector3(0, 0, posZ), parentRotateTime)
        .SetEase(ease)
        .OnComplete([self] {
            Trampoline* t = self.get();
            if (!t || !t->parent) return;
            t->seq = Tweens::Sequence()
                         .Append(Tweens::LocalRotate(t->parent, Vector3(0, 0, -t->posZ),
                                                     t->parentRotateTime)
                                     .SetEase(t->ease))
                         .Append(Tweens::LocalRotate(t->parent, Vector3(0, 0, t->posZ),
                                                     t->parentRotateTime)
                                     .SetEase(t->ease))
                         .SetLoops(-1, engine::LoopType::Restart)
                         .SetTarget(t->parent);
        });
}

void Trampoline::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject()->layer() != GameLayers::Body) return;
    // The sequence exists only once the first turn is complete, so killing it alone does not cover
    // an early landing.
    seq.Kill();
    // A landing during the first turn stops that turn too, so the sway never resumes.
    if (parent) {
        Tweens::Kill(parent);
        Tweens::LocalRotate(parent, engine::Quaternion::identity(), 0.05f).SetEase(Ease::Linear);
    }
    if (Player* user = Player::user)
        if (user->anim) user->anim->SetTrigger("_endJumpTrampoline");
    // The dent goes from its present value to 100 in 0.1 seconds; isBlended has to be up for
    // Update to write it to the mesh.
    blendIndex = 1;
    isBlended = true;
    engine::Ref<Trampoline> self(this);
    Tweens::Float([self] { return self ? self->blendShape : 0.0f; },
                  [self](float v) {
                      if (Trampoline* t = self.get()) t->blendShape = v;
                  },
                  100.0f, 0.1f)
        .SetEase(Ease::Linear)
        .SetTarget(this)
        .OnComplete([self] {
            Trampoline* t = self.get();
            if (!t) return;
            // Tweens step after Update: write the full dent before letting go.
            t->Update();
            t->isBlended = false;
        });
}

void Trampoline::Blend() {
    // The flag goes up before the wait, so Update writes the mesh during the 0.05 seconds and the
    // whole tween after it. Without settings the tween has zero length.
    isBlended = true;
    engine::Ref<Trampoline> self(this);
    engine::DelayedCalls::Add(
        0.05f,
        [self] {
            Trampoline* t = self.get();
            if (!t) return;
            const HC::Core::Settings* s = HC::Core::Settings::GetSettings();
            Tweens::Float([self] { return self ? self->blendShape2 : 0.0f; },
                          [self](float v) {
                              if (Trampoline* tr = self.get()) tr->blendShape2 = v;
                          },
                          100.0f, s ? s->blendTrampolineTime : 0.0f)
                .SetEase(Ease::Linear)
                .SetTarget(t)
                .OnComplete([self] {
                    if (Trampoline* tr = self.get()) tr->isBlended = false;
                });
        },
        true, lifeToken());
}

void Trampoline::OnDestroy() {
    // The sequence has the swaying part as its target, so killing by this object would miss it;
    // the second call ends the dent tweens.
    seq.Kill();
    Tweens::Kill(static_cast<const engine::Object*>(this));
}
