#pragma once
// A short level that ends in a chosen finish set-up: the real runner starts
// a few metres before the finish line, the level's finish values are those a
// test gives, and the run's money is 120 when the runner crosses the line.

#include "../gameplay/runner_fixture.h"
#include "content/finish/finish_templates.h"
#include "engine/core/data.h"
#include "engine/physics/rigidbody.h"
#include "game/core/stage.h"
#include "game/gameplay/finish.h"

class FinishFixture : public RunnerFixture {
  protected:
    static constexpr int kRunMoney = 120;

    void LoadFinish(HC::Core::Stage::FinishType type, const char* values = "{}",
                    std::function<void(engine::Scene&)> extra = nullptr) {
        Content::RegisterFinishTemplates();
        LevelData level = StraightLevel({CurveType::Default}, 30.0f);
        level.finishType = type;
        level.runnerDistance = 20.0f;
        PlacementData line;
        line.name = "finish line";
        line.distance = 23.0f;
        line.templates = {"Finish Line"};
        level.sections[0].objects.push_back(line);
        level.finishValues = *engine::DataNode::Parse(values);
        Load(level, std::move(extra));
    }

    Finish& finish() { return *HC::Core::Stage::actualStage->finish; }

    // Runs until the runner has crossed the line and the finish took it.
    void RunToTheLine(HC::Core::Player::BodyType type, float mass) {
        runner().bodyType = type;
        runner().rg->SetMass(mass);
        UserData::instance->currentStageMoneys = kRunMoney;
        hub().RunGame();
        for (int i = 0; i < 600 && !runner().isFinished; ++i)
            Frames(1);
        ASSERT_TRUE(runner().isFinished);
    }

    // Plays frames until the level is won (at most `seconds`).
    bool PlayUntilWon(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f) && !hub().gameWinned(); ++i)
            Frames(1);
        return hub().gameWinned();
    }
};
