#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

// Reading the JSON timelines of the video modes: every listed key is
// required with its exact type, keys not listed are ignored, and any fault
// throws TimelineError saying what is wrong and where ("scenes[2]:
// \"duration\" is missing"), which the modes turn into one "could not read"
// line on the error stream.
namespace plumi::TimelineFile {

class TimelineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// A fault whose text begins with its place in the file ("lines[0]: ...").
class LocatedError : public TimelineError {
public:
    using TimelineError::TimelineError;
};

// The error's text with `where` ("scenes[2]") in front.
std::string located(const std::string& where, const TimelineError& error);

// Reads one element of a list: a fault in it says which element it is in.
template <class Read>
auto at(const char* list, std::size_t index, Read read) -> decltype(read()) {
    const std::string where = std::string(list) + "[" + std::to_string(index) + "]";
    try {
        return read();
    } catch (const TimelineError& error) {
        throw LocatedError(located(where, error));
    }
}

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
// "fps": above 0 and at most maxFps.
double positiveRate(const nlohmann::json& object);

// Sane bounds for what a timeline may ask of the renderer.
inline constexpr double maxFps = 240;
inline constexpr double maxSeconds = 3600;
inline constexpr double minSide = 16;
inline constexpr double maxSide = 8192;

// `read` applied to the parsed file; nothing when the file cannot be read or
// `read` finds a fault, with what is wrong in `why`.
template <class Read>
auto readWhole(const std::filesystem::path& path, std::string* why, Read read)
    -> std::optional<decltype(read(std::declval<const nlohmann::json&>()))> {
    try {
        return read(load(path));
    } catch (const TimelineError& error) {
        if (why) *why = error.what();
    } catch (const nlohmann::json::exception& error) {
        if (why) *why = error.what();
    }
    return std::nullopt;
}

// Whether writing `output` would overwrite the timeline itself.
bool isSameFile(const std::filesystem::path& timeline, const std::filesystem::path& output);

}  // namespace plumi::TimelineFile
