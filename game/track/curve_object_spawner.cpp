/*
 * Turns a list of records into objects standing along a spline. Generation draws a template for
 * each record, creates it under this component's object and places it by distance and offset; a
 * record marked as a preview keeps its object and is only moved on later runs. Each record's
 * previewObject links one generation to the next, since Clear uses it to find what to destroy.
 * Both generating and clearing do nothing but warn when no curve is set.
 */
#include "game/track/curve_object_spawner.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/spline/spline.h"

using engine::Quaternion;
using engine::Vector3;

void CurveObjectSpawner::StartGenerateSpawnObjects() {
    if (!curve) {
        engine::Log::Warning("Curve is not set !");
        return;
    }
    // Skipped on the first run, when the records have made nothing yet.
    if (generated_) Clear();
    generated_ = true;
    for (SpawnObject& record : spawnObjects) {
        if (record.templates.empty()) {
            engine::Log::Warning("'" + record.name + "' not set prefab !");
            continue;
        }
        // One template of the record, drawn for every record that has any.
        const std::string& name =
            record.templates[engine::Random::Range(0, static_cast<int>(record.templates.size()))];
        // An unknown template is passed over without a warning. A disabled record is passed over
        // too, unless it is a preview.
        if (!engine::Resources::HasTemplate(name) || (record.disabled && !record.usePreview))
            continue;
        // An existing preview is moved, not remade, so it keeps the template it was first made
        // from whatever was drawn this time.
        if (record.previewObject && record.usePreview) {
            UpdatePreviewPosition(record.previewObject.get(), record);
            continue;
        }
        engine::GameObject* made = GetSpawnObject(name, record.distance, record.offset, record);
        record.previewObject = made;
        if (made) initializedSpawnObjects.push_back(made);
    }
}

void CurveObjectSpawner::UpdatePreviewPosition(engine::GameObject* previewObject,
                                               const SpawnObject& record) {
    previewObject->SetName("(preview) " + record.name);
    previewObject->transform().SetPosition(
        GetObjectPositionOnCurve(record.distance, record.offset));
    // With previewRotate set, the object keeps the rotation it already has.
    if (!record.previewRotate)
        previewObject->transform().SetRotation(
            GetObjectRotationOnCurve(record.distance, record.offset));
    previewObject->SetActive(!record.disabled);
}

void CurveObjectSpawner::Clear() {
    if (!curve) {
        engine::Log::Warning("curve is not set !");
        return;
    }
    for (SpawnObject& record : spawnObjects)
        if (!record.usePreview && record.previewObject) engine::Destroy(record.previewObject.get());
    // The list holds plain pointers, so it must not outlive the objects destroyed above. Previews
    // stay alive but leave the list as well.
    initializedSpawnObjects.clear();
}

engine::GameObject* CurveObjectSpawner::GetSpawnObject(const std::string& templateName,
                                                       float distance, Vector3 offset,
                                                       const SpawnObject& spawnObject) {
    engine::GameObject* made = engine::Resources::Instantiate(templateName, transform());
    if (!made) return nullptr;
    SetObjectPosition(made, distance, offset);
    // Runs after the parent is placed, because moving the parent later would carry the children
    // along. With distance 10 and childDistance 0.5, three children stand at 10, 10.5 and 11.
    if (spawnObject.useChildObjects) {
        float along = spawnObject.distance;
        auto children = made->transform().children();
        for (engine::Transform* child : children) {
            SetObjectPosition(child->gameObject(), along, spawnObject.offset);
            along += spawnObject.childDistance;
        }
    }
    return made;
}

void CurveObjectSpawner::SetObjectPosition(engine::GameObject* object, float distance,
                                           Vector3 offset) {
    object->transform().SetPosition(GetObjectPositionOnCurve(distance, offset));
    object->transform().SetRotation(GetObjectRotationOnCurve(distance, offset));
}

// The offset is added along the world axes and does not turn with the curve.
Vector3 CurveObjectSpawner::GetObjectPositionOnCurve(float distance, Vector3 offset) const {
    if (!curve) return offset;
    return curve->GetPointAtDistance(distance) + offset + curve->transform()->position();
}

// Rotation depends on the distance alone. The spline is asked by parameter, so the distance is
// converted first.
Quaternion CurveObjectSpawner::GetObjectRotationOnCurve(float distance, Vector3) const {
    if (!curve) return Quaternion::identity();
    return curve->GetRotation(curve->DistanceToParameter(distance));
}
