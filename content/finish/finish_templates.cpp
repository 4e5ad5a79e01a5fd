// The finish set-ups. Each lies along its own +Z from the end of the track
// (its origin) and has the same bones: the Finish on the root, a floor, the
// board the runner walks onto (jumpBoard, pivoted at its near edge so its
// far end dips as the runner steps on) and the target the runner walks to.
//
//   Finish Weight       the scale platform, a tower whose marker rises to
//                       the runner's weight, and the kilogram display
//   Finish Punch        a mat and the boxer figure the runner punches away
//   Finish Bowling      a lane, five targets by body type, ten pins
//   Finish Trampoline   a springboard, the trampoline with the figure on
//                       it, and five landing zones paying x1 .. x10

#include "content/finish/finish_templates.h"

#include <string>

#include "content/finish/finish_figures.h"
#include "content/finish/finish_wiring.h"
#include "content/tools/tool_looks.h"
#include "content/track/track_look.h"
#include "content/track/track_templates.h"
#include "engine/core/layers.h"
#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/gameplay/enemy.h"
#include "game/gameplay/enemyes_line.h"
#include "game/gameplay/finish.h"
#include "game/gameplay/game_layers.h"
#include "game/gameplay/trampoline.h"
#include "game/meta/tools/tool_gear.h"

using engine::GameObject;
using engine::Vector3;
using namespace Content::Look;

