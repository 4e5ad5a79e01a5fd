/*
 * Turns a level's JSON text into a LevelData, or into nothing plus a list of problems. Parse reads
 * the finish type, the runner and the sections, then checks the track as a whole and last the
 * finish values; a failed step mostly does not stop the next, so one run can report many faults.
 * The helpers share a Reader that writes to the caller's problem list. Faults among a section's
 * object records leave the level loadable, while other faults refuse it. SectionPoints later adds
 * the joints that the data leaves out.
 */
#include "game/track/level_file.h"

#include <cmath>

namespace {
using engine::DataNode;

// Checks single values and reports what fails. It holds a reference to the caller's list, so it
// must not outlive the Parse call. Vector and Number report before they return false, so a caller
// only has to pass the failure on.
struct Reader {
    std::string source;
    std::vector<std::string>& problems;
    void Problem(const DataNode& n, const std::string& what) {
        problems.push_back(source + n.path() + ": " + what);
    }
    // The limit holds for each axis, not for the vector's length: with a limit of 100, [100, -100,
    // 0] passes. `out` is written only after all three axes pass, so a refused node leaves it
    // unchanged.
    bool Vector(const DataNode& n, engine::Vector3& out, float limit) {
        bool ok = n.isArray() && n.size() == 3;
        for (size_t i = 0; ok && i < 3; ++i)
            ok = n[i].isNumber() && std::fabs(n[i].AsNumber()) <= limit;
        if (!ok) {
            Problem(n, "expected [x, y, z] in metres, each within +-" + Whole(limit));
            return false;
        }
        out = {n[0].AsFloat(), n[1].AsFloat(), n[2].AsFloat()};
        return true;
    }
    // A number in lo..hi, or `fallback` when the member is absent.
    bool Number(const DataNode& n, float lo, float hi, float fallback, float& out,
                const std::string& what) {
        // An absent member is no fault. The fallback is not checked against lo..hi, so the caller
        // must pick one that makes sense.
        if (n.isNull()) {
            out = fallback;
            return true;
        }
        if (!n.isNumber() || n.AsNumber() < lo || n.AsNumber() > hi) {
            Problem(n, "expected " + what + " in " + Whole(lo) + ".." + Whole(hi));
            return false;
        }
        out = n.AsFloat();
        return true;
    }
    // Drops the fraction so that messages read 100, not 100.000000. Use it for whole limits only:
    // 0.1 would print as 0, which is why the spacing message in CheckTrack spells its limit out.
    static std::string Whole(float v) { return std::to_string(static_cast<long>(v)); }
};

// The match is exact, so "punch" is refused. On failure `out` keeps the value it had.
bool ParseFinishType(const std::string& name, HC::Core::Stage::FinishType& out) {
    using F = HC::Core::Stage::FinishType;
    const std::pair<const char*, F> names[] = {{"Weight", F::Weight},
                                               {"Punch", F::Punch},
                                               {"Bowling", F::Bowling},
                                               {"Trampoline", F::Trampoline}};
    for (auto& [n, f] : names)
        if (name == n) {
            out = f;
            return true;
        }
    return false;
}

// Shared by the runner and the placement records. `out` is already set when a level name is
// refused, so callers must go by the result and drop the value on false.
bool ParseTemplateName(Reader& r, const DataNode& n, std::string& out) {
    if (!n.isString() || n.AsString().empty()) {
        r.Problem(n, "expected a template name");
        return false;
    }
    out = n.AsString();
    if (LevelFile::IsLevelTemplate(out)) {
        r.Problem(n, "names the level '" + out + "': a level cannot be placed inside a level");
        return false;
    }
    return true;
}

// Stops at the first fault, so a bad record gives one problem and no placement.
std::optional<PlacementData> ParsePlacement(Reader& r, const DataNode& n) {
    using L = LevelLimits;
    PlacementData p;
    if (!n.isObject()) {
        r.Problem(n, "expected an object record");
        return std::nullopt;
    }
    p.name = n["name"].AsString();
    // Checked ahead of Number, which would take a missing distance for its fallback of 0 and put
    // the object at the start of the track.
    if (!n["distance"].isNumber()) {
        r.Problem(n["distance"], "expected a distance in metres");
        return std::nullopt;
    }
    if (!r.Number(n["distance"], 0, L::kMaxTrackLength, 0, p.distance, "a distance in metres"))
        return std::nullopt;
    if (n.Has("offset") && !r.Vector(n["offset"], p.offset, L::kMaxOffset)) return std::nullopt;
    DataNode templates = n["templates"];
    if (!templates.isArray()) {
        r.Problem(templates, "expected a list of template names");
        return std::nullopt;
    }
    // One bad name drops the whole record, not just that name. An empty list passes.
    for (size_t i = 0; i < templates.size(); ++i) {
        std::string name;
        if (!ParseTemplateName(r, templates[i], name)) return std::nullopt;
        p.templates.push_back(std::move(name));
    }
    p.useChildObjects = n["useChildObjects"].AsBool(false);
    if (!r.Number(n["childDistance"], 0, L::kMaxChildDistance, 0.5f, p.childDistance,
                  "a spacing in metres"))
        return std::nullopt;
    p.disabled = n["disabled"].AsBool(false);
    return p;
}

bool ParseSection(Reader& r, const DataNode& n, bool first, SectionData& out) {
    if (!ParseCurveType(n["type"].AsString().c_str(), out.type)) {
        r.Problem(n["type"], "expected Default, Rails, Hole or DoubleRails");
        return false;
    }
    DataNode points = n["points"];
    // A later section starts at the end of the one before, so one point is enough for it: after a
    // first section A, B, a section holding only C runs from B to C.
    size_t needed = first ? 2 : 1;
    if (!points.isArray() || points.size() < needed) {
        r.Problem(points, first ? "the first section needs at least two points"
                                : "a section needs at least one point after its joint");
        return false;
    }
    for (size_t i = 0; i < points.size(); ++i) {
        engine::Vector3 p;
        if (!r.Vector(points[i], p, LevelLimits::kMaxCoordinate)) return false;
        out.points.push_back(p);
    }
    DataNode objects = n["objects"];
    if (!objects.isNull() && !objects.isArray()) r.Problem(objects, "expected a list of records");
    // A refused record is left out and the section still succeeds; its problem is already in the
    // list.
    for (size_t i = 0; i < objects.size(); ++i)
        if (auto p = ParsePlacement(r, objects[i])) out.objects.push_back(std::move(*p));
    return true;
}

// The limits that concern the track as a whole: its size and how many things
// it holds.
bool CheckTrack(Reader& r, const DataNode& sections, const LevelData& level) {
    using L = LevelLimits;
    bool ok = true;
    size_t objects = 0;
    double length = 0;
    // Carried from one section into the next, so the step over a joint is measured too: a section
    // ending at (0, 0, 0) and one whose first point is (0, 0, 5) add 5 m. Resetting it per section
    // would miss points that repeat the joint.
    const engine::Vector3* previous = nullptr;
    for (size_t s = 0; s < level.sections.size(); ++s) {
        // Counts the records that parsed; dropped ones are not in the list.
        objects += level.sections[s].objects.size();
        for (size_t p = 0; p < level.sections[s].points.size(); ++p) {
            const engine::Vector3& point = level.sections[s].points[p];
            if (previous) {
                double step = engine::Vector3::Distance(*previous, point);
                length += step;
                if (step < L::kMinPointSpacing) {
                    r.Problem(sections[s]["points"][p], "closer than 0.1 m to the point before it");
                    ok = false;
                }
            }
            previous = &point;
        }
    }
    if (length > L::kMaxTrackLength) {
        r.Problem(sections, "the track is longer than " + Reader::Whole(L::kMaxTrackLength) +
                                " m from point to point");
        ok = false;
    }
    if (objects > L::kMaxObjects) {
        r.Problem(sections, "more than " + std::to_string(L::kMaxObjects) + " object records");
        ok = false;
    }
    return ok;
}

// A level without a runner is valid and keeps an empty template and distance 0. The same holds for
// either member left out of a runner.
bool ParseRunner(Reader& r, const DataNode& runner, LevelData& level) {
    if (runner.isNull()) return true;
    if (runner.Has("template") && !ParseTemplateName(r, runner["template"], level.runnerTemplate))
        return false;
    return r.Number(runner["distance"], 0, LevelLimits::kMaxTrackLength, 0, level.runnerDistance,
                    "a distance in metres");
}

// The finish's numbers, as the finish set-ups read them (docs/levels.md).
bool CheckFinishValues(Reader& r, const DataNode& values) {
    if (values.isNull()) return true;
    if (!values.isObject()) {
        r.Problem(values, "expected an object of finish values");
        return false;
    }
    struct Range {
        const char* name;
        float lo, hi;
    };
    static const Range kRanges[] = {
        {"finalMoveSpeed", 0, 60},    {"CameraAnimatedTime", 0, 60}, {"weightTime", 0, 60},
        {"weightVerySkinny", 0, 100}, {"weightSkinny", 0, 100},      {"weightNormal", 0, 100},
        {"weightFat", 0, 100},        {"weightVeryFat", 0, 100},     {"punchVerySkinny", 0, 10000},
        {"punchSkinny", 0, 10000},    {"punchVeryNormal", 0, 10000}, {"punchFat", 0, 10000},
        {"punchVeryFat", 0, 10000},
    };
    bool ok = true;
    // The numbers read here are thrown away. Only the checks matter, since Parse stores the raw
    // node for the finish to read.
    float unused = 0;
    // `&=` still calls the check after a failure, where `&&` would skip it, so each bad value is
    // reported in the same run.
    for (const Range& range : kRanges)
        ok &= r.Number(values[range.name], range.lo, range.hi, 0, unused, "a number");
    engine::Vector3 vector;
    for (const char* name : {"CameraPosAnimated", "CameraRotAnimated"})
        if (values.Has(name)) ok &= r.Vector(values[name], vector, 1000.0f);
    DataNode multipliers = values["moneyMultipliers"];
    if (multipliers.isNull()) return ok;
    if (!multipliers.isArray() || multipliers.size() > 5) {
        r.Problem(multipliers, "expected up to five whole numbers");
        return false;
    }
    for (size_t i = 0; i < multipliers.size(); ++i) {
        DataNode m = multipliers[i];
        if (!m.isInteger() || m.AsNumber() < 1 || m.AsNumber() > LevelLimits::kMaxMoneyMultiplier) {
            r.Problem(m, "expected a whole number in 1.." +
                             std::to_string(LevelLimits::kMaxMoneyMultiplier));
            ok = false;
        }
    }
    return ok;
}
}  // namespace

