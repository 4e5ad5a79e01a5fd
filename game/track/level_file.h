#pragma once
// A level as its data file describes it (docs/levels.md), checked field by
// field. The builder turns it into objects; the checker only reports.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/data.h"
#include "engine/core/math.h"
#include "game/core/stage.h"
#include "game/track/curve_type.h"

struct PlacementData {
    std::string name;
    float distance = 0.0f;
    engine::Vector3 offset;
    std::vector<std::string> templates;
    bool useChildObjects = false;
    float childDistance = 0.5f;
    bool disabled = false;
};

struct SectionData {
    CurveType type = CurveType::Default;
    // World positions; every section after the first starts at the end of the
    // one before, which is not repeated here.
    std::vector<engine::Vector3> points;
    std::vector<PlacementData> objects;
};

struct LevelData {
    std::string name;
    HC::Core::Stage::FinishType finishType = HC::Core::Stage::FinishType::Weight;
    // Empty: the level has no runner of its own.
    std::string runnerTemplate;
    float runnerDistance = 0.0f;
    std::vector<SectionData> sections;
    // The finish's own numbers, read by the finish template.
    engine::DataNode finishValues;

    // Every section's control points in world space, joints included.
    std::vector<std::vector<engine::Vector3>> SectionPoints() const;
};

// What a level may hold (docs/levels.md lists them for designers). Beyond
// them the game cannot play a level in time or at all: a far point grows the
// road mesh without bound, a very long section outruns the precision of the
// follower's distance, and thousands of objects or sections take tens of
// seconds to build. A level past any limit is refused, by the game and by
// `levels check` alike.
struct LevelLimits {
    static constexpr float kMaxCoordinate = 10000.0f;   // metres from the origin
    static constexpr float kMaxTrackLength = 10000.0f;  // metres, point to point
    static constexpr float kMinPointSpacing = 0.1f;     // metres between control points
    static constexpr size_t kMaxSections = 200;
    static constexpr size_t kMaxObjects = 300;   // placement records in all sections
    static constexpr float kMaxOffset = 100.0f;  // metres, each axis
    static constexpr float kMaxChildDistance = 100.0f;
    static constexpr int kMaxMoneyMultiplier = 1000;
};

class LevelFile {
  public:
    // Levels are templates named "Levels/<file>"; a level never holds one, as
    // it would build itself without end.
    static bool IsLevelTemplate(std::string_view name);
    // Parses a level; problems read "<source><path>: <what is wrong>". A level
    // with a problem in its track or finish type is refused (nothing); bad
    // object records are dropped with a problem and the level still loads.
    static std::optional<LevelData> Parse(std::string_view text, std::string_view source,
                                          std::vector<std::string>& problems);
};
