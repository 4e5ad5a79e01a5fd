#pragma once
// The four finish set-ups a level ends in ("Finish Weight", "Finish Punch",
// "Finish Bowling", "Finish Trampoline"), the trainer ("Fitness Man"), and
// the run scale bar the trampoline finish waits for.

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class UIRuningScaleBar;

namespace Content {

inline constexpr const char* kFitnessManTemplate = "Fitness Man";

// Registers the finish set-ups and the trainer; safe to call again.
void RegisterFinishTemplates();

// Builds the timing dial and the tap hint under the game screen's touch-bar
// group (a rectangle of about 640 x 200).
UIRuningScaleBar* BuildRunScaleBar(engine::Transform* touchBar);

}  // namespace Content
