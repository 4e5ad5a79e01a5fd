/*
 * Turns the user object's run events into analytics about levels. Start subscribes to them; a
 * run's beginning records the time, and its win, failure or abandonment goes through
 * SendLevelFinish, which measures the duration from that time. Both kinds of report take their
 * level values from CurrentLevel, so a start and its finish describe the level alike as long as
 * the stage has not changed between them.
 */
#include "game/services/events_handler.h"

#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "game/core/stage_manager.h"
#include "game/core/user.h"
#include "game/gameplay/player.h"
#include "game/services/events_manager.h"

using HC::Core::StageManager;
using HC::Core::User;

namespace {
// The values every level event shares.
struct LevelValues {
    int level = 0;
    std::string levelName;
    int levelCount = 0;
    bool levelRandom = false;
};

LevelValues CurrentLevel() {
    LevelValues v;
    v.levelCount = StageManager::totalLevelsStarted;
    if (StageManager* stages = StageManager::instance) {
        if (stages->currentStageData) v.level = stages->currentStageData->stageNumber;
        // With 10 stages, ID 10 is not reported as random and ID 11 is.
        v.levelRandom = stages->currentStageID > stages->allStagesCount();
    }
    v.levelName = "stage_" + std::to_string(v.level);
    return v;
}

constexpr const char* kLevelDiff = "default";
constexpr int kLevelLoop = 1;
constexpr const char* kLevelType = "normal";
constexpr const char* kGameMode = "classic";
}  // namespace

void EventsHandler::Start() {
    User* user = User::instance;
    // Without a user object nothing is subscribed and no level events are sent.
    if (!user) return;
    user->onGameRunned += [this] { SendLevelStart(); };
    user->onGameFinished += [this] { SendLevelWin(); };
    user->onGameFailed += [this] { SendLevelFail(); };
    user->onRestart += [this] { SendLevelLeave(); };
}

void EventsHandler::SendLevelStart() {
    runGameTimeStamp = static_cast<float>(engine::Time::unscaledTime());
    LevelValues v = CurrentLevel();
    EventsManager::SendEvent_LevelStart(v.level, v.levelName, v.levelCount, kLevelDiff, kLevelLoop,
                                        v.levelRandom, kLevelType, kGameMode);
}

void EventsHandler::SendLevelWin() {
    SendLevelFinish("win", 100);
}

void EventsHandler::SendLevelFail() {
    SendLevelFinish("fail", PlayerProgressPercent());
}

void EventsHandler::SendLevelLeave() {
    User* user = User::instance;
    // A restart after a win or a failure is not a leave, since that run has already been reported.
    if (user && (user->gameWinned() || user->gameFailed())) return;
    SendLevelFinish("leave", PlayerProgressPercent());
}

void EventsHandler::SendLevelFinish(const char* result, int progress) {
    LevelValues v = CurrentLevel();
    // Unscaled time includes pauses, and the result is rounded to whole seconds: 12.6 is sent as
    // 13.
    const int time = static_cast<int>(
        std::lround(engine::Time::unscaledTime() - static_cast<double>(runGameTimeStamp)));
    const int continues = revivesCount ? revivesCount() : 0;
    EventsManager::SendEvent_LevelFinish(v.level, v.levelName, v.levelCount, kLevelDiff, kLevelLoop,
                                         v.levelRandom, kLevelType, result, progress, time,
                                         continues, kGameMode);
}

int EventsHandler::PlayerProgressPercent() {
    if (!Player::user) return 0;
    // A progress of 0.456 gives 46.
    return static_cast<int>(std::lround(Player::user->PlayerProgress() * 100.0f));
}
