/*
 * Registers all groups of track templates in one call and supplies the list of their names. The
 * two halves are independent: the list is written by hand and can be read before anything is
 * registered. A template added to a group therefore needs its name added here as well.
 */
#include "content/track/track_templates.h"

namespace Content {

void RegisterTrackTemplates() {
    static bool done = false;
    if (done) return;
    // Set before the groups run, so a call made from inside one of them returns at once instead of
    // starting over.
    done = true;
    RegisterFoodTemplates();
    RegisterPickupTemplates();
    RegisterObstacleTemplates();
    RegisterWallTemplates();
    RegisterJumpTemplates();
    RegisterSectionTemplates();
}

const std::vector<std::string>& TrackTemplateNames() {
    // These strings are lookup keys and must match the registered names letter for letter, odd
    // spellings included. The list is built on first use and lives until the program ends, so
    // callers may keep the reference.
    static const std::vector<std::string> names{"Burger",
                                                "Free",
                                                "Chiken",
                                                "Cola",
                                                "Donut",
                                                "Muffin",
                                                "Coin",
                                                "Coin Row",
                                                "Key",
                                                "Money Pack",
                                                "Weight",
                                                "Running Track",
                                                "Jump Ramp",
                                                "Hole",
                                                "Rail",
                                                "Tube",
                                                "Finish Line",
                                                "Wall",
                                                "FX Wall",
                                                "Spring",
                                                "Trampoline",
                                                "Bounce Floors",
                                                "Section Default",
                                                "Section Rails",
                                                "Section Hole",
                                                "Section DoubleRails"};
    return names;
}

}  // namespace Content
