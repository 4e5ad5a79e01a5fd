#pragma once
// The meta game's screens, built under the canvas by BuildUI: the menus the
// start screen opens (shop, upgrades) below the currency display, and the
// screens after a win above the finish screen.

#include "content/ui/screen_builders.h"

namespace Content::Screens {

// The shop and the upgrades, with their buttons on the start screen.
void BuildMetaMenus(UIManager& ui, UserData* wallet);
// The skin progress and the leagues, the rank bar of the finish screen and
// the level bar of the start screen.
void BuildAfterWinScreens(UIManager& ui);

void BuildShop(UIManager& ui, UserData* wallet);
void BuildUpgrades(UIManager& ui, UserData* wallet);
void BuildStartButtons(UIManager& ui);
void BuildSkinProgress(UIManager& ui);
void BuildLeagues(UIManager& ui);
void BuildRankBar(UIManager& ui);
void BuildLevelBar(UIManager& ui);

// A pill-shaped badge with a label, for counts and level marks.
engine::Text* Badge(engine::Transform* parent, const std::string& name, engine::Vector2 anchor,
                    engine::Vector2 pos, engine::Vector2 size, UIStyle::Color color,
                    const std::string& text, float fontSize);

}  // namespace Content::Screens
