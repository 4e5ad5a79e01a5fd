/*
 * Turns the stored time of leaving into a payout: SecondsAway checks the stamp and measures the
 * gap, and Coins prices it.
 */
#include "game/meta/rewards/offline_earnings.h"

#include <algorithm>
#include <cmath>

#include "game/track/extensions.h"

namespace OfflineEarnings {

std::optional<double> SecondsAway(std::string_view stored, double now) {
    if (stored.empty()) return std::nullopt;
    const std::optional<double> stamp = HC::Core::Utilities::ParseTimestamp(stored);
    if (!stamp || *stamp < kEarliestStamp || *stamp > now + kStampRounding) return std::nullopt;
    // A stamp up to a second ahead counts as no time away, not as negative time.
    return std::max(0.0, now - *stamp);
}

int Coins(double secondsAway, float ratePerMinute, int capSeconds) {
    // Written as negated tests so that NaN also pays nothing.
    if (!(secondsAway > 0.0) || !(ratePerMinute > 0.0f)) return 0;
    const double seconds = std::min(secondsAway, static_cast<double>(std::max(capSeconds, 0)));
    return static_cast<int>(std::lround(seconds / 60.0 * ratePerMinute));
}

}  // namespace OfflineEarnings
