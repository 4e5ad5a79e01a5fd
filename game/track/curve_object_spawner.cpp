#include "game/track/curve_object_spawner.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/spline/spline.h"

using engine::Quaternion;
using engine::Vector3;

void CurveObjectSpawner::StartGenerateSpawnObjects() {
    if (!curve) {
        engine::Log::Warning("Curve is not set !");
        return;
    }
    for (const SpawnObject& record : spawnObjects) {
        if (record.templates.empty()) {
            engine::Log::Warning("'" + record.name + "' not set prefab !");
            continue;
        }
        if (record.disabled) continue;
        for (const std::string& name : record.templates)
            if (engine::GameObject* made =
                    GetSpawnObject(name, record.distance, record.offset, record))
                initializedSpawnObjects.push_back(made);
    }
}

void CurveObjectSpawner::Clear() {
    if (!curve) {
        engine::Log::Warning("curve is not set !");
        return;
    }
    for (engine::GameObject* go : initializedSpawnObjects)
        engine::Destroy(go);
    initializedSpawnObjects.clear();
}

engine::GameObject* CurveObjectSpawner::GetSpawnObject(const std::string& templateName,
                                                       float distance, Vector3 offset,
                                                       const SpawnObject& spawnObject) {
    engine::GameObject* made = engine::Resources::Instantiate(templateName, transform());
    if (!made) return nullptr;
    SetObjectPosition(made, distance, offset);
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

Vector3 CurveObjectSpawner::GetObjectPositionOnCurve(float distance, Vector3 offset) const {
    if (!curve) return offset;
    return curve->GetPointAtDistance(distance) + offset + curve->transform()->position();
}

Quaternion CurveObjectSpawner::GetObjectRotationOnCurve(float distance, Vector3) const {
    if (!curve) return Quaternion::identity();
    return curve->GetRotation(curve->DistanceToParameter(distance));
}
