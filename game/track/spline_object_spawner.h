#pragma once
// Places template objects at fixed places along one percent-sampled spline.
// A record's distance counts sample steps of the spline, not world units, so
// places follow the spline's sampling. Generation runs once on creation;
// Preview() regenerates at design time, keeping the objects of records marked
// usePreview (moved back to their places) and drawing all others anew.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class SampledSpline;
}

class SplineObjectSpawner : public engine::Cloneable<SplineObjectSpawner> {
  public:
    struct SpawnObject {
        std::string name;
        // In sample steps of the spline: 1 is one step, not one metre.
        float distance = 0.0f;
        // Added in world axes; not turned with the spline.
        engine::Vector3 offset;
        bool disabled = false;
        bool usePreview = false;
        engine::Ref<engine::GameObject> previewObject;
        // Template names; one is drawn per generation. An empty or unknown
        // name is a missing template.
        std::vector<std::string> templates;
    };

    engine::Ref<engine::SampledSpline> spline;
    std::vector<SpawnObject> spawnObjects;
    // Empty until the first generation; then the objects of the last one.
    std::optional<std::vector<engine::Ref<engine::GameObject>>> initializedSpawnObjects;

    void Awake() override { StartGenerateSpawnObjects(); }

    void StartGenerateSpawnObjects();
    // Design-time command: regenerate.
    void Preview() { StartGenerateSpawnObjects(); }
    // Destroys the objects of the records that are not usePreview.
    void Clear();
    // True when the spline is missing (the inspector shows a hint).
    bool OnSpline() const;
    engine::Vector3 GetObjectPositionOnSpline(float distance, engine::Vector3 offset) const;
    engine::Quaternion GetObjectRotationOnSpline(float distance, engine::Vector3 offset) const;
    // A new child of the spawner, placed at the distance and offset; null
    // when the template cannot be built.
    engine::GameObject* GetSpawnObject(const std::string& templateName, float distance,
                                       engine::Vector3 offset);
    // Moves an object to the record's place; hidden when the record is disabled.
    void UpdatePreviewPosition(engine::GameObject* previewObject, const SpawnObject& spawnObject);

    void RemapReferences(const engine::CloneMap& map) override;

  private:
    void Generate();
};
