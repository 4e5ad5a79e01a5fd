#pragma once
// The tool skins the reward games give away: drawn from the tools screen's
// locked skins of open tools, unlocked as new, chosen at once, and reported
// as a "skin_unlock" event with the game that gave them.

#include <string>
#include <vector>

class UITools;
class UISkinInfo;

namespace RewardSkins {

inline constexpr const char* kSkinType = "tool_skin";

UITools* Tools();
// A random locked skin outside `banned`, or null.
UISkinInfo* DrawToolSkin(const std::vector<std::string>* banned = nullptr);
bool ToolSkinLeft(const std::vector<std::string>* banned = nullptr);
// Unlocks and chooses `skin` (a random one when null); the skin given, or null.
UISkinInfo* GiveToolSkin(UISkinInfo* skin, const std::string& unlockType);

}  // namespace RewardSkins
