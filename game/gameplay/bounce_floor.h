#pragma once
// A landing zone of the trampoline finish: the finish multiplies the run's
// money by the factor of the zone the jump lands in.

#include "engine/core/object.h"

class BounceFloor : public engine::Component {
  public:
    enum class RevardType : int { Min = 0, Low = 1, Standart = 2, High = 3, Max = 4 };

    int moneyMultiplier = 1;
    // A label of the zone; code does not read it.
    RevardType revardType = RevardType::Standart;

    // A marker: landing here does nothing by itself.
    void OnColliderEnter(engine::Collider& /*other*/) {}
};
