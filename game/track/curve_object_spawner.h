#pragma once
// Places template objects along one track spline at distances in metres from
// its start. The spline's object stands unrotated and unscaled in the level,
// so places are the spline's local points plus its object's position.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Spline;
}

class CurveObjectSpawner : public engine::Component {
  public:
    struct SpawnObject {
        std::string name;
        float distance = 0.0f;
        engine::Vector3 offset;
        bool disabled = false;
        bool useChildObjects = false;
        float childDistance = 0.5f;
        bool usePreview = false;
        bool previewRotate = false;
        // The object last made for the record; null once it is destroyed.
        engine::Ref<engine::GameObject> previewObject;
        std::vector<std::string> templates;
    };

    engine::Spline* curve = nullptr;
    std::vector<SpawnObject> spawnObjects;
    std::vector<engine::GameObject*> initializedSpawnObjects;

    void Start() override { StartGenerateSpawnObjects(); }

    // Places one template of every record, drawn at random, after clearing
    // what an earlier generation made.
    void StartGenerateSpawnObjects();
    // Destroys what the records that are not previews made.
    void Clear();
    void UpdatePreviewPosition(engine::GameObject* previewObject, const SpawnObject& record);
    engine::GameObject* GetSpawnObject(const std::string& templateName, float distance,
                                       engine::Vector3 offset, const SpawnObject& spawnObject);
    void SetObjectPosition(engine::GameObject* object, float distance, engine::Vector3 offset);
    engine::Vector3 GetObjectPositionOnCurve(float distance, engine::Vector3 offset) const;
    engine::Quaternion GetObjectRotationOnCurve(float distance, engine::Vector3 offset) const;

  private:
    bool generated_ = false;
};
