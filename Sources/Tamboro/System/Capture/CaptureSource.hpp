#pragma once

// Where the capture-log reader learns which apps capture the screen: a tool
// run as a child process, once streaming and once looking back, and a decoder
// that turns its output lines into lists of capturer identifiers.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plumi {

class CaptureLineDecoder {
public:
    virtual ~CaptureLineDecoder() = default;
    // One output line (without its line feed): nothing when the line does not
    // complete an attribution, else the capturers it states (possibly none).
    virtual std::optional<std::vector<std::string>> line(std::string_view text) = 0;
};

struct CaptureSource {
    std::vector<std::string> streamCommand;    // argv; the first element is the tool's path
    std::vector<std::string> lookBackCommand;  // argv
    // A fresh decoder for every stream and every look-back.
    std::function<std::unique_ptr<CaptureLineDecoder>()> makeDecoder;
    // The server socket the tool talks to, when it needs one: the stream
    // starts only while it exists and otherwise waits for it to appear. An
    // empty path: the server can never be reached here, so nothing starts.
    std::optional<std::filesystem::path> socket;
};

// Each line a JSON log event whose message states the attributions (the form
// of the system log tool's newline-delimited JSON style).
std::unique_ptr<CaptureLineDecoder> makeLogEventDecoder();

}  // namespace plumi
