/*
 * Lays the values of a parsed JSON document over an existing Settings record, field by field. A
 * FieldReader wraps one JSON object, looks members up by name, stores a value that passes its
 * checks and otherwise adds a message to a shared problem list. List settings are built in a local
 * vector and moved in at the end, so one bad entry keeps the whole previous list. ReadFile adds
 * loading and parsing to Read, and Load adds logging. Shared applies settings.json over
 * ShippedDefaults once and keeps that record until ResetShared drops it.
 */
#include "game/core/settings_loader.h"

#include <optional>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace HC::Core {

using engine::DataNode;

namespace {
// What any tuning number may be: far beyond every sensible value, but finite,
// so sums and products of settings stay finite too.
constexpr float kAnyNumber = 1e6f;

std::string RangeText(float lo, float hi) {
    auto text = [](float v) {
        std::string s = std::to_string(v);
        // std::to_string gives six decimals, so 0.01 arrives as "0.010000" and leaves as "0.01".
        // For 60 the search stops at the point and the next line drops it, so the zeros of a whole
        // number such as 1000 are kept.
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    };
    return text(lo) + ".." + text(hi);
}

// Reads fields of one object and collects what is wrong with them.
class FieldReader {
  public:
    // The object and the problem list are held by reference and must outlive the reader; the
    // source name is copied.
    FieldReader(const DataNode& object, std::string_view source, std::vector<std::string>& problems)
        : object_(object), source_(source), problems_(problems) {}

    void Problem(const DataNode& node, const std::string& what) {
        problems_.push_back(source_ + node.path() + ": " + what);
    }

    // The member when present; reports it missing otherwise.
    std::optional<DataNode> Member(std::string_view name) {
        // The lookup is expected to give a null node that still has a path when the member is
        // absent, which lets the message name it.
        DataNode node = object_[name];
        if (node.isNull()) {
            Problem(node, "missing, using the default");
            return std::nullopt;
        }
        return node;
    }

