#pragma once
// The level's track: its splines in order, each tagged with its kind of
// section and the numbers gameplay reads there.

#include <vector>

#include "engine/core/object.h"
#include "engine/spline/spline.h"
#include "game/track/curve_type.h"

struct CurveData {
    engine::Spline* curveSpline = nullptr;
    CurveType curveType = CurveType::Default;
    float limitX = 0.0f;
    float rangeHitBox = 0.0f;
};

class CurveTrackManager : public engine::Component {
  public:
    using CurveType = ::CurveType;

    static inline CurveTrackManager* instance = nullptr;
    std::vector<CurveData> curveData;

    void Awake() override;
    void Start() override;
    // Copies each section's numbers from the tuning settings.
    void ApplyCurveSettings();
    // The first entry for a spline, or null.
    const CurveData* Find(const engine::Spline* spline) const;
    float TotalLength() const;
};
