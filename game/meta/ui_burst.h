#pragma once
// A burst of sparkles in the interface: copies of a small picture that fly
// out from a point, spin, shrink and fade. The meta screens play it where
// something has just been won.

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"

class UIBurst : public engine::Component {
  public:
    // The sparkles, made once by the screen's builder and reused by every burst.
    std::vector<engine::Image*> sparkles;
    float distance = 170.0f;
    float duration = 0.6f;

    // Moves the burst to a world point of the canvas (screen pixels) and plays it.
    void PlayAt(engine::Vector3 worldPosition);
    void Play();
};
