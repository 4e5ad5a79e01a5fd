/*
 * Turns level data into a tree of objects under the given root: a Stage, a track of sections that
 * each carry a spline, a runner and the finishes. The splines are chained through next in section
 * order, and the first and last of them place the runner and the finishes, so the track has to be
 * built before either. A template missing from the resources leaves its part out, and the rest of
 * the level is still built.
 */
#include "game/track/level_builder.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/renderer.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_mesh.h"
#include "game/gameplay/finish.h"
#include "game/gameplay/unit.h"
#include "game/track/curve_object_spawner.h"
#include "game/track/curve_track_manager.h"

using engine::GameObject;
using engine::Vector3;

namespace {
using FinishType = HC::Core::Stage::FinishType;

// The section's template, when content offers one ("Section Default", ...),
// dresses the spline: meshes, materials, rails.
engine::Spline* BuildSection(const SectionData& section, const std::vector<Vector3>& points,
                             int index, engine::Transform* track) {
    std::string name =
        std::string("Section ") + std::to_string(index) + " " + CurveTypeName(section.type);
    GameObject* holder = GameObject::Create(name, track);
    GameObject* splineObject = GameObject::Create("Spline", &holder->transform());
    // The spline object stands on the section's first point and the control points are stored
    // relative to it: points (10, 0, 5) and (10, 0, 15) become (0, 0, 0) and (0, 0, 10). The
    // section therefore needs at least one point.
    splineObject->transform().SetPosition(points.front());
    auto* spline = splineObject->AddComponent<engine::Spline>();
    for (const Vector3& p : points)
        spline->AddControlPoint(p - points.front());

    std::string dressing = std::string("Section ") + CurveTypeName(section.type);
    // Without such a template the section still gets its spline, so the track stays continuous but
    // undressed.
    if (engine::Resources::HasTemplate(dressing)) {
        GameObject* look = engine::Resources::Instantiate(dressing, &holder->transform());
        // The dressing builds its meshes from the spline next to it.
        for (auto* mesh : look->GetComponentsInChildren<engine::SplineMesh>(true))
            mesh->spline = spline;
    }
    if (!section.objects.empty()) {
        GameObject* objects = GameObject::Create("Objects", &holder->transform());
        auto* spawner = objects->AddComponent<CurveObjectSpawner>();
        spawner->curve = spline;
        for (const PlacementData& p : section.objects) {
            CurveObjectSpawner::SpawnObject record;
            record.name = p.name;
            record.distance = p.distance;
            record.offset = p.offset;
            record.disabled = p.disabled;
            record.useChildObjects = p.useChildObjects;
            record.childDistance = p.childDistance;
            for (const std::string& t : p.templates) {
                if (engine::Resources::HasTemplate(t))
                    record.templates.push_back(t);
                else
                    engine::Log::Warning("Level: template '" + t + "' of '" + p.name +
                                         "' does not exist; skipped");
            }
            // A record that listed templates is dropped when none of them exists, and kept with
            // the remaining ones when some do. A record that listed none in the data is kept as
            // well.
            if (!record.templates.empty() || p.templates.empty())
                spawner->spawnObjects.push_back(record);
        }
    }
    return spline;
}

void BuildRunner(const LevelData& level, engine::Spline* firstSpline, GameObject& root,
                 HC::Core::Stage& stage) {
    // An empty name means a level without a runner and is passed over silently, whereas a name
    // that cannot be found is logged.
    if (level.runnerTemplate.empty()) return;
    if (!engine::Resources::HasTemplate(level.runnerTemplate)) {
        engine::Log::Warning("Level: runner template '" + level.runnerTemplate +
                             "' does not exist; the level has no runner");
        return;
    }
    GameObject* runner = engine::Resources::Instantiate(level.runnerTemplate, &root.transform());
    // Without any section there is no spline to measure along, and the runner stays where it was
    // instantiated.
    if (firstSpline)
        runner->transform().SetPosition(firstSpline->GetPointAtDistanceWorld(level.runnerDistance));
    stage.player = runner->GetComponentInChildren<Unit>(true);
}

void BuildFinishes(GameObject& root, HC::Core::Stage& stage, engine::Spline* lastSpline,
                   const engine::DataNode& finishValues) {
    // The parent is moved to the end of the last spline, so a finish at local zero stands exactly
    // where the track stops.
    GameObject* finishes = GameObject::Create("Finishes", &root.transform());
    if (lastSpline)
        finishes->transform().SetPosition(
            lastSpline->GetPointAtDistanceWorld(lastSpline->length()));
    for (int i = 0; i < 4; ++i) {
        const char* name = LevelBuilder::FinishTemplateName(static_cast<FinishType>(i));
        GameObject* finish = engine::Resources::HasTemplate(name)
                                 ? engine::Resources::Instantiate(name, &finishes->transform())
                                 : nullptr;
        if (finish) finish->transform().SetLocalPosition(Vector3::zero());
        // A missing template is stored as null and not skipped, because the list is indexed by the
        // value of FinishType, as in the check below.
        stage.finishObjects.push_back(finish);
    }
    if (!stage.finishObjects[static_cast<int>(stage.finishType)])
        engine::Log::Warning(std::string("Level: finish template '") +
                             LevelBuilder::FinishTemplateName(stage.finishType) +
                             "' does not exist");
    // Called once the four slots are filled and finishType is set, and before stage.finish is read
    // for the level's values.
    stage.SelectFinishType();
    // The level's own numbers for its finish (docs/levels.md).
    if (stage.finish) stage.finish->ApplyValues(finishValues);
}
}  // namespace

const char* LevelBuilder::FinishTemplateName(FinishType type) {
    switch (type) {
        case FinishType::Weight:
            return "Finish Weight";
        case FinishType::Punch:
            return "Finish Punch";
        case FinishType::Bowling:
            return "Finish Bowling";
        case FinishType::Trampoline:
            return "Finish Trampoline";
    }
    // Reached only by a value outside the enum, which falls back to the weight finish.
    return "Finish Weight";
}

void LevelBuilder::Build(const LevelData& level, GameObject& root) {
    auto* stage = root.AddComponent<HC::Core::Stage>();
    // Set ahead of BuildFinishes, which reads it to check for the chosen template.
    stage->finishType = level.finishType;

    GameObject* track = GameObject::Create("Track", &root.transform());
    // Runs parallel to level.sections: points[i] holds the points of section i.
    auto points = level.SectionPoints();
    std::vector<CurveData> sections;
    engine::Spline* previous = nullptr;
    for (size_t i = 0; i < level.sections.size(); ++i) {
        engine::Spline* spline =
            BuildSection(level.sections[i], points[i], static_cast<int>(i), &track->transform());
        // Links the section before to this one; the last spline gets no successor here.
        if (previous) previous->next = spline;
        previous = spline;
        sections.push_back({spline, level.sections[i].type, 0.0f, 0.0f});
    }
    auto* manager = track->AddComponent<CurveTrackManager>();
    manager->curveData = std::move(sections);

    // The section list was moved into the manager above, so the first spline has to be read from
    // there. A level without sections passes null here and to BuildFinishes, and both then skip
    // the positioning.
    BuildRunner(level,
                manager->curveData.empty() ? nullptr : manager->curveData.front().curveSpline, root,
                *stage);
    BuildFinishes(root, *stage, previous, level.finishValues);
}
