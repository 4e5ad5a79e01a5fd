#pragma once
// What the time away pays: money per minute at the offline upgrade's rate,
// for at most the capped time. The stamp of leaving ("previous_time", seconds
// since 1970 UTC as decimal text) is outside input: a stamp that is no
// number, far in the past or in the future (a clock put back) pays nothing.

#include <optional>
#include <string_view>

namespace OfflineEarnings {

inline constexpr const char* kPreviousTimeKey = "previous_time";
// Stamps before this (September 2001) were never written by the game.
inline constexpr double kEarliestStamp = 1.0e9;
// A stamp this little ahead of now is one just written (stamps keep three
// decimals), not a clock put back.
inline constexpr double kStampRounding = 1.0;

// Seconds between the stored stamp and `now`, or nothing when the stamp
// cannot be trusted.
std::optional<double> SecondsAway(std::string_view stored, double now);
// The money for that time: seconds / 60 × rate, the seconds capped, rounded.
int Coins(double secondsAway, float ratePerMinute, int capSeconds);

}  // namespace OfflineEarnings
