#pragma once
// Calls the runner makes into parts of the game that are not built yet: the
// finish set-ups' hand-over, trainers and pin lines. Each is set by the code that owns that part;
// an empty hook does nothing, so the runner plays without them.

#include <functional>

namespace engine {
class GameObject;
}  // namespace engine

class Unit;
class Finish;
class FitnessMan;

struct RunnerHooks {
    // finish.GetPreFinishAction(unit): the runner hands itself to the finish.
    static inline std::function<void(Finish&, Unit&)> preFinishAction;

    // A trainer met by the runner: its calories, freezing it, and its punch.
    static inline std::function<float(FitnessMan&)> fitnessManCalories;
    // The trainer has met the runner already (it kicked or was knocked away).
    static inline std::function<bool(FitnessMan&)> fitnessManMet;
    static inline std::function<void(FitnessMan&)> fitnessManStop;
    static inline std::function<void(FitnessMan&, float punchForce, bool isPunchUnit)>
        fitnessManGetPunch;
    // The trainer on a touched object or its parents.
    static inline std::function<FitnessMan*(engine::GameObject&)> findFitnessMan;

    // EnemyesLine.ExplosionLine(unit) on the pin line of a touched object.
    static inline std::function<void(engine::GameObject& line, Unit&)> explosionLine;
};
