/*
 * Splits a ban list at its commas into the names that DrawList compares exactly.
 */
#include "game/meta/rewards/weighted_draw.h"

#include "game/meta/stored_list.h"

namespace WeightedDraw {

std::vector<std::string> Banned(const std::string& commaSeparated) {
    return StoredList::Pieces(commaSeparated, ',');
}

}  // namespace WeightedDraw
