/*
 * Works out who captures the screen from a PipeWire dump tool's JSON output. The framer cuts the
 * lines into complete top-level JSON values, the graph merges each value into its table of
 * objects, and the capturers are then read from the links between nodes. A link counts when its
 * output node is a screen source; the node at its input end, or that node's client, supplies the
 * name. The rest builds the tool's commands and finds the server's socket.
 */
#include "Tamboro/System/Capture/PipeWireCapture.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace plumi {

namespace {

using nlohmann::json;

// The result points into `object` and lives no longer than it. Null covers both a missing key and
// a value that is not an object.
const json* member(const json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string textProp(const json& props, const char* key) {
    const json* value = member(props, key);
    if (value && value->is_string()) return value->get<std::string>();
    // Numbers become decimal text, so callers can treat both forms alike.
    if (value && value->is_number_integer()) return std::to_string(value->get<std::int64_t>());
    return {};
}

const json& propsOf(const json& object) {
    // Static, so that a reference to it can be returned when an object has no properties.
    static const json empty = json::object();
    const json* info = member(object, "info");
    if (!info) return empty;
    const json* props = member(*info, "props");
    return props && props->is_object() ? *props : empty;
}

std::string typeOf(const json& object) {
    const json* type = member(object, "type");
    return type && type->is_string() ? type->get<std::string>() : std::string();
}

// Takes 42 and "42" alike; "42x" and "" give nothing, because the whole text must be a number.
std::optional<std::int64_t> idOf(const json& value) {
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_string()) {
        char* end = nullptr;
        const std::string text = value.get<std::string>();
        const long long n = std::strtoll(text.c_str(), &end, 10);
        if (end && *end == '\0' && !text.empty()) return n;
    }
    return std::nullopt;
}

bool isScreenSource(const json& node) {
    const json& props = propsOf(node);
    if (textProp(props, "media.class") != "Video/Source") return false;
    if (textProp(props, "media.role") == "Camera") return false;
    // Cameras come from a capture device API; a screencast is a plain stream.
    for (auto it = props.begin(); it != props.end(); ++it) {
        const std::string& key = it.key();
        // rfind at position 0 is a prefix test: a key such as "api.v4l2.path" matches, while
        // "device.api" must match in full.
        if (key == "device.api" || key.rfind("api.v4l2", 0) == 0 || key.rfind("api.libcamera", 0) == 0) return false;
    }
    return true;
}

class PipeWireDecoder final : public CaptureLineDecoder {
public:
    // Returns the capturers after the last value completed in this line. An empty list says no one
    // captures now; nothing says no valid value was completed.
    std::optional<std::vector<std::string>> line(std::string_view text) override {
        std::optional<std::vector<std::string>> result;
        for (const auto& value : framer_.feed(text)) {
            json update = json::parse(value, nullptr, /*allow_exceptions=*/false);
            // Malformed JSON is skipped and the graph stays as it was.
            if (update.is_discarded()) continue;
            graph_.apply(update);
            result = graph_.screenCapturers();
        }
        return result;
    }

private:
    JsonValueFramer framer_;
    PipeWireGraph graph_;
};

}  // namespace

void PipeWireGraph::apply(const json& update) {
    // The tool may send a list of objects; each is applied in turn, by the same rules.
    if (update.is_array()) {
        for (const auto& object : update) apply(object);
        return;
    }
    const json* idValue = member(update, "id");
    if (!idValue) return;
    auto id = idOf(*idValue);
    if (!id) return;
    const json* info = member(update, "info");
    // A JSON null differs from a missing "info": the first removes the object, the second is an
    // ordinary partial change.
    if (info && info->is_null()) {  // the object went away
        objects_.erase(*id);
        return;
    }
    // Inserts an unknown object whole and leaves a known one untouched for the merge below.
    auto [it, inserted] = objects_.try_emplace(*id, update);
    if (inserted) return;
    // A change may carry only part of an object: merge it in.
    for (auto field = update.begin(); field != update.end(); ++field) {
        // Merges "info" one level deep: with {state, props} stored, an update holding just props
        // keeps state but replaces props entirely. If no "info" object is stored yet, the new one
        // is taken as it is.
        if (field.key() == "info" && field->is_object() && it->second["info"].is_object()) {
            for (auto part = field->begin(); part != field->end(); ++part) it->second["info"][part.key()] = *part;
        } else {
            it->second[field.key()] = *field;
        }
    }
}