    void Bool(std::string_view name, bool& out) {
        if (auto n = Member(name)) {
            if (n->isBool())
                out = n->AsBool();
            else
                Problem(*n, "expected true or false");
        }
    }
    void Float(std::string_view name, float& out, float lo = -kAnyNumber, float hi = kAnyNumber) {
        if (auto n = Member(name)) ReadFloat(*n, out, lo, hi);
    }
    void Int(std::string_view name, int& out, int lo, int hi) {
        if (auto n = Member(name)) {
            if (!n->isInteger())
                Problem(*n, "expected a whole number");
            else if (n->AsNumber() < lo || n->AsNumber() > hi)
                Problem(*n, "expected a whole number in " + std::to_string(lo) + ".." +
                                std::to_string(hi));
            else
                out = n->AsInt(out);
        }
    }
    void String(std::string_view name, std::string& out) {
        if (auto n = Member(name)) {
            if (n->isString())
                out = n->AsString();
            else
                Problem(*n, "expected a text");
        }
    }
    void FloatList(std::string_view name, std::vector<float>& out, float lo, float hi) {
        auto n = Member(name);
        if (!n) return;
        // An empty list is refused here, whereas Curve and Mask accept one.
        if (!n->isArray() || n->size() == 0) return Problem(*n, "expected a list of numbers");
        std::vector<float> values;
        for (size_t i = 0; i < n->size(); ++i) {
            float v = 0;
            if (!ReadFloat((*n)[i], v, lo, hi)) return;
            values.push_back(v);
        }
        out = std::move(values);
    }
    void Curve(std::string_view name, engine::AnimationCurve& out) {
        auto n = Member(name);
        if (!n) return;
        if (!n->isArray()) return Problem(*n, "expected a list of keys [time, value, in, out]");
        std::vector<engine::Keyframe> keys;
        for (size_t i = 0; i < n->size(); ++i) {
            DataNode key = (*n)[i];
            if (!key.isArray() || key.size() < 2 || key.size() > 4) {
                return Problem(key, "a key is [time, value] or [time, value, in, out]");
            }
            engine::Keyframe k;
            // Maps a position in the key to a field: [0.5, 1] fills time and value and leaves both
            // tangents at Keyframe's own defaults. The size check above keeps f within these four
            // entries.
            float* fields[4] = {&k.time, &k.value, &k.inTangent, &k.outTangent};
            for (size_t f = 0; f < key.size(); ++f)
                if (!ReadFloat(key[f], *fields[f])) return;
            keys.push_back(k);
        }
        out = engine::AnimationCurve(std::move(keys));
    }
    void Ease(std::string_view name, engine::Ease& out) {
        auto n = Member(name);
        if (!n) return;
        auto ease = n->isString() ? engine::ParseEase(n->AsString()) : std::nullopt;
        if (ease)
            out = *ease;
        else
            Problem(*n, "expected an easing name such as \"OutQuad\"");
    }
    void Mask(std::string_view name, uint32_t& out) {
        auto n = Member(name);
        if (!n) return;
        if (!n->isArray()) return Problem(*n, "expected a list of layer names");
        // Layer bits are ORed together, so order and repeats do not matter. An empty list is valid
        // and gives 0, while one unknown name keeps the old mask.
        uint32_t mask = 0;
        for (size_t i = 0; i < n->size(); ++i) {
            int layer = engine::Layers::NameToLayer((*n)[i].AsString());
            if (layer < 0) return Problem((*n)[i], "not a layer name");
            mask |= engine::Layers::Bit(layer);
        }
        out = mask;
    }
    // Reports its own failure, so callers just stop on false without adding a message. The target
    // is written on success alone.
    bool ReadFloat(const DataNode& n, float& out, float lo = -kAnyNumber, float hi = kAnyNumber) {
        if (!n.isNumber()) {
            Problem(n, "expected a number");
            return false;
        }
        // fitsFloat comes first, so a number that does not fit a float is refused before AsFloat
        // is asked for. The limits themselves pass: with 0..60, 60 is accepted and 60.5 is
        // reported.
        if (!n.fitsFloat() || n.AsFloat() < lo || n.AsFloat() > hi) {
            Problem(n, "expected a number in " + RangeText(lo, hi));
            return false;
        }
        out = n.AsFloat();
        return true;
    }
    bool ReadVector2(const DataNode& n, engine::Vector2& out) {
        if (!n.isArray() || n.size() != 2) {
            Problem(n, "expected [x, y]");
            return false;
        }
        // Evaluation stops at the first bad component, so y can fail after out.x has been written.
        // Callers must discard the vector on false, as ReadWeightLevels does with its local level.
        return ReadFloat(n[0], out.x) && ReadFloat(n[1], out.y);
    }
    bool ReadVector3(const DataNode& n, engine::Vector3& out) {
        if (!n.isArray() || n.size() != 3) {
            Problem(n, "expected [x, y, z]");
            return false;
        }
        return ReadFloat(n[0], out.x) && ReadFloat(n[1], out.y) && ReadFloat(n[2], out.z);
    }
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
    bool ReadColor(const DataNode& n, engine::Color& out) {
        if (n.isString()) {
            std::string s = n.AsString();
            // The lengths are "#" plus six or eight digits. Because the digits are checked here,
            // std::stoul below neither throws on bad text nor gets more than 32 bits.
            bool ok = !s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9) &&
                      s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
            if (!ok) {
                Problem(n, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
                return false;
            }
            // The second argument says whether an alpha pair is present: "#FF8000" passes 0xFF8000
            // with false, "#FF800080" passes 0xFF800080 with true.
            out = engine::Color::FromHex(std::stoul(s.substr(1), nullptr, 16), s.size() == 9);
            return true;
        }
        if (n.isArray() && (n.size() == 3 || n.size() == 4)) {
            // The fourth entry starts at 1, so a colour of three numbers gets alpha 1.
            float c[4] = {0, 0, 0, 1};
            for (size_t i = 0; i < n.size(); ++i)
                if (!ReadFloat(n[i], c[i])) return false;
            out = {c[0], c[1], c[2], c[3]};
            return true;
        }
        Problem(n, "expected a colour \"#RRGGBB\" or [r, g, b, a]");
        return false;
    }

