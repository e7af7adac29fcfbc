#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "PlumiCore/Foundation/TimeZoneRules.hpp"

namespace plumi::TimeZoneCatalog {

// The zones of the system's time-zone database (/usr/share/zoneinfo).

// The id zones go by when none is known: it keeps UTC's offsets.
inline constexpr std::string_view unknownId = "Etc/Unknown";

// Whether `id` can name a zone: a relative path of letters, digits and
// "_+-" between single slashes. A zone id comes from outside and becomes a
// path, so nothing else is looked up.
bool isWellFormedId(std::string_view id);

// The rules of the zone `id`, or nothing when it is malformed, missing or
// not a zone file. Parsed zones are kept (a few of them), so asking again
// reads no file.
std::shared_ptr<const TimeZoneRules> rules(const std::string& id);

// The process's zone, found once and the way ICU finds it: the zone the TZ
// environment variable names (a name the database lacks keeps the system's
// standard offset for it), else, when TZ is unset or spells out a POSIX
// rule, the one /etc/localtime links to, else the unknown zone (no rules).
struct DefaultZone {
    std::string id;
    std::shared_ptr<const TimeZoneRules> rules;
};
const DefaultZone& defaultZone();

}  // namespace plumi::TimeZoneCatalog
