#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace plumi {

// The daylight-saving rule of a POSIX TZ string ("CET-1CEST,M3.5.0,M10.5.0/3"),
// which a zone file's footer gives for the times after its last transition.
struct PosixZoneRule {
    struct DayRule {
        enum class Kind { julianNoLeap, zeroBased, monthWeekDay } kind = Kind::monthWeekDay;
        int day = 0;  // Jn: 1...365; n: 0...365; M: weekday 0 (Sunday)...6
        int month = 0, week = 0;
        std::int32_t time = 7200;  // seconds of local time, may be negative or past a day
    };
    std::int32_t standardOffset = 0;  // seconds east of UTC
    std::optional<std::int32_t> daylightOffset;
    DayRule start, end;

    static std::optional<PosixZoneRule> parse(std::string_view text);
    std::int32_t offsetAt(std::int64_t utc) const;
    // The moments the offset changes in the years around [from, to], in order.
    void transitionsAround(std::int64_t from, std::int64_t to, std::vector<std::int64_t>& out) const;
};

// A zone's offsets from UTC through history, as a TZif file (RFC 8536,
// versions 1 to 3) holds them. All times are seconds since 1970 UTC.
class TimeZoneRules {
public:
    // Nothing for a file that is not a well-formed TZif file.
    static std::optional<TimeZoneRules> parse(std::string_view bytes);
    static TimeZoneRules fixed(std::int32_t offset);

    std::int32_t offsetAt(std::int64_t utc) const;
    // The instant a local (wall-clock) time names: the first of two when the
    // clock was set back, the moment of the change when it was skipped.
    std::int64_t fromLocal(std::int64_t local) const;
    // The last change of offset at or before `utc`.
    std::optional<std::int64_t> previousTransition(std::int64_t utc) const;

private:
    void transitionsAround(std::int64_t from, std::int64_t to, std::vector<std::int64_t>& out) const;

    std::vector<std::int64_t> times_;
    std::vector<std::int32_t> offsets_;  // in force from the transition of the same index
    std::int32_t initialOffset_ = 0;     // before the first transition
    std::optional<PosixZoneRule> footer_;
};

}  // namespace plumi
