/*
 * Draws a template for each record and places the result on the spline. StartGenerateSpawnObjects
 * is the way in: it clears the last generation, or creates the list on the first run, and then
 * calls Generate. A record's previewObject links it to its object between runs, which lets a
 * usePreview record keep that object while others get new ones.
 */
#include "game/track/spline_object_spawner.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/spline/sampled_spline.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr const char* kSplineNotSet = "Spline is not set !";

bool TemplateExists(const std::string& name) {
    return !name.empty() && engine::Resources::HasTemplate(name);
}

}  // namespace

void SplineObjectSpawner::StartGenerateSpawnObjects() {
    if (!spline) {
        engine::Log::Warning(kSplineNotSet);
        return;
    }
    // Generate writes through the optional list without a check, so the list must exist by then.
    // Clear empties it but leaves it set, so emplace is needed only once.
    if (initializedSpawnObjects)
        Clear();
    else
        initializedSpawnObjects.emplace();
    Generate();
}

void SplineObjectSpawner::Generate() {
    for (SpawnObject& record : spawnObjects) {
        if (record.templates.empty()) {
            engine::Log::Warning("'" + record.name + "' not set prefab !");
            continue;
        }
        // Drawn before the checks below, so every record with templates
        // consumes one draw of the global generator.
        const int index = engine::Random::Range(0, static_cast<int>(record.templates.size()));
        const std::string& chosen = record.templates[index];
        if (!TemplateExists(chosen) || (record.disabled && !record.usePreview)) continue;
        // A kept object is moved, not rebuilt, so the template drawn above has no effect on it.
        if (record.previewObject && record.usePreview) {
            UpdatePreviewPosition(record.previewObject.get(), record);
            continue;
        }
        GameObject* made = GetSpawnObject(chosen, record.distance, record.offset);
        if (!made) continue;
        record.previewObject = made;
        initializedSpawnObjects->push_back(made);
    }
}

void SplineObjectSpawner::Clear() {
    if (!spline) {
        engine::Log::Warning(kSplineNotSet);
        return;
    }
    // The objects of usePreview records survive, so that Generate finds them and moves them back
    // to their places.
    for (SpawnObject& record : spawnObjects)
        if (!record.usePreview && record.previewObject) engine::Destroy(record.previewObject.get());
    if (initializedSpawnObjects) initializedSpawnObjects->clear();
}

bool SplineObjectSpawner::OnSpline() const {
    return !spline;
}

Vector3 SplineObjectSpawner::GetObjectPositionOnSpline(float distance, Vector3 offset) const {
    if (!spline) return offset;
    // Turns steps into a fraction of the spline: with a sampleStep of 0.01, a distance of 25
    // evaluates at 0.25. Without a spline the offset alone is the position.
    const double percent = static_cast<double>(distance) * spline->sampleStep();
    return spline->Evaluate(percent).position + offset;
}

// The offset plays no part in the rotation: an object moved sideways still faces as the spline
// does at its distance.
Quaternion SplineObjectSpawner::GetObjectRotationOnSpline(float distance, Vector3) const {
    if (!spline) return Quaternion::identity();
    const double percent = static_cast<double>(distance) * spline->sampleStep();
    return spline->Evaluate(percent).rotation;
}

GameObject* SplineObjectSpawner::GetSpawnObject(const std::string& templateName, float distance,
                                                Vector3 offset) {
    GameObject* made = engine::Resources::Instantiate(templateName, transform());
    if (!made) return nullptr;
    made->transform().SetPositionAndRotation(GetObjectPositionOnSpline(distance, offset),
                                             GetObjectRotationOnSpline(distance, offset));
    return made;
}

// Unlike GetSpawnObject this also sets the active state, so a kept object follows changes to the
// record's disabled flag.
void SplineObjectSpawner::UpdatePreviewPosition(GameObject* previewObject,
                                                const SpawnObject& spawnObject) {
    if (!previewObject) return;
    previewObject->transform().SetPositionAndRotation(
        GetObjectPositionOnSpline(spawnObject.distance, spawnObject.offset),
        GetObjectRotationOnSpline(spawnObject.distance, spawnObject.offset));
    previewObject->SetActive(!spawnObject.disabled);
}

// Covers the spline, each record's object and the list of made objects. A new reference member
// needs its own line here.
void SplineObjectSpawner::RemapReferences(const engine::CloneMap& map) {
    spline = map.Remap(spline.get());
    for (SpawnObject& record : spawnObjects)
        record.previewObject = map.Remap(record.previewObject.get());
    if (initializedSpawnObjects)
        for (auto& made : *initializedSpawnObjects)
            made = map.Remap(made.get());
}
