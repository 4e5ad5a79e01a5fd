#pragma once
// The reward games that --screen can open at start. Each returns false
// while the game is not ready to show it yet (it is asked again next frame).

namespace RewardScreens {

// The wheel opened from the start screen, turning after its free spin.
bool Wheel();
bool Chests();
bool Lottery();
bool Roulette();
bool Gift();
bool ExposedGift();
bool Tools();
bool Offline();

}  // namespace RewardScreens
