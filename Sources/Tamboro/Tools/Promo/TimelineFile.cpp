#include "Tamboro/Tools/Promo/TimelineFile.hpp"

#include <cmath>
#include <fstream>
#include <iterator>

namespace plumi::TimelineFile {

namespace {
// A timeline is a few kilobytes; anything this big is not one.
constexpr std::uintmax_t maxBytes = 16 * 1024 * 1024;
}  // namespace

nlohmann::json load(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw TimelineError("not a file");
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > maxBytes) throw TimelineError("too big");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw TimelineError("unreadable");
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    nlohmann::json json = nlohmann::json::parse(bytes, nullptr, false);
    if (json.is_discarded() || !json.is_object()) throw TimelineError("not a JSON object");
    return json;
}

const nlohmann::json& member(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) throw TimelineError("not an object");
    const auto found = object.find(key);
    if (found == object.end()) throw TimelineError(std::string("missing ") + key);
    return *found;
}

double number(const nlohmann::json& object, const char* key) {
    const nlohmann::json& value = member(object, key);
    if (!value.is_number()) throw TimelineError(std::string(key) + " is not a number");
    const double d = value.get<double>();
    if (!std::isfinite(d)) throw TimelineError(std::string(key) + " is not finite");
    return d;
}

std::string text(const nlohmann::json& object, const char* key) {
    const nlohmann::json& value = member(object, key);
    if (!value.is_string()) throw TimelineError(std::string(key) + " is not text");
    return value.get<std::string>();
}

const nlohmann::json& array(const nlohmann::json& object, const char* key) {
    const nlohmann::json& value = member(object, key);
    if (!value.is_array()) throw TimelineError(std::string(key) + " is not a list");
    return value;
}

std::vector<double> numbers(const nlohmann::json& object, const char* key) {
    std::vector<double> out;
    for (const nlohmann::json& value : array(object, key)) {
        if (!value.is_number() || !std::isfinite(value.get<double>()))
            throw TimelineError(std::string(key) + " holds a non-number");
        out.push_back(value.get<double>());
    }
    return out;
}

double within(double value, double lower, double upper, const char* what) {
    if (!(value >= lower && value <= upper)) throw TimelineError(std::string(what) + " out of bounds");
    return value;
}

bool isSameFile(const std::filesystem::path& timeline, const std::filesystem::path& output) {
    std::error_code ec;
    if (std::filesystem::equivalent(timeline, output, ec)) return true;
    const auto a = std::filesystem::weakly_canonical(timeline, ec);
    if (ec) return false;
    const auto b = std::filesystem::weakly_canonical(output, ec);
    return !ec && a == b;
}

}  // namespace plumi::TimelineFile
