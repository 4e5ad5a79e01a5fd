#pragma once
// The meta game's screens for --screen: each opens once the start screen is
// up, as a player would meet it.

namespace MetaStartScreens {

bool OpenUpgrades();
// The skin progress after a win, filling one step.
bool OpenSkinProgress();
// The leagues after a win of the current level.
bool OpenLeagues();
// The finish screen of a won level: the payout and the rank bar filling.
bool OpenFinish();

}  // namespace MetaStartScreens
