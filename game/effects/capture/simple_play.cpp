/*
 * Start schedules a single delayed call, and Play then handles animation, sound and effect
 * independently, so a missing one does not stop the others.
 */
#include "game/effects/capture/simple_play.h"

#include "engine/anim/animator.h"
#include "engine/audio/source.h"
#include "engine/core/runtime.h"
#include "engine/tween/tweens.h"
#include "game/core/audio_handler.h"

// Nothing here runs every frame, so the frame need not visit them.
[[maybe_unused]] static const bool kQuietSimplePlay =
    engine::Runtime::DeclareQuiet(typeid(SimplePlay));
[[maybe_unused]] static const bool kQuietSortingLayerExposed =
    engine::Runtime::DeclareQuiet(typeid(SortingLayerExposed));

void SimplePlay::Start() {
    // The object may be destroyed during the 0.3 s wait, so the callback holds a Ref and checks it
    // instead of using a raw this.
    engine::Ref<SimplePlay> self(this);
    engine::Tweens::DelayedCall(
        0.3f,
        [self] {
            if (SimplePlay* s = self.get()) s->Play();
        },
        false)
        .SetTarget(this);
}

void SimplePlay::Play() {
    if (clip)
        if (auto* animator = GetComponentInChildren<engine::Animator>()) {
            // Wraps the clip in a controller with one layer and one state. A repeated Play builds
            // a new controller and replaces the old one.
            graph = std::make_shared<engine::AnimatorController>();
            graph->name = clip->name;
            graph->AddLayer("Base").AddState(clip->name, clip);
            animator->SetController(graph);
        }
    if (sound && HC::Core::AudioHandler::soundsOn)
        if (auto* source = GetComponent<engine::AudioSource>()) source->PlayOneShot(sound);
    if (effect) effect->SetActive(true);
}
