#include "game/track/level_file.h"

namespace {
using engine::DataNode;

struct Reader {
    std::string source;
    std::vector<std::string>& problems;
    void Problem(const DataNode& n, const std::string& what) {
        problems.push_back(source + n.path() + ": " + what);
    }
    bool Vector(const DataNode& n, engine::Vector3& out) {
        if (!n.isArray() || n.size() != 3 || !n[0].isNumber() || !n[1].isNumber() ||
            !n[2].isNumber()) {
            Problem(n, "expected [x, y, z] in metres");
            return false;
        }
        out = {n[0].AsFloat(), n[1].AsFloat(), n[2].AsFloat()};
        return true;
    }
};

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

std::optional<PlacementData> ParsePlacement(Reader& r, const DataNode& n) {
    PlacementData p;
    if (!n.isObject()) {
        r.Problem(n, "expected an object record");
        return std::nullopt;
    }
    p.name = n["name"].AsString();
    if (!n["distance"].isNumber() || n["distance"].AsFloat() < 0) {
        r.Problem(n["distance"], "expected a distance in metres >= 0");
        return std::nullopt;
    }
    p.distance = n["distance"].AsFloat();
    if (n.Has("offset") && !r.Vector(n["offset"], p.offset)) return std::nullopt;
    DataNode templates = n["templates"];
    if (!templates.isArray()) {
        r.Problem(templates, "expected a list of template names");
        return std::nullopt;
    }
    for (size_t i = 0; i < templates.size(); ++i) {
        if (!templates[i].isString() || templates[i].AsString().empty()) {
            r.Problem(templates[i], "expected a template name");
            return std::nullopt;
        }
        p.templates.push_back(templates[i].AsString());
    }
    p.useChildObjects = n["useChildObjects"].AsBool(false);
    p.childDistance = n["childDistance"].AsFloat(0.5f);
    p.disabled = n["disabled"].AsBool(false);
    return p;
}

bool ParseSection(Reader& r, const DataNode& n, bool first, SectionData& out) {
    if (!ParseCurveType(n["type"].AsString().c_str(), out.type)) {
        r.Problem(n["type"], "expected Default, Rails, Hole or DoubleRails");
        return false;
    }
    DataNode points = n["points"];
    size_t needed = first ? 2 : 1;
    if (!points.isArray() || points.size() < needed) {
        r.Problem(points, first ? "the first section needs at least two points"
                                : "a section needs at least one point after its joint");
        return false;
    }
    for (size_t i = 0; i < points.size(); ++i) {
        engine::Vector3 p;
        if (!r.Vector(points[i], p)) return false;
        out.points.push_back(p);
    }
    DataNode objects = n["objects"];
    if (!objects.isNull() && !objects.isArray()) r.Problem(objects, "expected a list of records");
    for (size_t i = 0; i < objects.size(); ++i)
        if (auto p = ParsePlacement(r, objects[i])) out.objects.push_back(std::move(*p));
    return true;
}
}  // namespace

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
    DataNode runner = (*doc)["runner"];
    level.runnerTemplate = runner["template"].AsString("");
    level.runnerDistance = runner["distance"].AsFloat(0.0f);
    DataNode sections = (*doc)["sections"];
    if (!sections.isArray() || sections.size() == 0) {
        r.Problem(sections, "expected a list of track sections");
        ok = false;
    }
    for (size_t i = 0; i < sections.size(); ++i) {
        SectionData section;
        if (!ParseSection(r, sections[i], i == 0, section))
            ok = false;
        else
            level.sections.push_back(std::move(section));
    }
    level.finishValues = (*doc)["finish"]["values"];
    if (!ok) return std::nullopt;
    return level;
}