    const DataNode& object() const { return object_; }

  private:
    const DataNode& object_;
    std::string source_;
    std::vector<std::string>& problems_;
};

// Tries the values 0 to 4 against BodyTypeName, so the accepted names are the ones that function
// returns. A body type with a higher value needs a larger bound here. Without a match, out is
// untouched.
bool ParseBodyType(const std::string& name, BodyType& out) {
    for (int i = 0; i <= 4; ++i)
        if (name == BodyTypeName(static_cast<BodyType>(i))) {
            out = static_cast<BodyType>(i);
            return true;
        }
    return false;
}

// Entry members are read straight from the item, not through Member, so one that is left out gets
// the message for a wrong value, such as "expected [x, y]", and the whole list is dropped rather
// than that one member defaulted.
void ReadWeightLevels(FieldReader& r, Settings& s) {
    auto list = r.Member("weightLevels");
    if (!list) return;
    if (!list->isArray() || list->size() == 0) return r.Problem(*list, "expected a list of levels");
    std::vector<WeightLevel> levels;
    for (size_t i = 0; i < list->size(); ++i) {
        DataNode item = (*list)[i];
        WeightLevel level;
        if (!ParseBodyType(item["bodyType"].AsString(), level.bodyType))
            return r.Problem(item["bodyType"], "expected a body type such as \"Normal\"");
        if (!r.ReadVector2(item["caloriesRange"], level.caloriesRange)) return;
        // With the next test this gives 0 <= x < y <= 100000: [0, 500] passes, while [500, 500]
        // fails the second test because its bounds are equal.
        if (level.caloriesRange.x < 0 || level.caloriesRange.y > 100000)
            return r.Problem(item["caloriesRange"], "expected calories in 0..100000");
        if (level.caloriesRange.y <= level.caloriesRange.x)
            return r.Problem(item["caloriesRange"], "the upper bound must be above the lower one");
        if (!r.ReadVector3(item["colliderScale"], level.colliderScale)) return;
        levels.push_back(level);
    }
    s.weightLevels = std::move(levels);
}

void ReadCurveSettings(FieldReader& r, Settings& s) {
    auto list = r.Member("curveSettings");
    if (!list) return;
    if (!list->isArray()) return r.Problem(*list, "expected a list");
    // Unlike weightLevels, an empty list is accepted here and clears the setting.
    std::vector<CurveSettings> out;
    for (size_t i = 0; i < list->size(); ++i) {
        DataNode item = (*list)[i];
        CurveSettings c;
        if (!ParseCurveType(item["curveType"].AsString().c_str(), c.curveType))
            return r.Problem(item["curveType"], "expected Default, Rails, Hole or DoubleRails");
        if (!r.ReadFloat(item["limitX"], c.limitX, 0, 100) ||
            !r.ReadFloat(item["rangeHitBox"], c.rangeHitBox, 0, 100))
            return;
        out.push_back(c);
    }
    s.curveSettings = std::move(out);
}

void ReadColorPresets(FieldReader& r, Settings& s) {
    auto list = r.Member("colorPresets");
    if (!list) return;
    if (!list->isArray()) return r.Problem(*list, "expected a list");
    std::vector<ColorPresetSettings> out;
    for (size_t i = 0; i < list->size(); ++i) {
        DataNode item = (*list)[i];
        ColorPresetSettings p;
        p.name = item["name"].AsString();
        if (!r.ReadColor(item["floorColor"], p.floorColor) ||
            !r.ReadColor(item["boundsColor"], p.boundsColor) ||
            !r.ReadColor(item["railsColor"], p.railsColor))
            return;
        // Every preset has a floor material of its own, tinted by floorColor.
        p.floorMaterial = std::make_shared<engine::Material>("lit");
        p.floorMaterial->name = item["floorMaterial"].AsString(p.name + " floor");
        p.floorMaterial->SetColor(p.floorColor);
        out.push_back(std::move(p));
    }
    s.colorPresets = std::move(out);
}

// The nested object gets its own reader, writing to the same problem list. The list and source are
// passed in because FieldReader keeps its copies private.
void ReadBuild(FieldReader& parent, BuildSettings& b, std::vector<std::string>& problems,
               std::string_view source) {
    auto node = parent.Member("build");
    if (!node) return;
    FieldReader r(*node, source, problems);
    r.String("adAppKey", b.adAppKey);
    r.String("interstitialUnitId", b.interstitialUnitId);
    r.String("rewardedUnitId", b.rewardedUnitId);
    r.String("bannerUnitId", b.bannerUnitId);
    r.String("privacyPolicyURL", b.privacyPolicyURL);
}
}  // namespace

