/*
 * Prepares an instantiated level and colours its track. Start initialises the player, restores the
 * preset number, collects the track's renderers into platforms and rails, and schedules the
 * colouring as a delayed call. FindStageObjects has to come before ChangeColorPreset, which paints
 * just what those two lists hold. SelectFinishType switches on one finish set-up and keeps its
 * component, and Finish raises onFinish.
 */
#include "game/core/stage.h"

#include <climits>

#include "engine/prefs/player_prefs.h"
#include "engine/spline/spline.h"
#include "engine/tween/tweens.h"
#include "game/core/settings.h"
#include "game/gameplay/finish.h"
#include "game/gameplay/unit.h"
#include "game/track/curve_track_manager.h"

namespace HC::Core {

namespace {
engine::Renderer* FirstRendererUnder(engine::Transform* t) {
    return t ? t->gameObject()->GetComponentInChildren<engine::Renderer>(true) : nullptr;
}
}  // namespace

void Stage::Start() {
    if (player) player->Initialize(true);
    presetNum = engine::PlayerPrefs::GetInt("Creative_preset", 0, 0, INT_MAX);
    FindStageObjects();
    // The callback goes through a Ref and tests it, because the stage may be destroyed before the
    // delay ends.
    engine::Ref<Stage> self(this);
    engine::Tweens::DelayedCall(
        0.4f,
        [self] {
            if (Stage* stage = self.get()) stage->ChangeColorPreset();
        },
        true)
        .SetTarget(this);
}

void Stage::OnDestroy() {
    // A newer stage may have taken the pointer in its Awake, so it is cleared only while it still
    // names this one.
    if (actualStage == this) actualStage = nullptr;
}

// Appends without clearing, so it is meant to run once per stage. Hole entries add no renderer and
// keep their own colours.
void Stage::FindStageObjects() {
    CurveTrackManager* track = CurveTrackManager::instance;
    if (!track) return;
    for (const CurveData& entry : track->curveData) {
        if (!entry.curveSpline) continue;
        engine::Transform* spline = entry.curveSpline->transform();
        switch (entry.curveType) {
            case CurveType::DoubleRails: {
                engine::Transform* parent = spline->parent();
                if (!parent) break;
                if (auto* r = FirstRendererUnder(parent->Find("mesh"))) rails.push_back(r);
                if (auto* r = FirstRendererUnder(parent->Find("mesh 2"))) rails.push_back(r);
                break;
            }
            case CurveType::Rails:
                if (auto* r = FirstRendererUnder(spline)) rails.push_back(r);
                break;
            case CurveType::Default:
                for (auto* r :
                     spline->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true))
                    platforms.push_back(r);
                break;
            case CurveType::Hole:
                break;
        }
    }
}

void Stage::ChangeColorPreset() {
    Settings* settings = Settings::GetSettings();
    if (!settings || settings->colorPresets.empty()) return;
    // A stored preset that no longer exists falls back to the first one.
    if (presetNum < 0 || presetNum >= static_cast<int>(settings->colorPresets.size()))
        presetNum = 0;
    const ColorPresetSettings& preset = settings->colorPresets[presetNum];
    for (engine::Renderer* platform : platforms) {
        if (platform->materials.empty()) continue;
        if (platform->materials[0]) platform->materials[0]->SetColor(preset.boundsColor);
        if (platform->materials.size() >= 2 && preset.floorMaterial) {
            preset.floorMaterial->SetColor(preset.floorColor);
            // Platforms with two or more materials all share the preset's single floor material.
            platform->materials[1] = preset.floorMaterial;
        }
    }
    for (engine::Renderer* rail : rails)
        if (auto m = rail->material()) m->SetColor(preset.railsColor);
}

void Stage::SelectFinishType() {
    for (engine::GameObject* f : finishObjects)
        if (f) f->SetActive(false);
    int index = static_cast<int>(finishType);
    // With three objects and Trampoline (3), the index is past the end: all set-ups stay off and
    // finish keeps its value.
    if (index < static_cast<int>(finishObjects.size()) && finishObjects[index]) {
        finishObjects[index]->SetActive(true);
        finish = finishObjects[index]->GetComponent<::Finish>();
    }
}

void Stage::Finish() {
    onFinish();
}

}  // namespace HC::Core