std::vector<std::string> PipeWireGraph::screenCapturers() const {
    std::vector<std::string> result;
    for (const auto& [id, link] : objects_) {
        if (typeOf(link) != "PipeWire:Interface:Link") continue;
        const json* info = member(link, "info");
        if (!info) continue;
        const json* out = member(*info, "output-node-id");
        const json* in = member(*info, "input-node-id");
        if (!out || !in) continue;
        auto outId = idOf(*out), inId = idOf(*in);
        if (!outId || !inId) continue;
        auto source = objects_.find(*outId);
        auto sink = objects_.find(*inId);
        // Both ends must be known; a link seen before its nodes starts to count on a later pass,
        // once they have arrived.
        if (source == objects_.end() || sink == objects_.end() || !isScreenSource(source->second)) continue;

        const json& nodeProps = propsOf(sink->second);
        const json* clientProps = nullptr;
        // value() throws on anything but an object, which propsOf() rules out. A missing id
        // becomes null, and idOf() turns that into nothing.
        if (auto clientId = idOf(nodeProps.value("client.id", json()))) {
            if (auto client = objects_.find(*clientId); client != objects_.end())
                clientProps = &propsOf(client->second);
        }
        std::string identifier;
        // The key's rank comes before the place it is found: a node's "application.id" beats its
        // client's "application.name". For the same key the client is asked first.
        for (const char* key :
             {"pipewire.access.portal.app_id", "application.id", "application.process.binary", "application.name"}) {
            if (clientProps) identifier = textProp(*clientProps, key);
            if (identifier.empty()) identifier = textProp(nodeProps, key);
            if (!identifier.empty()) break;
        }
        // Last resort; a consumer without even a node name is left out of the list.
        if (identifier.empty()) identifier = textProp(nodeProps, "node.name");
        if (identifier.empty()) continue;
        // An app with several links to screen sources is listed once.
        if (std::find(result.begin(), result.end(), identifier) == result.end()) result.push_back(identifier);
    }
    return result;
}

// Depth, string and escape state survive between calls, so a value may span many lines. Brackets
// inside strings do not count: in [{"a":"]"}] the depth goes 1, 2, 1, 0 and the quoted bracket
// changes nothing.
std::vector<std::string> JsonValueFramer::feed(std::string_view line) {
    std::vector<std::string> values;
    for (char c : line) {
        if (depth_ == 0 && !inString_) {
            // Stray closing brackets are skipped here too, so the depth never drops below zero.
            if (c != '[' && c != '{') continue;  // between values
            pending_.clear();
            overflow_ = false;
        }
        if (!overflow_) pending_ += c;
        if (inString_) {
            if (escaped_) {
                // The character after a backslash is taken literally, so \" does not end the
                // string.
                escaped_ = false;
            } else if (c == '\\') {
                escaped_ = true;
            } else if (c == '"') {
                inString_ = false;
            }
        } else if (c == '"') {
            inString_ = true;
        } else if (c == '[' || c == '{') {
            ++depth_;
        } else if (c == ']' || c == '}') {
            if (--depth_ == 0) {
                if (!overflow_) values.push_back(std::move(pending_));
                pending_.clear();
            }
        }
        if (!overflow_ && pending_.size() > limit_) {
            // The text is dropped but the depth is still counted, so the framer finds the end of
            // the oversized value and starts cleanly with the next.
            overflow_ = true;
            pending_.clear();
            pending_.shrink_to_fit();
        }
    }
    // Lines arrive without their feed; putting one back keeps the tokens on either side apart.
    if (depth_ > 0 && !overflow_) pending_ += '\n';
    return values;
}

std::unique_ptr<CaptureLineDecoder> makePipeWireDecoder() { return std::make_unique<PipeWireDecoder>(); }

std::filesystem::path pipeWireSocket() {
    std::filesystem::path runtime;
    if (const char* dir = std::getenv("PIPEWIRE_RUNTIME_DIR"); dir && *dir) {
        runtime = dir;
    } else if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg) {
        runtime = xdg;
    } else {
        return {};
    }
    const char* remote = std::getenv("PIPEWIRE_REMOTE");
    // An absolute PIPEWIRE_REMOTE replaces the directory, as the path operator does for an
    // absolute right side.
    return runtime / ((remote && *remote) ? remote : "pipewire-0");
}

// The environment is read once, here. When it names no directory the socket is an empty path, for
// which CaptureLog never launches the tool.
CaptureSource pipeWireCaptureSource(const std::string& tool) {
    return CaptureSource{
        .streamCommand = {tool, "--monitor"},
        .lookBackCommand = {tool},
        .makeDecoder = makePipeWireDecoder,
        .socket = pipeWireSocket(),
    };
}

// A look at this moment: the tool must be executable and the socket present. The error_code keeps
// a failed lookup from throwing, and it counts as absent.
bool pipeWireCaptureAvailable(const std::string& tool) {
    if (access(tool.c_str(), X_OK) != 0) return false;
    const std::filesystem::path socket = pipeWireSocket();
    std::error_code error;
    return !socket.empty() && std::filesystem::exists(socket, error);
}

}  // namespace plumi
