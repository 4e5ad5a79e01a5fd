#pragma once
// The templates of the things on the track and of the section dressings,
// registered with the resources under the names levels use (docs/levels.md).

#include <string>
#include <vector>

namespace Content {

// Registers every track template; safe to call again.
void RegisterTrackTemplates();
// The names RegisterTrackTemplates registers, in a fixed order.
const std::vector<std::string>& TrackTemplateNames();

// One group each; RegisterTrackTemplates calls them all.
void RegisterFoodTemplates();
void RegisterPickupTemplates();
void RegisterObstacleTemplates();
void RegisterWallTemplates();
void RegisterJumpTemplates();
void RegisterSectionTemplates();

}  // namespace Content