// Whatever s holds on entry serves as the defaults. Fields are independent, so a bad one is
// reported and reading goes on; a root that is no object gives one message instead of a "missing"
// for each field.
void SettingsLoader::Read(const DataNode& document, std::string_view source, Settings& s,
                          std::vector<std::string>& problems) {
    if (!document.isObject()) {
        problems.push_back(std::string(source) + ": expected an object of settings");
        return;
    }
    FieldReader r(document, source, problems);
    r.Bool("isDebug", s.isDebug);
    r.Float("speed", s.speed, 0.01f, 1000);
    r.Float("maxSpeed", s.maxSpeed, 0.01f, 1000);
    r.Float("runningTrackSpeed", s.runningTrackSpeed, 0.01f, 1000);
    r.Float("jumpSpeed", s.jumpSpeed, 0.01f, 1000);
    r.Float("rotationTime", s.rotationTime, 0, 60);
    r.Float("horizontalSens", s.horizontalSens, 0, 10000);
    r.Float("tubeModeMoveSpeed", s.tubeModeMoveSpeed, 0.01f, 1000);
    r.Float("idleRotateSpeed", s.idleRotateSpeed);
    r.Float("inputRotateSpeed", s.inputRotateSpeed);
    r.Float("playerMaxScale", s.playerMaxScale, 0.01f, 100);
    ReadWeightLevels(r, s);
    r.Float("blendShapeTime", s.blendShapeTime, 0, 60);
    r.Float("blendShapeBounceTime", s.blendShapeBounceTime, 0, 60);
    // Keys are matched exactly as spelled, here and in names like "chikenCalories". Changing a key
    // in the code alone would make the file's value go unread and be reported missing.
    r.Float("blendShapeBounceStrenght", s.blendShapeBounceStrenght, 0, 100);
    r.Curve("shapeBounce", s.shapeBounce);
    r.Curve("jumpBounce", s.jumpBounce);
    // These six use the default limits, so negative amounts are allowed; the four after them must
    // be 0 or more.
    r.Float("burgerCalories", s.burgerCalories);
    r.Float("chikenCalories", s.chikenCalories);
    r.Float("muffinCalories", s.muffinCalories);
    r.Float("freeCalories", s.freeCalories);
    r.Float("donutCalories", s.donutCalories);
    r.Float("colaCalories", s.colaCalories);
    r.Float("wallCalories", s.wallCalories, 0, 100000);
    r.Float("weightCalories", s.weightCalories, 0, 100000);
    r.Float("fitnessManCalories", s.fitnessManCalories, 0, 100000);
    r.Float("runningTrackCalories", s.runningTrackCalories, 0, 100000);
    r.Int("moneyCount", s.moneyCount, 0, 1000000);
    r.Int("minFinishMoneys", s.minFinishMoneys, 0, 1000000);
    r.Float("blendTrampolineTime", s.blendTrampolineTime, 0, 60);
    r.FloatList("cameraAnimationTime", s.cameraAnimationTime, 0, 60);
    r.FloatList("jumpPower", s.jumpPower, 0, 1000);
    r.Float("multiplyFlySpeed", s.multiplyFlySpeed, 0.01f, 100);
    r.FloatList("flyTime", s.flyTime, 0.01f, 60);
    r.Float("getingPunchForce", s.getingPunchForce, 0, kAnyNumber);
    r.String("FXWall", s.FXWall);
    r.Mask("wallMask", s.wallMask);
    r.Float("explosionForce", s.explosionForce, 0, kAnyNumber);
    r.Float("playerExplosionRadius", s.playerExplosionRadius, 0, 1000);
    r.Float("otherExplosionRadius", s.otherExplosionRadius, 0, 1000);
    r.Float("forceForward", s.forceForward, 0, kAnyNumber);
    r.Float("runningTrackAnimSpeed", s.runningTrackAnimSpeed);
    ReadCurveSettings(r, s);
    ReadColorPresets(r, s);
    r.Float("ArrowMoveTimeMin", s.ArrowMoveTimeMin, 0.01f, 60);
    r.Float("ArrowMoveTimeMax", s.ArrowMoveTimeMax, 0.01f, 60);
    r.Ease("ArrowMoveEase", s.ArrowMoveEase);
    r.String("gameURL", s.gameURL);
    ReadBuild(r, s.build, problems, source);
}

