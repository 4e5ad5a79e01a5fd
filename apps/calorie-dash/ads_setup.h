#pragma once
// The advertisements of this machine: the local provider's placeholder, in
// one of two kinds.
//   window  what a player meets: a full-screen card with a countdown, whose
//           close control appears when the countdown ends and must be
//           touched; consent is asked on a fresh data folder. The default in
//           a window.
//   quick   a short card that closes by itself, for runs with nobody to
//           touch it. The default headless.

#include <optional>
#include <string>

enum class AdsKind { Window, Quick };

// "window" or "quick"; nothing for another word.
std::optional<AdsKind> ParseAdsKind(const std::string& word);
// The kind for a run that asked for none.
AdsKind DefaultAdsKind(bool headless);
// `drawn`: there is a picture to draw the card into (a window or an
// off-screen capture).
void InstallAds(AdsKind kind, bool drawn);
