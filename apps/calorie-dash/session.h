#pragma once
// Recording a session of the game (--record FILE) and playing one again
// (--replay FILE): the game program calls these at fixed moments of its start
// and end, and they do the rest through the engine's hooks.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "options.h"

namespace Session {

// After the command line is read. A replay reads its recording here and takes
// the recorded command line for the game's own options. An exit code when the
// program must stop.
std::optional<int> Prepare(GameOptions& options);
// Once the store is open and the assets are found: a recording notes the
// store and writes its header; a replay checks the version and the assets and
// puts the recorded store in place. An exit code when the program must stop.
std::optional<int> Begin(const std::vector<std::string>& args, const std::filesystem::path& assets);
// Frame times, pauses and the number of frames, for the main loop.
void ConfigureApp(engine::AppOptions& app);
// While the game starts up: the replay's pointer, the run lines of sessions
// played by hand.
void StartUp();
// After the main loop; returns the program's exit code.
int Finish(int code);

bool recording();
bool replaying();

// The built-in player calls the hub directly when the screens do not let it
// on (a start screen that never comes up, a runner that stays down); these
// calls are part of a recording.
void BotCall(const std::string& name);

}  // namespace Session
