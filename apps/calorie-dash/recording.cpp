/*
 * Writes a session to a file of JSON lines and reads it back, with digests over the lines, the
 * starting store and the assets. A Writer is opened with a header, given entries and closed with
 * the frame count; it feeds each line before the end line into a running SHA-256. Load goes the
 * other way, hashing as it reads and comparing at the end line. EntryLine and ParseEntry mirror
 * each other, as do HeaderLine and ParseHeader, so a change to a key must be made on both sides.
 */
#include "recording.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "engine/prefs/player_prefs.h"

#ifndef CALORIE_DASH_VERSION
// Used when the build does not define a version.
#define CALORIE_DASH_VERSION "0"
#endif

namespace fs = std::filesystem;

namespace Recording {

namespace {
// Indexed by Entry::pointer, so the order must stay press, move, release; ParseEntry turns the
// position found here back into that number.
const char* kPointerNames[] = {"down", "move", "up"};

// These words are the keys in the file; ParseEntry tests for the same ones to tell the kind of a
// line.
const char* KindName(Entry::Kind kind) {
    switch (kind) {
        case Entry::Kind::FrameTime:
            return "dt";
        case Entry::Kind::Pointer:
            return "pointer";
        case Entry::Kind::Pause:
            return "pause";
        case Entry::Kind::Screen:
            return "screen";
        case Entry::Kind::Clock:
            return "clock";
        case Entry::Kind::RunStart:
            return "run_start";
        case Entry::Kind::RunEnd:
            return "run_end";
        case Entry::Kind::Check:
            return "check";
        case Entry::Kind::Call:
            return "call";
    }
    return "dt";
}

// Nine significant digits are enough for a float to come back to the same value when read.
std::string Vector(double x, double y) {
    char text[96];
    std::snprintf(text, sizeof(text), "[%.9g,%.9g]", x, y);
    return text;
}

std::string Vector(engine::Vector3 v) {
    char text[128];
    std::snprintf(text, sizeof(text), "[%.9g,%.9g,%.9g]", v.x, v.y, v.z);
    return text;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The kind follows from which key the line holds, tried in turn; the first match wins. The result
// is empty for a missing or negative frame, an unknown pointer name or no known key, and Load then
// refuses the file.
std::optional<Entry> ParseEntry(const engine::DataNode& node) {
    Entry e;
    e.frame = static_cast<long>(node["f"].AsNumber(-1));
    if (e.frame < 0) return std::nullopt;
    auto vec = [&](const char* key) {
        engine::DataNode v = node[key];
        return engine::Vector3(v[size_t{0}].AsFloat(), v[size_t{1}].AsFloat(), v[2].AsFloat());
    };
    if (node.Has("dt")) {
        e.kind = Entry::Kind::FrameTime;
        e.number = node["dt"].AsNumber();
    } else if (node.Has("pointer")) {
        e.kind = Entry::Kind::Pointer;
        std::string name = node["pointer"].AsString();
        auto it = std::find_if(std::begin(kPointerNames), std::end(kPointerNames),
                               [&](const char* n) { return name == n; });
        if (it == std::end(kPointerNames)) return std::nullopt;
        e.pointer = static_cast<int>(it - std::begin(kPointerNames));
        e.vector = vec("at");
    } else if (node.Has("pause")) {
        e.kind = Entry::Kind::Pause;
        e.number = node["pause"].AsBool() ? 1.0 : 0.0;
    } else if (node.Has("screen")) {
        e.kind = Entry::Kind::Screen;
        e.vector = vec("screen");
    } else if (node.Has("clock")) {
        e.kind = Entry::Kind::Clock;
        e.number = node["clock"].AsNumber();
    } else if (node.Has("run_start")) {
        e.kind = Entry::Kind::RunStart;
    } else if (node.Has("run_end")) {
        e.kind = Entry::Kind::RunEnd;
        // Kept as JSON text, which EntryLine writes back through AddRaw.
        e.text = node["run_end"].Dump();
    } else if (node.Has("check")) {
        e.kind = Entry::Kind::Check;
        e.vector = vec("check");
    } else if (node.Has("call")) {
        e.kind = Entry::Kind::Call;
        e.text = node["call"].AsString();
    } else {
        return std::nullopt;
    }
    return e;
}

// Empty when the format number differs or is absent (the -1 default never equals kFormat), or when
// the digest worked out from the stored values is not the one written beside them.
std::optional<Header> ParseHeader(const engine::DataNode& node) {
    if (node["recording"].AsInt(-1) != kFormat) return std::nullopt;
    Header h;
    h.version = node["version"].AsString();
    h.assets = node["assets"].AsString();
    h.autoplay = node["autoplay"].AsBool();
    engine::DataNode args = node["args"];
    for (size_t i = 0; i < args.size(); ++i)
        h.args.push_back(args[i].AsString());
    engine::DataNode store = node["store"];
    for (size_t i = 0; i < store.size(); ++i)
        h.store.push_back({store[i]["key"].AsString(), store[i]["type"].AsString(),
                           store[i]["value"].AsString()});
    if (StoreDigest(h.store) != node["store_digest"].AsString()) return std::nullopt;
    return h;
}
}  // namespace

const char* GameVersion() {
    return CALORIE_DASH_VERSION;
}

// The relative paths are sorted because a directory walk has no set order. Each file adds its
// name, a zero byte, its size, a zero byte and its contents: a 3-byte a.txt gives "a.txt", 0, "3",
// 0 and the 3 bytes. The size marks where the contents end, so bytes cannot pass from one file to
// the next with the same input to the digest.
std::string AssetsDigest(const std::string& assetsRoot) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(assetsRoot, ec), end; !ec && it != end;
         it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), assetsRoot, ec));
    std::sort(files.begin(), files.end());
    engine::Sha256 digest;
    for (const fs::path& file : files) {
        std::string bytes = ReadFile(fs::path(assetsRoot) / file);
        digest.Add(file.generic_string()).Add(std::string(1, '\0'));
        digest.Add(std::to_string(bytes.size())).Add(std::string(1, '\0')).Add(bytes);
    }
    return digest.Hex();
}