namespace Content {

namespace {
using FinishType = Finish::FinishType;

constexpr float kWidth = 9.0f;

// A solid box on the floor layer, so figures and pins land on it.
void FloorSlab(GameObject& root, float length, uint32_t colour) {
    GameObject* floor =
        Part(root, "Floor", Cube(), Lit(colour, 0.2f), Vector3(0, -0.21f, length * 0.5f - 1.0f),
             Vector3(kWidth, 0.4f, length));
    floor->SetLayer(GameLayers::Floor);
    floor->AddComponent<engine::BoxCollider>();
    for (float side : {-1.0f, 1.0f})
        Part(root, "Border", Cube(), Lit(Palette::Border, 0.3f),
             Vector3(side * (kWidth * 0.5f + 0.2f), 0.1f, length * 0.5f - 1.0f),
             Vector3(0.4f, 0.6f, length));
}

// The board pivots at its near edge; the plank lies along +Z from there.
engine::Transform* Board(GameObject& root, Vector3 pivot, Vector3 plank, uint32_t colour) {
    GameObject* board = Child(root, "Jump Board", pivot);
    Part(*board, "Plank", RoundedCube(), Lit(colour, 0.4f),
         Vector3(0, plank.y * 0.5f, plank.z * 0.5f), plank);
    return &board->transform();
}

Finish* BaseFinish(GameObject& root, FinishType type, float length, uint32_t floorColour) {
    auto* finish = root.AddComponent<Finish>();
    finish->finishType = type;
    finish->finalMoveSpeed = 1.5f;
    finish->CameraAnimatedTime = 1.0f;
    FloorSlab(root, length, floorColour);
    return finish;
}

engine::Transform* Target(GameObject& root, const char* name, Vector3 position) {
    return &Child(root, name, position)->transform();
}

// ---------------------------------------------------------------- weight

// The display's face: a world canvas on the front of the box, a hundred
// canvas units to the world unit, lit while the finish weighs.
void ScaleDisplayText(GameObject& tower, Finish& finish, Vector3 face) {
    GameObject* canvasObject = Child(tower, "Scale Display", face);
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::Canvas::RenderMode::WorldSpace);
    canvas->dynamicPixelsPerUnit = 1.2f;
    canvas->rectTransform()->SetSizeDelta({170, 80});
    canvasObject->transform().SetLocalScale(Vector3::one() * 0.01f);
    GameObject* labelObject = GameObject::Create("Weight", &canvasObject->transform());
    auto* label = labelObject->AddComponent<engine::RectTransform>();
    label->SetAnchors({0, 0}, {1, 1});
    label->SetSizeDelta({0, 0});
    auto* text = labelObject->AddComponent<engine::Text>();
    text->SetText(Finish::WeightText(0));
    text->SetFontSize(46);
    text->SetBold(true);
    text->SetColor(engine::Color(0.55f, 1.0f, 0.6f, 1));
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    text->SetEnabled(false);
    finish.textBodyWeight = text;
    auto* display = canvasObject->AddComponent<ScaleDisplay>();
    display->finish = &finish;
    display->text = text;
}

void WeightTemplate(GameObject& root) {
    Finish* f = BaseFinish(root, FinishType::Weight, 12.0f, Palette::Road);
    f->CameraPosAnimated = Vector3(-2.0f, 7.5f, -9.5f);
    f->CameraRotAnimated = Vector3(22.0f, 12.0f, 0.0f);
    f->weightTime = 2.0f;
    f->weightVerySkinny = 0.6f;
    f->weightSkinny = 1.5f;
    f->weightNormal = 2.5f;
    f->weightFat = 3.8f;
    f->weightVeryFat = 5.2f;
    // The scale: a base and its springy platform.
    Part(root, "Scale Base", RoundedCube(), Lit(Palette::Iron, 0.5f), Vector3(0, 0.08f, 4.2f),
         Vector3(2.8f, 0.16f, 2.8f));
    f->jumpBoard = Board(root, Vector3(0, 0.12f, 3.0f), Vector3(2.5f, 0.2f, 2.4f), 0xE0E6EF);
    f->moveToTarget = Target(root, "Target", Vector3(0, 0.32f, 4.2f));
    // The tower beside it: the marker climbs the post to the runner's weight.
    GameObject* tower = Child(root, "Tower", Vector3(2.2f, 0, 4.2f));
    Part(*tower, "Post", Cube(), Lit(Palette::Frame, 0.4f), Vector3(0, 3.25f, 0.1f),
         Vector3(0.35f, 6.5f, 0.2f));
    for (int i = 1; i <= 6; ++i)
        Part(*tower, "Tick", Cube(), Unlit(0xFFFFFF), Vector3(0, i * 1.0f, -0.02f),
             Vector3(0.5f, 0.05f, 0.05f));
    GameObject* marker = Child(*tower, "Marker", Vector3(0, 0, -0.12f));
    Part(*marker, "Block", RoundedCube(), Lit(Palette::Gold, 0.8f), Vector3::zero(),
         Vector3(0.8f, 0.3f, 0.25f));
    f->scaleCube = marker;
    Part(*tower, "Display", RoundedCube(), Lit(0x1E1B2E, 0.3f), Vector3(0, 7.0f, 0),
         Vector3(1.8f, 0.9f, 0.3f));
    ScaleDisplayText(*tower, *f, Vector3(0, 7.0f, -0.17f));
    Tools::WearSkins(root, Tools::kScale,
                     {{"Plank", ToolTint::Primary},
                      {"Scale Base", ToolTint::Secondary},
                      {"Post", ToolTint::Accent}},
                     Vector3(2.2f, 7.75f, 4.2f), 1.5f);
}

// ---------------------------------------------------------------- punch

void PunchTemplate(GameObject& root) {
    Finish* f = BaseFinish(root, FinishType::Punch, 40.0f, Palette::Road);
    f->CameraPosAnimated = Vector3(4.0f, 7.5f, -8.5f);
    f->CameraRotAnimated = Vector3(24.0f, -22.0f, 0.0f);
    // The heavier the runner, the harder the punch; the divisors of the
    // bounce leave a heavy runner's figure flying on.
    f->punchVerySkinny = 24.0f;
    f->punchSkinny = 30.0f;
    f->punchVeryNormal = 36.0f;
    f->punchFat = 44.0f;
    f->punchVeryFat = 54.0f;
    f->jumpBoard = Board(root, Vector3(0, 0.0f, 2.0f), Vector3(2.6f, 0.12f, 3.0f), 0x35C2F0);
    f->moveToTarget = Target(root, "Target", Vector3(0, 0.12f, 4.3f));
    // The figure waits on a low stand, so only its landing touches the floor.
    GameObject* stand = Part(root, "Stand", Cylinder(), Lit(Palette::Iron, 0.5f),
                             Vector3(0, 0.1f, 5.6f), Vector3(1.1f, 0.1f, 1.1f));
    stand->AddComponent<engine::BoxCollider>();
    GameObject* boxer = Child(root, "Boxer", Vector3(0, 0.2f, 5.6f));
    boxer->transform().SetLocalEulerAngles(Vector3(0, 180.0f, 0));
    f->enemy = Figures::BuildEnemy(*boxer, Figures::Kind::Boxer, 6.0f);
    // Distance marks along the landing strip.
    for (int i = 1; i <= 5; ++i)
        Part(root, "Mark", Cube(), Unlit(i % 2 ? 0xFFFFFF : 0xFFC21A),
             Vector3(0, 0.01f, 6.0f + i * 6.0f), Vector3(kWidth - 1.0f, 0.02f, 0.3f));
    Tools::BuildBoxingRing(root, Vector3(0, 0, 4.0f), 2.0f);
    Tools::WearSkins(root, Tools::kBoxingRing,
                     {{"Plank", ToolTint::Primary}, {"Stand", ToolTint::Secondary}},
                     Vector3(-2.0f, 1.45f, 2.0f), 0.8f);
}

// ---------------------------------------------------------------- bowling

void BowlingTemplate(GameObject& root) {
    Finish* f = BaseFinish(root, FinishType::Bowling, 20.0f, 0x7FC8F8);
    f->CameraPosAnimated = Vector3(0.0f, 7.5f, -9.0f);
    f->CameraRotAnimated = Vector3(19.0f, 0.0f, 0.0f);
    Part(root, "Lane", Cube(), Lit(0xE9A65B, 0.7f), Vector3(0, 0.01f, 9.0f),
         Vector3(3.6f, 0.02f, 18.0f));
    f->jumpBoard = Board(root, Vector3(0, 0.0f, 1.0f), Vector3(3.0f, 0.1f, 3.0f), 0xFF9F1C);
    f->moveToTarget = Target(root, "Target", Vector3(0, 0.1f, 3.5f));
    // Light runners stop short of the pins; from Normal on they bowl into them.
    const float reach[5] = {6.0f, 9.0f, 13.0f, 14.6f, 16.0f};
    for (int i = 0; i < 5; ++i)
        f->moveToTypeTarget.push_back(
            Child(root, "Type Target " + std::to_string(i), Vector3(0, 0.1f, reach[i])));

    GameObject* lineObject = Child(root, "Pins", Vector3(0, 0, 14.9f));
    lineObject->SetLayer(GameLayers::Wall);
    auto* line = lineObject->AddComponent<EnemyesLine>();
    line->myCollider = TriggerBox(*lineObject, Vector3(0, 1.0f, 0), Vector3(3.4f, 2.0f, 3.6f));
    lineObject->AddComponent<PinsKnock>()->line = line;
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i <= row; ++i) {
            GameObject* pin = Child(*lineObject, "Pin",
                                    Vector3((i - row * 0.5f) * 0.62f, 0.0f, -0.9f + row * 0.6f));
            pin->SetLayer(engine::Layers::Default);
            line->enemies.push_back(Figures::BuildEnemy(*pin, Figures::Kind::Bowler, 8.0f));
        }
    Tools::BuildBallRack(root, Vector3(-2.7f, 0, 3.0f));
    Tools::WearSkins(root, Tools::kBowlingBall, {{"Plank", ToolTint::Accent}},
                     Vector3(-2.7f, 1.6f, 3.0f), 0.9f);
}

