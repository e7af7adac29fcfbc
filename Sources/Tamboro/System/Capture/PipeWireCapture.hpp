#pragma once

// Screen capture as PipeWire shows it: a screencast is a video source node
// that is not a camera, and whoever links a video input stream to it captures
// the screen. `pw-dump` prints the graph as JSON arrays of objects (and with
// --monitor, later arrays with the objects that changed or went away); the
// decoder keeps the graph and states the capturers after every array.

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Tamboro/System/Capture/CaptureSource.hpp"

namespace plumi {

class PipeWireGraph {
public:
    // Folds one pw-dump array (or a single object) into the graph.
    void apply(const nlohmann::json& update);
    // The identifiers of the apps that capture the screen now, in link order,
    // each once: the portal's app id, else the application id, binary or name.
    std::vector<std::string> screenCapturers() const;

private:
    std::map<std::int64_t, nlohmann::json> objects_;
};

// Cuts pw-dump's multi-line output into whole JSON values: the text between a
// top-level opening bracket and its closing one, brackets inside strings
// ignored. A value that grows beyond the limit is dropped.
class JsonValueFramer {
public:
    explicit JsonValueFramer(std::size_t limit = 32u << 20) : limit_(limit) {}
    // Feeds one line; the complete values that end on it.
    std::vector<std::string> feed(std::string_view line);

private:
    std::size_t limit_;
    std::string pending_;
    int depth_ = 0;
    bool inString_ = false;
    bool escaped_ = false;
    bool overflow_ = false;
};

std::unique_ptr<CaptureLineDecoder> makePipeWireDecoder();

// The session's PipeWire socket (empty when there is no runtime folder).
std::filesystem::path pipeWireSocket();
// pw-dump at its fixed place; the stream follows the graph, the look-back
// prints it once. The stream waits for the session's socket.
CaptureSource pipeWireCaptureSource(const std::string& tool = "/usr/bin/pw-dump");
// Whether this session runs PipeWire and the tool is there.
bool pipeWireCaptureAvailable(const std::string& tool = "/usr/bin/pw-dump");

}  // namespace plumi
