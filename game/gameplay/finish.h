#pragma once
// A level's finish sequence: the weighing scale, the punch, the bowling throw
// or the trampoline jump that turns the run into money.

#include "engine/core/object.h"

class Finish : public engine::Component {
  public:
    enum class FinishType : int { Weight = 0, Punch = 1, Bowling = 2, Trampoline = 3 };
    FinishType finishType = FinishType::Weight;
};