bool LevelFile::IsLevelTemplate(std::string_view name) {
    return name.starts_with("Levels/");
}

// Repeats the last point of each section as the first of the next: own points {A, B}, {C}, {D, E}
// become {A, B}, {B, C}, {C, D, E}. The first section must have a point, or there is no joint to
// copy; Parse ensures this by asking for two.
std::vector<std::vector<engine::Vector3>> LevelData::SectionPoints() const {
    std::vector<std::vector<engine::Vector3>> out;
    for (const SectionData& s : sections) {
        std::vector<engine::Vector3> points;
        if (!out.empty()) points.push_back(out.back().back());
        points.insert(points.end(), s.points.begin(), s.points.end());
        out.push_back(std::move(points));
    }
    return out;
}

std::optional<LevelData> LevelFile::Parse(std::string_view text, std::string_view source,
                                          std::vector<std::string>& problems) {
    Reader r{std::string(source), problems};
    std::string error;
    auto doc = DataNode::Parse(text, &error);
    if (!doc) {
        problems.push_back(std::string(source) + ": not valid JSON (" + error + ")");
        return std::nullopt;
    }
    if (!doc->isObject()) {
        problems.push_back(std::string(source) + ": expected a level object");
        return std::nullopt;
    }
    LevelData level;
    bool ok = true;
    if (!ParseFinishType((*doc)["finishType"].AsString(), level.finishType)) {
        r.Problem((*doc)["finishType"], "expected Weight, Punch, Bowling or Trampoline");
        ok = false;
    }
    if (!ParseRunner(r, (*doc)["runner"], level)) ok = false;
    DataNode sections = (*doc)["sections"];
    if (!sections.isArray() || sections.size() == 0) {
        r.Problem(sections, "expected a list of track sections");
        ok = false;
    } else if (sections.size() > LevelLimits::kMaxSections) {
        // Not read one by one: thousands of sections would give thousands of problems.
        r.Problem(sections, "more than " + std::to_string(LevelLimits::kMaxSections) + " sections");
        return std::nullopt;
    }
    for (size_t i = 0; i < sections.size(); ++i) {
        SectionData section;
        if (!ParseSection(r, sections[i], i == 0, section))
            ok = false;
        else
            level.sections.push_back(std::move(section));
    }
    // Runs only when nothing has failed so far. CheckTrack uses one index for both the JSON
    // sections and the parsed ones, and a refused section would shift the two apart and put a
    // false gap in the track.
    if (ok && !CheckTrack(r, sections, level)) ok = false;
    level.finishValues = (*doc)["finish"]["values"];
    if (!CheckFinishValues(r, level.finishValues)) ok = false;
    if (!ok) return std::nullopt;
    return level;
}
