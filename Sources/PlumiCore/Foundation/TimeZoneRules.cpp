/*
 * Reads compiled zone files (TZif) and POSIX TZ strings, and answers from them which offset holds
 * at a moment, when it changes and which moment a local time means. Parsing a file yields an
 * ascending table of the moments where the offset changes, an offset for the time before them and,
 * if the file ends in a usable TZ string, a footer rule for the time after them. Lookups choose
 * between table and footer by the last table entry, and the conversion from local time is built on
 * those lookups. Moments are whole seconds since 1970 and offsets are seconds east of UTC.
 */
#include "PlumiCore/Foundation/TimeZoneRules.hpp"

#include <algorithm>
#include <cstddef>

#include "PlumiCore/Foundation/CivilDate.hpp"

namespace plumi {

namespace {

// No zone has ever been more than a day off UTC; a whole skipped day
// (Samoa, 2011) moves the clock by 24 hours.
constexpr std::int32_t largestZoneOffset = 26 * 3600;
// A local time and its UTC moment differ by the zone's offset. Offsets from a file's type table
// stay below 26 hours, so three days either way hold the moment and the changes next to it.
constexpr std::int64_t fromLocalWindow = 3 * CivilDate::secondsPerDay;

// A cursor over the text of a TZ string.
struct PosixReader {
    std::string_view text;
    std::size_t at = 0;

