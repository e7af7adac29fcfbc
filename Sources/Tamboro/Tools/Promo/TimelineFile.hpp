#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Reading the JSON timelines of the video modes: every listed key is
// required with its exact type, keys not listed are ignored, and any fault
// throws TimelineError, which the modes turn into one "could not read" line.
namespace plumi::TimelineFile {

class TimelineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole file parsed as JSON; throws when it cannot be read, is too big
// for a timeline or is not JSON.
nlohmann::json load(const std::filesystem::path& path);

const nlohmann::json& member(const nlohmann::json& object, const char* key);
// A finite number (with or without a fraction).
double number(const nlohmann::json& object, const char* key);
std::string text(const nlohmann::json& object, const char* key);
const nlohmann::json& array(const nlohmann::json& object, const char* key);
std::vector<double> numbers(const nlohmann::json& object, const char* key);
// Throws unless lower <= value <= upper.
double within(double value, double lower, double upper, const char* what);

// Sane bounds for what a timeline may ask of the renderer.
inline constexpr double maxFps = 240;
inline constexpr double maxSeconds = 3600;
inline constexpr double minSide = 16;
inline constexpr double maxSide = 8192;

// Whether writing `output` would overwrite the timeline itself.
bool isSameFile(const std::filesystem::path& timeline, const std::filesystem::path& output);

}  // namespace plumi::TimelineFile
