/*
 * Converts track section kinds to their names and back. Parsing compares against CurveTypeName, so
 * the two directions cannot drift apart.
 */
#include "game/track/curve_type.h"

#include <cstring>
#include <initializer_list>

const char* CurveTypeName(CurveType type) {
    switch (type) {
        case CurveType::Default:
            return "Default";
        case CurveType::Rails:
            return "Rails";
        case CurveType::Hole:
            return "Hole";
        case CurveType::DoubleRails:
            return "DoubleRails";
    }
    return "Default";
}

// The match is exact, including case: "rails" fails. On failure `out` keeps its earlier value.
bool ParseCurveType(const char* name, CurveType& out) {
    for (CurveType t :
         {CurveType::Default, CurveType::Rails, CurveType::Hole, CurveType::DoubleRails})
        if (std::strcmp(name, CurveTypeName(t)) == 0) {
            out = t;
            return true;
        }
    return false;
}
