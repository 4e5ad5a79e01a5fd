#pragma once
// The draw of the fortune wheel and the roulette: every prize that is not
// banned enters a list once for each whole step its chance exceeds (a
// chance of 2.5 enters three times, 0 never), the list is shuffled and its
// first entry wins. A prize's odds are its entries over all the entries.

#include <cmath>
#include <string>
#include <vector>

#include "game/track/extensions.h"

namespace WeightedDraw {

// The most times one prize may enter, so a huge authored chance cannot
// blow the list up.
inline constexpr int kMostEntries = 1000;

// The pieces of a comma-separated ban list.
std::vector<std::string> Banned(const std::string& commaSeparated);

// Entries of each prize: indices into the prizes, in prize order.
template <typename Prize, typename NameOf>
std::vector<int> DrawList(const std::vector<Prize>& prizes, const std::vector<std::string>& banned,
                          NameOf nameOf, float (*chanceOf)(const Prize&)) {
    std::vector<int> list;
    for (size_t i = 0; i < prizes.size(); ++i) {
        bool isBanned = false;
        for (const std::string& b : banned)
            isBanned |= b == nameOf(prizes[i]);
        if (isBanned) continue;
        const float chance = chanceOf(prizes[i]);
        for (int j = 0; j < kMostEntries && chance > static_cast<float>(j); ++j)
            list.push_back(static_cast<int>(i));
    }
    return list;
}

// The winner of a shuffled list, or -1 when the list is empty.
inline int Draw(std::vector<int> list) {
    if (list.empty()) return -1;
    HC::Core::Extensions::Shuffle(list);
    return list.front();
}

}  // namespace WeightedDraw