// ---------------------------------------------------------------- trampoline

void TrampolineTemplate(GameObject& root) {
    Finish* f = BaseFinish(root, FinishType::Trampoline, 30.0f, Palette::Road);
    f->CameraPosAnimated = Vector3(4.5f, 7.5f, -8.5f);
    f->CameraRotAnimated = Vector3(24.0f, -24.0f, 0.0f);
    Part(root, "Board Stand", RoundedCube(), Lit(Palette::Iron, 0.5f), Vector3(0, 0.3f, 0.8f),
         Vector3(1.8f, 0.6f, 1.6f));
    f->jumpBoard = Board(root, Vector3(0, 0.6f, 0.4f), Vector3(1.6f, 0.18f, 4.6f), 0x35C2F0);
    f->moveToTarget = Target(root, "Target", Vector3(0, 0.78f, 4.4f));

    GameObject* trampoline = engine::Resources::HasTemplate("Trampoline")
                                 ? engine::Resources::Instantiate("Trampoline", &root.transform())
                                 : nullptr;
    if (trampoline) {
        trampoline->transform().SetLocalPosition(Vector3(0, 0, 9.0f));
        f->trampolineScript = trampoline->GetComponent<::Trampoline>();
    }
    f->trampolineJumpPosition = Target(root, "Jump Point", Vector3(0, 1.1f, 8.4f));
    GameObject* jumper = Child(root, "Jumper", Vector3(0, 1.1f, 9.9f));
    f->enemy = Figures::BuildEnemy(*jumper, Figures::Kind::Jumper, 5.0f);
    Tools::WearSkins(root, Tools::kTrampoline,
                     {{"sheet", ToolTint::Primary},
                      {"Plank", ToolTint::Primary},
                      {"frame", ToolTint::Secondary},
                      {"leg", ToolTint::Accent}},
                     Vector3(1.7f, 1.5f, 7.6f), 0.7f);

    GameObject* floors = engine::Resources::HasTemplate("Bounce Floors")
                             ? engine::Resources::Instantiate("Bounce Floors", &root.transform())
                             : nullptr;
    if (!floors) return;
    floors->transform().SetLocalPosition(Vector3(0, 0, 12.5f));
    for (int i = 1; i <= 5; ++i)
        if (engine::Transform* zone = floors->transform().Find("Zone " + std::to_string(i)))
            f->jumpPosition.push_back(zone->Find("Landing") ? zone->Find("Landing") : zone);
}

void TrainerTemplate(GameObject& root) {
    Figures::BuildTrainer(root);
}
}  // namespace

void RegisterFinishTemplates() {
    if (engine::Resources::HasTemplate("Finish Weight")) return;
    // The trampoline set-up uses the track's board and landing zones.
    RegisterTrackTemplates();
    engine::Resources::RegisterTemplate("Finish Weight", WeightTemplate);
    engine::Resources::RegisterTemplate("Finish Punch", PunchTemplate);
    engine::Resources::RegisterTemplate("Finish Bowling", BowlingTemplate);
    engine::Resources::RegisterTemplate("Finish Trampoline", TrampolineTemplate);
    engine::Resources::RegisterTemplate(kFitnessManTemplate, TrainerTemplate);
}

}  // namespace Content
