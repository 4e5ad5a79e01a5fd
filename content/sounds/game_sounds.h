#pragma once
// The game's sounds, made in code at start-up: short effects for pickups,
// screens and rewards, and one looping music track. Each clip is registered
// with the resources under its name, the name the audio handler plays it by.

#include <string>
#include <vector>

namespace Content {

inline constexpr const char* kMainMusic = "music_main";

// Registers every clip (synthesised once per process); safe to call again.
void RegisterSounds();
// The effect names and the music names, in a fixed order.
const std::vector<std::string>& SoundNames();
const std::vector<std::string>& MusicNames();

}  // namespace Content
