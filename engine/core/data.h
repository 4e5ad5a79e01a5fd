#pragma once
// Reading authored data files (JSON) without seeing the parser: a DataNode is
// a read-only view of one value in a parsed document, with its path in the
// document ("/weightLevels/2/caloriesRange") for error messages. Missing
// members read as null nodes, so lookups can be chained and checked once.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DataNode {
  public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    DataNode();
    // Parses a document; on failure returns nothing and, if given, fills error
    // with the line and what is wrong.
    static std::optional<DataNode> Parse(std::string_view text, std::string* error = nullptr);

    Kind kind() const;
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isString() const { return kind() == Kind::String; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isObject() const { return kind() == Kind::Object; }
    bool isInteger() const;
    // The node's place in its document, like "/stages/3/path".
    const std::string& path() const { return path_; }

    bool Has(std::string_view key) const;
    DataNode operator[](std::string_view key) const;
    DataNode operator[](size_t index) const;
    size_t size() const;  // members of an object or elements of an array
    std::vector<std::string> keys() const;

    double AsNumber(double fallback = 0.0) const;
    // Numbers beyond float's range read as its ends (see fitsFloat).
    float AsFloat(float fallback = 0.0f) const;
    // A number that a float holds without becoming infinite.
    bool fitsFloat() const;
    int AsInt(int fallback = 0) const;
    bool AsBool(bool fallback = false) const;
    std::string AsString(std::string fallback = {}) const;
    // The value written back as compact JSON text.
    std::string Dump() const;

  private:
    std::shared_ptr<const void> document_;
    const void* value_ = nullptr;
    std::string path_;
};

// Builds one JSON object line, members in the order they are added.
class JsonLine {
  public:
    JsonLine& Add(std::string_view key, std::string_view value);
    JsonLine& Add(std::string_view key, const char* value) {
        return Add(key, std::string_view(value));
    }
    JsonLine& Add(std::string_view key, double value);
    JsonLine& Add(std::string_view key, int value);
    JsonLine& Add(std::string_view key, long value);
    JsonLine& Add(std::string_view key, bool value);
    // A nested object.
    JsonLine& Add(std::string_view key, const JsonLine& object);
    // A member whose value is JSON text already (an array, a line read back).
    JsonLine& AddRaw(std::string_view key, std::string_view json);
    std::string str() const;

  private:
    std::string body_;
};

}  // namespace engine
