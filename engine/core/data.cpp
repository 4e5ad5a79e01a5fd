/*
 * Wraps nlohmann::json so that callers see only DataNode and JsonLine. Parse puts the document in
 * a shared pointer, and each node made by operator[] shares that ownership, points at one value
 * inside the tree and carries its path. A missing member becomes a node with a null value pointer,
 * which J turns into a shared null value, so the readers need no pointer checks of their own.
 * JsonLine goes the other way and appends members as text to one growing string.
 */
#include "engine/core/data.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;

namespace {
// One static null value, so J can return a reference even for a node that points at nothing.
const Json& NullJson() {
    static const Json null;
    return null;
}
const Json& J(const void* v) {
    return v ? *static_cast<const Json*>(v) : NullJson();
}
}  // namespace

DataNode::DataNode() = default;

// The first parse runs with exceptions off and reports failure through a discarded value, so bad
// input without an error string costs no throw.
std::optional<DataNode> DataNode::Parse(std::string_view text, std::string* error) {
    auto doc = std::make_shared<Json>(Json::parse(text.begin(), text.end(), nullptr, false));
    if (doc->is_discarded()) {
        if (error) {
            // Parse again with exceptions to learn where it broke.
            try {
                Json probe = Json::parse(text.begin(), text.end());
                (void)probe;
            } catch (const Json::exception& e) {
                // Syntax errors and numbers beyond a double ("1e400") alike.
                *error = e.what();
            }
        }
        return std::nullopt;
    }
    DataNode node;
    // Taken before the move below, which leaves doc empty.
    node.value_ = doc.get();
    node.document_ = std::move(doc);
    node.path_ = "";
    return node;
}

DataNode::Kind DataNode::kind() const {
    const Json& j = J(value_);
    if (j.is_boolean()) return Kind::Bool;
    if (j.is_number()) return Kind::Number;
    if (j.is_string()) return Kind::String;
    if (j.is_array()) return Kind::Array;
    if (j.is_object()) return Kind::Object;
    return Kind::Null;
}

// Counts a float with no fraction as an integer, so 3.0 passes and 3.5 doesn't.
bool DataNode::isInteger() const {
    const Json& j = J(value_);
    if (j.is_number_integer()) return true;
    if (!j.is_number_float()) return false;
    double d = j.get<double>();
    return std::floor(d) == d;
}

bool DataNode::Has(std::string_view key) const {
    const Json& j = J(value_);
    return j.is_object() && j.find(key) != j.end();
}

// The child gets its full path even when the key is missing, so a message can name the absent
// place: "stages" and then index 3 gives "/stages/3". Sharing document_ keeps the tree alive after
// the parent node is gone.
DataNode DataNode::operator[](std::string_view key) const {
    DataNode child;
    child.document_ = document_;
    child.path_ = path_ + "/" + std::string(key);
    const Json& j = J(value_);
    if (j.is_object()) {
        auto it = j.find(key);
        if (it != j.end()) child.value_ = &*it;
    }
    return child;
}

DataNode DataNode::operator[](size_t index) const {
    DataNode child;
    child.document_ = document_;
    child.path_ = path_ + "/" + std::to_string(index);
    const Json& j = J(value_);
    // The bounds check must come first, since indexing a const array past its end is undefined in
    // the library.
    if (j.is_array() && index < j.size()) child.value_ = &j[index];
    return child;
}

size_t DataNode::size() const {
    const Json& j = J(value_);
    return j.is_array() || j.is_object() ? j.size() : 0;
}

std::vector<std::string> DataNode::keys() const {
    std::vector<std::string> out;
    const Json& j = J(value_);
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it)
            out.push_back(it.key());
    return out;
}

double DataNode::AsNumber(double fallback) const {
    const Json& j = J(value_);
    return j.is_number() ? j.get<double>() : fallback;
}

float DataNode::AsFloat(float fallback) const {
    const Json& j = J(value_);
    if (!j.is_number()) return fallback;
    // Past the ends of float a conversion is undefined: give the end instead.
    double d = j.get<double>();
    return static_cast<float>(std::clamp(d, -double(FLT_MAX), double(FLT_MAX)));
}

bool DataNode::fitsFloat() const {
    const Json& j = J(value_);
    return j.is_number() && std::fabs(j.get<double>()) <= FLT_MAX;
}

// Drops the fraction towards zero, so 2.9 reads as 2 and -2.9 as -2. A number outside the int
// range gives the fallback, where AsFloat would clamp it.
int DataNode::AsInt(int fallback) const {
    const Json& j = J(value_);
    if (!j.is_number()) return fallback;
    double d = j.get<double>();
    if (d > 2147483647.0 || d < -2147483648.0) return fallback;
    return static_cast<int>(d);
}

bool DataNode::AsBool(bool fallback) const {
    const Json& j = J(value_);
    return j.is_boolean() ? j.get<bool>() : fallback;
}

std::string DataNode::AsString(std::string fallback) const {
    const Json& j = J(value_);
    return j.is_string() ? j.get<std::string>() : fallback;
}

std::string DataNode::Dump() const {
    return J(value_).dump();
}

namespace {
// Goes through the JSON writer so that quotes, backslashes and control characters in the key are
// escaped.
std::string Key(std::string_view key) {
    return Json(std::string(key)).dump() + ":";
}
}  // namespace

// A comma goes in only when the body already has a member. Repeated keys aren't checked and would
// both be written. Text must be valid UTF-8, or the library's dump throws.
JsonLine& JsonLine::Add(std::string_view key, std::string_view value) {
    if (!body_.empty()) body_ += ",";
    body_ += Key(key) + Json(std::string(value)).dump();
    return *this;
}
JsonLine& JsonLine::Add(std::string_view key, double value) {
    if (!body_.empty()) body_ += ",";
    // JSON has no NaN or infinity, so those are written as null.
    body_ += Key(key) + (std::isfinite(value) ? Json(value).dump() : std::string("null"));
    return *this;
}
JsonLine& JsonLine::Add(std::string_view key, int value) {
    if (!body_.empty()) body_ += ",";
    body_ += Key(key) + std::to_string(value);
    return *this;
}
JsonLine& JsonLine::Add(std::string_view key, long value) {
    if (!body_.empty()) body_ += ",";
    body_ += Key(key) + std::to_string(value);
    return *this;
}
// String literals would land here, since a pointer converts to bool more readily than to
// string_view; the const char* overload in the header prevents that.
JsonLine& JsonLine::Add(std::string_view key, bool value) {
    if (!body_.empty()) body_ += ",";
    body_ += Key(key) + (value ? "true" : "false");
    return *this;
}
JsonLine& JsonLine::Add(std::string_view key, const JsonLine& object) {
    if (!body_.empty()) body_ += ",";
    // The nested object is copied as text now, so members added to it later don't show up here.
    body_ += Key(key) + object.str();
    return *this;
}
// The text goes in unescaped and unchecked, so it has to be one complete JSON value.
JsonLine& JsonLine::AddRaw(std::string_view key, std::string_view json) {
    if (!body_.empty()) body_ += ",";
    body_ += Key(key);
    body_ += json;
    return *this;
}
std::string JsonLine::str() const {
    return "{" + body_ + "}";
}

}  // namespace engine
