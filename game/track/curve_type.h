#pragma once
// The kinds of track section and the numbers gameplay reads for each kind.

#include <cstdint>

enum class CurveType : int32_t { Default = 0, Rails = 1, Hole = 2, DoubleRails = 3 };

const char* CurveTypeName(CurveType type);
// Parses "Default", "Rails", "Hole" or "DoubleRails"; false for anything else.
bool ParseCurveType(const char* name, CurveType& out);

struct CurveSettings {
    CurveType curveType = CurveType::Default;
    // Half-width of the sideways steering range; 0: no steering there.
    float limitX = 0.0f;
    // A runner entering the section lands on it only when |offset| is below this.
    float rangeHitBox = 0.0f;
};
