#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "PlumiCore/Mascot/PlumiDay.hpp"

// The website's daily Plumis: the mascot model picks one a day from a fixed
// first day, exactly as the app picks today's, but from a seeded generator,
// so the list is the same on every run and machine.
namespace plumi::SiteSchedule {

inline constexpr std::uint64_t seed = 0x9adfde2026c0ffeeULL;
inline constexpr const char* epoch = "2026-10-01";

// One day per index from the epoch, in date order, all from one life and one
// generator. Empty when the epoch is no day key or the count is not positive.
std::vector<PlumiDay> days(const std::string& epoch, std::int64_t count, std::uint64_t seed);

// The day's key, flavor and six traits by their raw values.
std::map<std::string, std::string> row(const PlumiDay& day);

}  // namespace plumi::SiteSchedule