// Values become text that WriteStore can turn back. A key whose type cannot be told is left out.
std::vector<StoredValue> ReadStore() {
    std::vector<StoredValue> values;
    for (const std::string& key : engine::PlayerPrefs::Keys()) {
        auto type = engine::PlayerPrefs::TypeOf(key);
        if (!type) continue;
        std::string text;
        if (*type == engine::PrefType::Int) {
            text = std::to_string(engine::PlayerPrefs::GetInt(key));
        } else if (*type == engine::PrefType::Float) {
            char number[48];
            std::snprintf(number, sizeof(number), "%.9g", engine::PlayerPrefs::GetFloat(key));
            text = number;
        } else {
            text = engine::PlayerPrefs::GetString(key);
        }
        values.push_back({key, engine::PrefTypeName(*type), text});
    }
    return values;
}

// Replaces the whole store: keys absent from `values` are gone afterwards. Text of type "int" or
// "float" must start with a number, as std::stoi and std::stof throw otherwise; any other type is
// stored as a string.
void WriteStore(const std::vector<StoredValue>& values) {
    engine::PlayerPrefs::DeleteAll();
    for (const StoredValue& v : values) {
        if (v.type == "int")
            engine::PlayerPrefs::SetInt(v.key, std::stoi(v.value));
        else if (v.type == "float")
            engine::PlayerPrefs::SetFloat(v.key, std::stof(v.value));
        else
            engine::PlayerPrefs::SetString(v.key, v.value);
    }
    engine::PlayerPrefs::Save();
}

// Depends on the order of the values as well as their contents, so a header must keep the list in
// the order it was hashed.
std::string StoreDigest(const std::vector<StoredValue>& values) {
    engine::Sha256 digest;
    for (const StoredValue& v : values)
        digest.Add(v.key).Add("\n").Add(v.type).Add("\n").Add(v.value).Add("\n");
    return digest.Hex();
}

// A JSON array of already written values, appended piece by piece (GCC 12
// warns falsely on string concatenation here).
std::string JsonArray(const std::vector<std::string>& values) {
    std::string array = "[";
    for (const std::string& v : values) {
        if (array.size() > 1) array += ',';
        array += v;
    }
    array += ']';
    return array;
}

// A string as a JSON value.
std::string JsonString(const std::string& text) {
    // JsonLine does the escaping, then the value is cut out: the 5 characters before it and the
    // closing brace go. For hi the object is {"s":"hi"}, 10 characters long, and substr(5, 4)
    // leaves "hi" with its quotes.
    engine::JsonLine probe;
    probe.Add("s", text);
    std::string object = probe.str();  // {"s":"..."}
    return object.substr(5, object.size() - 6);
}

