#include "PlumiCore/Foundation/TimeZoneCatalog.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

namespace plumi::TimeZoneCatalog {

namespace {

constexpr std::string_view zoneFolder = "/usr/share/zoneinfo/";
// Zones in use at once: the user's, a test's or a preview's few.
constexpr std::size_t zonesKept = 8;
// Real zone files are a few kilobytes.
constexpr std::streamsize largestZoneFile = 1 << 20;

// The same zones with leap seconds counted or in POSIX time: the plain ones.
std::string_view withoutVariant(std::string_view id) {
    if (id.starts_with("posix/") || id.starts_with("right/")) id.remove_prefix(6);
    return id;
}

std::string_view withoutFolder(std::string_view id) {
    if (id.starts_with(zoneFolder)) id.remove_prefix(zoneFolder.size());
    return withoutVariant(id);
}

std::shared_ptr<const TimeZoneRules> load(const std::string& id) {
    if (!isWellFormedId(id)) return nullptr;
    std::ifstream file(std::string(zoneFolder) + id, std::ios::binary | std::ios::ate);
    if (!file) return nullptr;
    const std::streamsize size = file.tellg();
    if (size <= 0 || size > largestZoneFile || !file.seekg(0)) return nullptr;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!file.read(bytes.data(), size)) return nullptr;
    auto parsed = TimeZoneRules::parse(bytes);
    if (!parsed) return nullptr;
    return std::make_shared<const TimeZoneRules>(std::move(*parsed));
}

// A TZ value that names a zone rather than spelling out a POSIX rule
// ("CET-1CEST"), as ICU tells them: no digit or comma, except at most two
// digits at the very end ("Etc/GMT+1", "Etc/GMT-14"), and the four zones
// named like rules.
bool namesZone(std::string_view value) {
    for (const std::string_view named : {"PST8PDT", "MST7MDT", "CST6CDT", "EST5EDT"})
        if (value == named) return true;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t at = 0;
    while (at < value.size() && !digit(value[at]) && value[at] != ',') ++at;
    const std::size_t digitsEnd = std::min(value.size(), at + 2);
    while (at < digitsEnd && digit(value[at])) ++at;
    return at == value.size();
}

DefaultZone findDefault() {
    // TZ is read as ICU reads it, so the zone stays the one the app has
    // always shown: a named zone as it stands, a POSIX rule not at all.
    if (const char* tz = std::getenv("TZ"); tz && namesZone(tz)) {
        std::string_view value = tz;
        if (value.starts_with(':')) value.remove_prefix(1);
        value = withoutVariant(value);
        if (value.empty()) return {std::string(unknownId), nullptr};
        const std::string id(value);
        if (auto found = rules(id)) return {id, found};
        // A name the database lacks keeps the system's standard offset for it.
        tzset();
        return {id, std::make_shared<const TimeZoneRules>(TimeZoneRules::fixed(static_cast<std::int32_t>(-timezone)))};
    }
    char target[4096];
    const ssize_t length = readlink("/etc/localtime", target, sizeof target - 1);
    if (length > 0) {
        const std::string_view link(target, static_cast<std::size_t>(length));
        const std::size_t folder = link.find("/zoneinfo/");
        if (folder != std::string_view::npos) {
            const std::string id(withoutFolder(link.substr(folder + 10)));
            if (auto found = rules(id)) return {id, found};
        }
    }
    std::ifstream named("/etc/timezone");
    std::string id;
    if (named && std::getline(named, id))
        if (auto found = rules(id)) return {id, found};
    return {std::string(unknownId), nullptr};
}

}  // namespace

bool isWellFormedId(std::string_view id) {
    if (id.empty() || id.size() > 255 || id.front() == '/' || id.back() == '/') return false;
    // Files in the database's folder that are not zones of their own.
    if (id == "posixrules" || id == "localtime" || id.starts_with("posix/") || id.starts_with("right/")) return false;
    char previous = '/';
    for (const char c : id) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        const bool sign = c == '_' || c == '+' || c == '-';
        // No empty part, and no part that starts like an option or a hidden file.
        if (c == '/' ? previous == '/' : !(letter || sign) || (previous == '/' && c == '-')) return false;
        previous = c;
    }
    return true;
}

std::shared_ptr<const TimeZoneRules> rules(const std::string& id) {
    static std::mutex lock;
    // Newest last; a zone that is not there is remembered too.
    static std::vector<std::pair<std::string, std::shared_ptr<const TimeZoneRules>>> kept;
    {
        const std::lock_guard guard(lock);
        for (auto it = kept.begin(); it != kept.end(); ++it)
            if (it->first == id) {
                auto found = std::move(*it);
                kept.erase(it);
                kept.push_back(std::move(found));
                return kept.back().second;
            }
    }
    auto loaded = load(id);
    const std::lock_guard guard(lock);
    if (kept.size() >= zonesKept) kept.erase(kept.begin());
    kept.emplace_back(id, loaded);
    return loaded;
}

const DefaultZone& defaultZone() {
    static const DefaultZone zone = findDefault();
    return zone;
}

}  // namespace plumi::TimeZoneCatalog