// True means the text was loaded and parsed, not that its fields were good: problems found by Read
// still end in true.
bool SettingsLoader::ReadFile(std::string_view assetName, Settings& settings,
                              std::vector<std::string>& problems) {
    auto text = engine::Resources::LoadText(assetName);
    std::string source = (engine::Resources::assetsRoot() / std::string(assetName)).string();
    if (!text) {
        problems.push_back(source + ": cannot be read; every setting keeps its default");
        return false;
    }
    std::string error;
    auto document = engine::DataNode::Parse(*text, &error);
    if (!document) {
        problems.push_back(source + ": not valid JSON (" + error +
                           "); every setting keeps its default");
        return false;
    }
    Read(*document, source, settings, problems);
    return true;
}

bool SettingsLoader::Load(std::string_view assetName, Settings& settings) {
    std::vector<std::string> problems;
    bool read = ReadFile(assetName, settings, problems);
    for (auto& p : problems)
        engine::Log::Warning(p);
    return read;
}

const Settings& SettingsLoader::ShippedDefaults() {
    // The lambda runs once, on the first call, and the result lives until the process ends. A
    // field that the built-in text lacks keeps the value a default-constructed Settings gives it.
    static const Settings shipped = [] {
        Settings s;
        std::vector<std::string> problems;
        if (auto document = engine::DataNode::Parse(ShippedText()))
            Read(*document, "built-in settings", s, problems);
        return s;
    }();
    return shipped;
}

namespace {
// One function-local static gives Shared and ResetShared the same slot; it is empty until Shared
// first fills it.
std::optional<Settings>& SharedSlot() {
    static std::optional<Settings> slot;
    return slot;
}
}  // namespace

const Settings& SettingsLoader::Shared() {
    auto& slot = SharedSlot();
    if (!slot) {
        // The shipped values must be in place before Load, which replaces only what it can read.
        // If settings.json holds just "speed": 7, speed becomes 7 and the rest stays shipped. The
        // result of Load can be ignored, as a failed load changes nothing.
        slot.emplace(ShippedDefaults());
        Load("settings.json", *slot);
    }
    return *slot;
}

// Destroys the record, so references obtained from Shared earlier become invalid. The next Shared
// call reads the file again; ShippedDefaults is unaffected.
void SettingsLoader::ResetShared() {
    SharedSlot().reset();
}

}  // namespace HC::Core