    bool done() const { return at == text.size(); }
    // The end of the text reads as '\0', which is no digit, letter or sign, so the loops over
    // digits and letters stop there without a check of their own.
    char peek() const { return done() ? '\0' : text[at]; }
    bool take(char c) {
        if (peek() != c) return false;
        ++at;
        return true;
    }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    // Fails as soon as the value passes `most`, so a long run of digits cannot overflow. The
    // cursor may have moved by then, so a caller has to give up rather than try another reading.
    // Lower bounds are left to the caller.
    std::optional<int> number(int most) {
        if (!isDigit(peek())) return std::nullopt;
        int value = 0;
        while (isDigit(peek())) {
            value = value * 10 + (text[at++] - '0');
            if (value > most) return std::nullopt;
        }
        return value;
    }
    // A zone abbreviation: letters, or anything but '>' between angle brackets.
    bool name() {
        if (take('<')) {
            const std::size_t from = at;
            while (!done() && peek() != '>') ++at;
            return at > from && take('>');
        }
        const std::size_t from = at;
        while (isAlpha(peek())) ++at;
        // Without brackets the name ends at the first character that is not a letter, and needs at
        // least three: "CET-1CEST" gives "CET" and leaves the cursor on the minus sign.
        return at - from >= 3;
    }
    // [+-]hh[:mm[:ss]] in seconds; hours reach 167 in version 3 files.
    std::optional<std::int32_t> duration() {
        int sign = 1;
        if (take('-')) sign = -1;
        else take('+');
        const auto hours = number(167);
        if (!hours) return std::nullopt;
        int minutes = 0, seconds = 0;
        if (take(':')) {
            const auto m = number(59);
            if (!m) return std::nullopt;
            minutes = *m;
            if (take(':')) {
                const auto s = number(59);
                if (!s) return std::nullopt;
                seconds = *s;
            }
        }
        // The sign covers the whole duration, not just the hours: "-1:30" is -(3600 + 1800) =
        // -5400.
        return sign * (*hours * 3600 + minutes * 60 + seconds);
    }
    // Reads one of three forms: "J60" counts days from 1 and leaves out February 29, "59" counts
    // from 0 and includes it, and "M10.5.0" is month, week and weekday with 0 for Sunday. An
    // optional "/time" follows; without it `time` keeps the default of DayRule.
    std::optional<PosixZoneRule::DayRule> dayRule() {
        using Kind = PosixZoneRule::DayRule::Kind;
        PosixZoneRule::DayRule rule;
        if (take('J')) {
            const auto n = number(365);
            if (!n || *n < 1) return std::nullopt;
            rule.kind = Kind::julianNoLeap;
            rule.day = *n;
        } else if (take('M')) {
            const auto m = number(12);
            if (!m || *m < 1 || !take('.')) return std::nullopt;
            const auto w = number(5);
            if (!w || *w < 1 || !take('.')) return std::nullopt;
            const auto d = number(6);
            if (!d) return std::nullopt;
            rule.kind = Kind::monthWeekDay;
            rule.month = *m;
            rule.week = *w;
            rule.day = *d;
        } else {
            const auto n = number(365);
            if (!n) return std::nullopt;
            rule.kind = Kind::zeroBased;
            rule.day = *n;
        }
        if (take('/')) {
            const auto time = duration();
            if (!time) return std::nullopt;
            rule.time = *time;
        }
        return rule;
    }
};

// Local seconds since 1970 at which `rule` falls in `year`.
std::int64_t localMoment(const PosixZoneRule::DayRule& rule, std::int64_t year) {
    using Kind = PosixZoneRule::DayRule::Kind;
    std::int64_t days = 0;
    switch (rule.kind) {
        case Kind::julianNoLeap:
            // Day 60 is March 1 in every year: 59 days after January 1 in a common year, and one
            // more in a leap year, when February 29 has to be stepped over.
            days = CivilDate::daysFromCivil(year, 1, 1) + rule.day - 1 +
                   (CivilDate::isLeapYear(year) && rule.day >= 60);
            break;
        case Kind::zeroBased: days = CivilDate::daysFromCivil(year, 1, 1) + rule.day; break;
        case Kind::monthWeekDay: {
            const std::int64_t first = CivilDate::daysFromCivil(year, rule.month, 1);
            const int firstWeekday = CivilDate::weekdayOfDays(first) - 1;  // 0 = Sunday
            // Finds the first such weekday of the month and adds whole weeks. Week 5 means the
            // last one, so a day past the month's end goes back by 7: for "M10.5.0" in 2026,
            // October 1 is a Thursday, the first Sunday is the 4th, and 4 + 28 = 32 becomes the
            // 25th.
            int day = 1 + (rule.day - firstWeekday + 7) % 7 + (rule.week - 1) * 7;
            while (day > CivilDate::daysInMonth(year, rule.month)) day -= 7;
            days = first + day - 1;
            break;
        }
    }
    // The time may be negative or longer than a day, which moves the moment to a neighbouring
    // date.
    return days * CivilDate::secondsPerDay + rule.time;
}

// Expects local seconds: near New Year the local and the UTC year can differ.
std::int64_t yearOf(std::int64_t local) {
    return CivilDate::civilFromDays(CivilDate::floorDiv(local, CivilDate::secondsPerDay)).year;
}

}  // namespace

// For example, "CET-1CEST,M3.5.0,M10.5.0/3" gives a standard offset of 3600, a daylight offset of
// 7200 and two dates, the second with its time set to 3:00. Text left over after the second date
// makes the whole string fail.
std::optional<PosixZoneRule> PosixZoneRule::parse(std::string_view text) {
    PosixReader in{text};
    PosixZoneRule rule;
    if (!in.name()) return std::nullopt;
    const auto standard = in.duration();
    if (!standard) return std::nullopt;
    // POSIX counts hours west of Greenwich; everything here counts east.
    rule.standardOffset = -*standard;
    // A name and an offset alone are a complete rule. The daylight offset stays empty, which the
    // lookups take as a zone that never changes.
    if (in.done()) return rule;
    if (!in.name()) return std::nullopt;
    // Daylight time is one hour ahead of standard time unless the text gives an offset of its own.
    rule.daylightOffset = rule.standardOffset + 3600;
    if (!in.done() && in.peek() != ',') {
        const auto daylight = in.duration();
        if (!daylight) return std::nullopt;
        rule.daylightOffset = -*daylight;
    }
    if (in.done()) {
        // No dates given: the rule POSIX systems take by default.
        rule.start = {.kind = DayRule::Kind::monthWeekDay, .day = 0, .month = 3, .week = 2};
        rule.end = {.kind = DayRule::Kind::monthWeekDay, .day = 0, .month = 11, .week = 1};
        return rule;
    }
    if (!in.take(',')) return std::nullopt;
    const auto start = in.dayRule();
    if (!start || !in.take(',')) return std::nullopt;
    const auto end = in.dayRule();
    if (!end || !in.done()) return std::nullopt;
    rule.start = *start;
    rule.end = *end;
    return rule;
}

std::int32_t PosixZoneRule::offsetAt(std::int64_t utc) const {
    if (!daylightOffset) return standardOffset;
    const std::int64_t year = yearOf(utc + standardOffset);
    // Each date is told by the clock in force just before it, so the start is converted with the
    // standard offset and the end with the daylight one. With offsets 3600 and 7200, a start at
    // 02:00 and an end at 03:00 both fall at 01:00 UTC.
    const std::int64_t begins = localMoment(start, year) - standardOffset;
    const std::int64_t ends = localMoment(end, year) - *daylightOffset;
    // When the start comes later in the year than the end, as in southern zones, daylight time
    // covers both ends of the year and standard time the middle. The start itself already counts
    // as daylight time, the end as standard time.
    const bool daylight = begins < ends ? (utc >= begins && utc < ends) : (utc < ends || utc >= begins);
    return daylight ? *daylightOffset : standardOffset;
}

void PosixZoneRule::transitionsAround(std::int64_t from, std::int64_t to, std::vector<std::int64_t>& out) const {
    if (!daylightOffset) return;
    // `out` may already hold earlier entries; only those added from here on are sorted and freed
    // of duplicates.
    const std::size_t first = out.size();
    for (std::int64_t year = yearOf(from) - 1; year <= yearOf(to) + 1; ++year)
        for (const std::int64_t t :
             {localMoment(start, year) - standardOffset, localMoment(end, year) - *daylightOffset})
            // A rule that keeps daylight time all year names moments where nothing changes.
            if (t >= from && t <= to && offsetAt(t - 1) != offsetAt(t)) out.push_back(t);
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    out.erase(std::unique(out.begin() + static_cast<std::ptrdiff_t>(first), out.end()), out.end());
}

namespace {

// Reads big-endian integers from a TZif file, refusing to read past its end.
struct TzifReader {
    std::string_view bytes;
    std::size_t at = 0;
    // Stays set once a read runs past the end. Later reads then give 0 without moving, so a caller
    // can make a whole run of reads and check once.
    bool failed = false;

