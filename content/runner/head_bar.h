#pragma once
// The bar over the runner's head: a small world-space canvas with the
// body-type name above a fatness slider on a rounded backing, kept facing
// the camera and faded as a whole by its ProgressBar.

namespace engine {
class GameObject;
}
class ProgressBar;

namespace Content {

// Builds the "Head Bar" child of the runner and returns its ProgressBar.
ProgressBar* BuildHeadBar(engine::GameObject& runner);

}  // namespace Content
