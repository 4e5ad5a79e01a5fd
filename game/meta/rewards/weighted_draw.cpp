#include "game/meta/rewards/weighted_draw.h"

namespace WeightedDraw {

std::vector<std::string> Banned(const std::string& commaSeparated) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= commaSeparated.size()) {
        size_t comma = commaSeparated.find(',', start);
        if (comma == std::string::npos) comma = commaSeparated.size();
        if (comma > start) pieces.push_back(commaSeparated.substr(start, comma - start));
        start = comma + 1;
    }
    return pieces;
}

}  // namespace WeightedDraw
