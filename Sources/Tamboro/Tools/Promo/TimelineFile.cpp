/*
 * Loads a timeline as JSON and hands out its values through checked readers. The typed readers go
 * through `member` for the lookup, then test the type, so a missing key and a wrong type give
 * different messages. Faults are thrown as TimelineError, and `located` puts the place in front as
 * the error passes outward through nested lists.
 */
#include "Tamboro/Tools/Promo/TimelineFile.hpp"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace plumi::TimelineFile {

namespace {
// A timeline is a few kilobytes; anything this big is not one.
constexpr std::uintmax_t maxBytes = 16 * 1024 * 1024;

std::string quoted(const char* key) { return std::string("\"") + key + "\""; }

// Six significant digits without trailing zeros: 240.0 gives "240" and 0.5 gives "0.5".
std::string numberText(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}
}  // namespace

nlohmann::json load(const std::filesystem::path& path) {
    // The error-code overloads keep filesystem failures from throwing their own exception type,
    // which `readWhole` does not catch.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) throw TimelineError("there is no such file");
    if (!std::filesystem::is_regular_file(status)) throw TimelineError("it is not a file");
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) throw TimelineError("it cannot be read: " + ec.message());
    // Checked before reading, so an oversized file is never pulled into memory. Exactly 16 MiB
    // still passes.
    if (size > maxBytes) throw TimelineError("it is too big for a timeline");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw TimelineError("it cannot be read");
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::parse_error& error) {
        // Without the library's "[json.exception...]" tag; its text says where.
        std::string why = error.what();
        if (const auto end = why.find("] "); end != std::string::npos) why.erase(0, end + 2);
        throw TimelineError("it is not JSON: " + why);
    }
    if (!json.is_object()) throw TimelineError("it is not a JSON object");
    return json;
}

// The result refers into `object`, which must outlive it.
const nlohmann::json& member(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) throw TimelineError("it is not an object");
    const auto found = object.find(key);
    if (found == object.end()) throw TimelineError(quoted(key) + " is missing");
    return *found;
}

double number(const nlohmann::json& object, const char* key) {
    const nlohmann::json& value = member(object, key);
    if (!value.is_number()) throw TimelineError(quoted(key) + " is not a number");
    // Integers are converted too, so 30 and 30.0 read alike.
    const double d = value.get<double>();
    if (!std::isfinite(d)) throw TimelineError(quoted(key) + " is not finite");
    return d;
}

std::string text(const nlohmann::json& object, const char* key) {
    const nlohmann::json& value = member(object, key);
    if (!value.is_string()) throw TimelineError(quoted(key) + " is not text");
    return value.get<std::string>();
}

const nlohmann::json& array(const nlohmann::json& object, const char* key) {
    const nlohmann::json& value = member(object, key);
    if (!value.is_array()) throw TimelineError(quoted(key) + " is not a list");
    return value;
}

// One bad element rejects the whole list and is named by its zero-based index, as in "cues"[2] for
// the third.
std::vector<double> numbers(const nlohmann::json& object, const char* key) {
    std::vector<double> out;
    std::size_t index = 0;
    for (const nlohmann::json& value : array(object, key)) {
        if (!value.is_number() || !std::isfinite(value.get<double>()))
            throw TimelineError(quoted(key) + "[" + std::to_string(index) + "] is not a number");
        out.push_back(value.get<double>());
        ++index;
    }
    return out;
}

double within(double value, double lower, double upper, const char* what) {
    // Both bounds are allowed. The negated test also rejects NaN, for which every comparison is
    // false.
    if (!(value >= lower && value <= upper))
        throw TimelineError(quoted(what) + " is " + numberText(value) + ", outside " + numberText(lower) + " to " +
                            numberText(upper));
    return value;
}

double positiveRate(const nlohmann::json& object) {
    const double fps = number(object, "fps");
    // Needed besides `within`, whose inclusive lower bound would let 0 through.
    if (!(fps > 0)) throw TimelineError("\"fps\" is " + numberText(fps) + ", not above 0");
    return within(fps, 0, maxFps, "fps");
}

// Called once per nesting level, from the inside out. A missing "start" first becomes `lines[0]:
// "start" is missing`; the outer list then joins with a dot, giving `scenes[1].lines[0]: "start"
// is missing`.
std::string located(const std::string& where, const TimelineError& error) {
    // A place inside the element extends its path: "scenes[1].lines[0]: ...".
    if (dynamic_cast<const LocatedError*>(&error)) return where + "." + error.what();
    return where + ": " + error.what();
}

bool isSameFile(const std::filesystem::path& timeline, const std::filesystem::path& output) {
    std::error_code ec;
    // Compares the files themselves, so two different paths to one file count as the same.
    if (std::filesystem::equivalent(timeline, output, ec)) return true;
    // Reached also when the output does not exist yet. The weak form accepts a path whose last
    // parts are missing, and a path that cannot be resolved counts as different.
    const auto a = std::filesystem::weakly_canonical(timeline, ec);
    if (ec) return false;
    const auto b = std::filesystem::weakly_canonical(output, ec);
    return !ec && a == b;
}

}  // namespace plumi::TimelineFile
