/*
 * Fills the static callbacks of RunnerHooks with small lambdas that forward to the finish, the
 * trainer and the pin line. Each install assigns the same functions again, so repeated calls, such
 * as the one from every trainer's Awake, change nothing.
 */
#include "game/gameplay/finish_hooks.h"

#include "game/gameplay/enemyes_line.h"
#include "game/gameplay/finish.h"
#include "game/gameplay/fitness_man.h"
#include "game/gameplay/runner_hooks.h"
#include "game/gameplay/unit.h"

void InstallFinishHooks() {
    RunnerHooks::preFinishAction = [](Finish& finish, Unit& unit) {
        finish.GetPreFinishAction(&unit);
    };
    RunnerHooks::fitnessManCalories = [](FitnessMan& trainer) { return trainer.calories; };
    RunnerHooks::fitnessManMet = [](FitnessMan& trainer) { return trainer.isPunch; };
    RunnerHooks::fitnessManStop = [](FitnessMan& trainer) { trainer.isStop = true; };
    RunnerHooks::fitnessManGetPunch = [](FitnessMan& trainer, float punchForce, bool isPunchUnit) {
        trainer.GetPunch(punchForce, isPunchUnit);
    };
    // Searches upwards from the object, so touching a trainer's child still finds the trainer;
    // null without one.
    RunnerHooks::findFitnessMan = [](engine::GameObject& item) {
        return item.GetComponentInParent<FitnessMan>();
    };
    RunnerHooks::explosionLine = [](engine::GameObject& line, Unit& unit) {
        if (EnemyesLine* pins = line.GetComponentInParent<EnemyesLine>())
            pins->ExplosionLine(&unit);
    };
}