// The store digest is worked out here from `h.store`, so callers do not supply one; args and store
// go in raw since they are JSON arrays already.
std::string HeaderLine(const Header& h) {
    std::vector<std::string> args, store;
    for (const std::string& a : h.args)
        args.push_back(JsonString(a));
    for (const StoredValue& v : h.store) {
        engine::JsonLine item;
        item.Add("key", v.key).Add("type", v.type).Add("value", v.value);
        store.push_back(item.str());
    }
    engine::JsonLine line;
    line.Add("recording", kFormat)
        .Add("version", h.version)
        .Add("assets", h.assets)
        .AddRaw("args", JsonArray(args))
        .Add("autoplay", h.autoplay)
        .Add("store_digest", StoreDigest(h.store))
        .AddRaw("store", JsonArray(store));
    return line.str();
}

std::string EntryLine(const Entry& e) {
    engine::JsonLine line;
    line.Add("f", e.frame);
    const char* key = KindName(e.kind);
    switch (e.kind) {
        case Entry::Kind::FrameTime:
        case Entry::Kind::Clock:
            line.Add(key, e.number);
            break;
        case Entry::Kind::Pointer:
            // `pointer` must be 0, 1 or 2, as it indexes the name table.
            line.Add(key, kPointerNames[e.pointer]).AddRaw("at", Vector(e.vector.x, e.vector.y));
            break;
        case Entry::Kind::Pause:
            line.Add(key, e.number != 0.0);
            break;
        case Entry::Kind::Screen:
            line.AddRaw(key, Vector(e.vector.x, e.vector.y));
            break;
        case Entry::Kind::RunStart:
            line.Add(key, true);
            break;
        case Entry::Kind::RunEnd:
            // `text` must already be valid JSON, since it goes into the line as it is.
            line.AddRaw(key, e.text);
            break;
        case Entry::Kind::Check:
            line.AddRaw(key, Vector(e.vector));
            break;
        case Entry::Kind::Call:
            line.Add(key, e.text);
            break;
    }
    return line.str();
}

// Replaces the contents of an existing file. The header goes through Line, so the digest covers it
// too.
bool Writer::Open(const std::string& path, const Header& header) {
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) return false;
    Line(HeaderLine(header));
    return true;
}

// Hashes the line with its newline, just as Load does after getline has removed it. Both sides
// open the file in binary mode, so no newline is translated and the bytes agree.
void Writer::Line(const std::string& text) {
    out_ << text << '\n';
    digest_.Add(text).Add("\n");
}

void Writer::Add(const Entry& entry) {
    if (!out_.is_open()) return;
    Line(EntryLine(entry));
    // A session that stops on a crash keeps what came before it.
    if (entry.kind == Entry::Kind::Check || entry.kind == Entry::Kind::RunEnd) out_.flush();
}

// The end line goes straight to the file, not through Line: it carries the digest and cannot be
// part of it. Closing the stream makes later Add and Close calls return at once.
void Writer::Close(long frames) {
    if (!out_.is_open()) return;
    engine::JsonLine end;
    end.Add("end", frames).Add("digest", digest_.Hex());
    out_ << end.str() << '\n';
    out_.close();
}

std::optional<File> Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the recording " + path;
        return std::nullopt;
    }
    File file;
    engine::Sha256 digest;
    std::string line;
    long number = 0;
    while (std::getline(in, line)) {
        ++number;
        auto node = engine::DataNode::Parse(line);
        if (!node) {
            error = path + ":" + std::to_string(number) + ": not a line of a recording";
            return std::nullopt;
        }
        if (number == 1) {
            auto header = ParseHeader(*node);
            if (!header) {
                error = path + " is not a recording of this game (or its header was changed)";
                return std::nullopt;
            }
            file.header = *header;
        } else if (node->Has("end")) {
            // `digest` holds the lines before this one, the same span Writer::Close put into the
            // end line.
            if (node->operator[]("digest").AsString() != digest.Hex()) {
                error = path + " was changed after it was recorded (its digest does not match)";
                return std::nullopt;
            }
            file.frames = static_cast<long>(node->operator[]("end").AsNumber());
            file.complete = true;
            return file;
        } else {
            auto entry = ParseEntry(*node);
            if (!entry) {
                error = path + ":" + std::to_string(number) + ": not a line of a recording";
                return std::nullopt;
            }
            file.entries.push_back(std::move(*entry));
            // Serves as the frame count until an end line gives the recorded one: entries at
            // frames 0, 5 and 9 leave 9 here.
            file.frames = std::max(file.frames, file.entries.back().frame);
        }
        digest.Add(line).Add("\n");
    }
    if (number == 0) {
        error = path + " is empty";
        return std::nullopt;
    }
    return file;  // cut short: the session stopped before it closed the recording
}

}  // namespace Recording
