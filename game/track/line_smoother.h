#pragma once
// Turns a few points into a dense polyline along a smooth curve through them.

#include <vector>

#include "engine/core/math.h"

class LineSmoother {
  public:
    // Keeps every input point and adds inner points about `segmentSize`
    // apart on each span; a span shorter than two segments gets none.
    static std::vector<engine::Vector3> SmoothLine(const std::vector<engine::Vector3>& inputPoints,
                                                   float segmentSize);
};