    // `at` only moves after this check and so never passes the end, which keeps the subtraction
    // from wrapping.
    bool has(std::size_t n) const { return !failed && n <= bytes.size() - at; }
    std::uint64_t unsignedOf(std::size_t n) {
        if (!has(n)) {
            failed = true;
            return 0;
        }
        std::uint64_t value = 0;
        // The cast to unsigned char keeps bytes from 0x80 up from being widened as negative
        // numbers, which would set all the higher bits.
        for (std::size_t i = 0; i < n; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
        at += n;
        return value;
    }
    std::int64_t signedOf(std::size_t n) {
        const std::uint64_t value = unsignedOf(n);
        if (n == 8) return static_cast<std::int64_t>(value);
        const std::uint64_t sign = std::uint64_t{1} << (n * 8 - 1);
        // Extends the sign of a shorter number: the four bytes FF FF F1 F0 become 2147480048 once
        // the top bit is flipped, and taking away 2147483648 leaves -3600.
        return static_cast<std::int64_t>(value ^ sign) - static_cast<std::int64_t>(sign);
    }
    void skip(std::size_t n) {
        if (!has(n)) failed = true;
        else at += n;
    }
};

struct TzifHeader {
    char version = 0;
    std::uint32_t isutcnt = 0, isstdcnt = 0, leapcnt = 0, timecnt = 0, typecnt = 0, charcnt = 0;
};

std::optional<TzifHeader> readHeader(TzifReader& in) {
    if (!in.has(44) || in.bytes.substr(in.at, 4) != "TZif") return std::nullopt;
    TzifHeader header;
    header.version = in.bytes[in.at + 4];
    // Passes the 4-byte mark, the version and 15 unused bytes; the six counts after them complete
    // the 44 bytes checked above. The reader ends up on the first byte of the data block.
    in.skip(20);
    header.isutcnt = static_cast<std::uint32_t>(in.unsignedOf(4));
    header.isstdcnt = static_cast<std::uint32_t>(in.unsignedOf(4));
    header.leapcnt = static_cast<std::uint32_t>(in.unsignedOf(4));
    header.timecnt = static_cast<std::uint32_t>(in.unsignedOf(4));
    header.typecnt = static_cast<std::uint32_t>(in.unsignedOf(4));
    header.charcnt = static_cast<std::uint32_t>(in.unsignedOf(4));
    // Bounds well past any real zone keep a forged count from asking for gigabytes.
    if (in.failed || header.typecnt == 0 || header.typecnt > 256 || header.timecnt > 100'000 ||
        header.leapcnt > 10'000 || header.charcnt > 100'000 ||
        (header.isutcnt != 0 && header.isutcnt != header.typecnt) ||
        (header.isstdcnt != 0 && header.isstdcnt != header.typecnt))
        return std::nullopt;
    return header;
}

std::size_t blockSize(const TzifHeader& h, std::size_t timeSize) {
    // Each type takes 6 bytes (offset, daylight flag, name index) and each leap second a time and
    // a 4-byte correction. With 8-byte times, 2 transitions, 2 types and 8 name characters make 16
    // + 2 + 12 + 8 = 38 bytes.
    return h.timecnt * timeSize + h.timecnt + h.typecnt * 6 + h.charcnt + h.leapcnt * (timeSize + 4) + h.isstdcnt +
           h.isutcnt;
}

}  // namespace

std::optional<TimeZoneRules> TimeZoneRules::parse(std::string_view bytes) {
    TzifReader in{bytes};
    auto header = readHeader(in);
    if (!header) return std::nullopt;
    std::size_t timeSize = 4;
    if (header->version >= '2') {
        // Version 2 and later repeat the data with 64-bit times after the
        // 32-bit block: only the second one is read.
        if (!in.has(blockSize(*header, 4))) return std::nullopt;
        in.skip(blockSize(*header, 4));
        // The second block has a header with counts of its own, which replace the first ones for
        // everything that follows.
        header = readHeader(in);
        if (!header) return std::nullopt;
        timeSize = 8;
    }
    const TzifHeader& h = *header;
    // Checked before the vectors are made, so their sizes are covered by bytes that are really
    // there.
    if (!in.has(blockSize(h, timeSize))) return std::nullopt;

    std::vector<std::int64_t> times(h.timecnt);
    for (auto& t : times) t = in.signedOf(timeSize);
    std::vector<std::uint8_t> typeIndex(h.timecnt);
    for (auto& i : typeIndex) i = static_cast<std::uint8_t>(in.unsignedOf(1));
    std::vector<std::int32_t> typeOffsets(h.typecnt);
    for (auto& offset : typeOffsets) {
        const std::int64_t value = in.signedOf(4);
        if (value <= -largestZoneOffset || value >= largestZoneOffset) return std::nullopt;
        offset = static_cast<std::int32_t>(value);
        in.skip(2);  // is-daylight flag and abbreviation index
    }
    in.skip(h.charcnt + h.leapcnt * (timeSize + 4) + h.isstdcnt + h.isutcnt);
    if (in.failed) return std::nullopt;

    TimeZoneRules rules;
    // The first type holds for the time before the first transition. readHeader has refused files
    // without types, so it exists.
    rules.initialOffset_ = typeOffsets[0];
    std::int32_t previous = rules.initialOffset_;
    for (std::size_t i = 0; i < times.size(); ++i) {
        // offsetAt searches the table by halves and needs strictly rising times. The check comes
        // before entries are dropped, so it covers those too.
        if (typeIndex[i] >= h.typecnt || (i > 0 && times[i] <= times[i - 1])) return std::nullopt;
        // A change of name or of the daylight flag alone moves no clock.
        const std::int32_t offset = typeOffsets[typeIndex[i]];
        if (offset == previous) continue;
        rules.times_.push_back(times[i]);
        rules.offsets_.push_back(offset);
        previous = offset;
    }
    // A file that ends right after its data has no footer. If the footer's text does not parse,
    // `footer_` stays empty and the last table offset holds from then on.
    if (timeSize == 8 && in.at < bytes.size()) {
        // The footer: a TZ string between newlines for the times after the last transition.
        if (bytes[in.at] != '\n') return std::nullopt;
        const std::size_t end = bytes.find('\n', in.at + 1);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view text = bytes.substr(in.at + 1, end - in.at - 1);
        if (!text.empty()) rules.footer_ = PosixZoneRule::parse(text);
    }
    return rules;
}

TimeZoneRules TimeZoneRules::fixed(std::int32_t offset) {
    TimeZoneRules rules;
    // With no transitions and no footer, offsetAt gives this offset for any moment.
    rules.initialOffset_ = offset;
    return rules;
}

std::int32_t TimeZoneRules::offsetAt(std::int64_t utc) const {
    if (times_.empty()) return footer_ ? footer_->offsetAt(utc) : initialOffset_;
    if (utc < times_.front()) return initialOffset_;
    if (utc >= times_.back() && footer_) return footer_->offsetAt(utc);
    // Finds the first change after `utc`; the entry before it is in force, so a moment exactly on
    // a change already has the new offset. The early return for times before the table keeps the
    // index from falling below 0.
    const auto after = std::upper_bound(times_.begin(), times_.end(), utc);
    return offsets_[static_cast<std::size_t>(after - times_.begin()) - 1];
}

void TimeZoneRules::transitionsAround(std::int64_t from, std::int64_t to, std::vector<std::int64_t>& out) const {
    for (auto it = std::lower_bound(times_.begin(), times_.end(), from); it != times_.end() && *it <= to; ++it)
        out.push_back(*it);
    if (!footer_) return;
    // The footer starts one second after the last table entry, so a change that both of them know
    // is listed once and the new entries stay in rising order.
    const std::int64_t footerFrom = times_.empty() ? from : std::max(from, times_.back() + 1);
    if (footerFrom <= to) footer_->transitionsAround(footerFrom, to, out);
}

std::int64_t TimeZoneRules::fromLocal(std::int64_t local) const {
    // In a zone going from 3600 to 7200 at 01:00 UTC, local 02:30 is skipped and gives the change
    // itself, shown as 03:00. Going back at 01:00 UTC, 02:30 comes twice and the earlier one,
    // 00:30 UTC, is returned.
    const std::int64_t from = local - fromLocalWindow, to = local + fromLocalWindow;
    std::vector<std::int64_t> changes;
    transitionsAround(from, to, changes);
    // Spans of one offset in order: the first whose local times hold `local`
    // gives its first occurrence.
    for (std::size_t i = 0; i <= changes.size(); ++i) {
        const std::int64_t begins = i == 0 ? from : changes[i - 1];
        const std::int64_t ends = i == changes.size() ? to : changes[i];
        // No change lies inside a span, so the offset at its beginning holds for all of it.
        const std::int64_t utc = local - offsetAt(begins);
        if (utc >= begins && utc < ends) return utc;
    }
    // Skipped by a change that put the clock forward: the change itself is
    // the next time the clock shows.
    for (const std::int64_t change : changes)
        if (local >= change + offsetAt(change - 1) && local < change + offsetAt(change)) return change;
    // Neither a span nor a gap held the local time: the offset is looked up as if `local` were
    // UTC.
    return local - offsetAt(local);
}

std::optional<std::int64_t> TimeZoneRules::previousTransition(std::int64_t utc) const {
    std::vector<std::int64_t> changes;
    // Footer rules change at least once a year; the history may be quiet for longer.
    if (footer_ && (times_.empty() || utc > times_.back())) {
        // If the footer has no change in this window, as with a rule without daylight time, the
        // search goes on in the table.
        const std::int64_t from = utc - 400 * CivilDate::secondsPerDay;
        footer_->transitionsAround(times_.empty() ? from : std::max(from, times_.back() + 1), utc, changes);
        if (!changes.empty()) return changes.back();
    }
    // A change exactly at `utc` counts as the previous one; before the first entry there is none
    // to return.
    const auto after = std::upper_bound(times_.begin(), times_.end(), utc);
    if (after == times_.begin()) return std::nullopt;
    return *(after - 1);
}

}  // namespace plumi
