#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unicode/basictz.h>
#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/tztrans.h>

#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Foundation/FirstWeekday.hpp"

using namespace plumi;

// The calendar reads the system's zone files itself; ICU's calendar, set up
// the way the app's used to be, is the reference it must agree with.

namespace {

constexpr const char* zones[] = {
    "Europe/Berlin",
    "America/New_York",
    "Australia/Lord_Howe",  // daylight saving of half an hour
    "Asia/Kathmandu",       // +05:45
    "Pacific/Apia",         // skipped 30 December 2011 whole
    "America/Sao_Paulo",    // changed at midnight until 2019
    "UTC",
};

Time unix(double seconds) { return Time::fromUnix(seconds); }

class Reference {
public:
    explicit Reference(const char* zone) {
        UErrorCode status = U_ZERO_ERROR;
        calendar_ = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::createTimeZone(zone), icu::Locale("en_US"),
                                                             status);
        EXPECT_TRUE(U_SUCCESS(status));
        calendar_->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
        calendar_->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    }

    Calendar::Components components(Time t) {
        set(t);
        return {.year = get(UCAL_EXTENDED_YEAR),
                .month = get(UCAL_MONTH) + 1,
                .day = get(UCAL_DATE),
                .hour = get(UCAL_HOUR_OF_DAY),
                .minute = get(UCAL_MINUTE),
                .second = get(UCAL_SECOND),
                .weekday = get(UCAL_DAY_OF_WEEK)};
    }
    Time startOfDay(Time t) {
        const Calendar::Components c = components(t);
        calendar_->clear();
        calendar_->set(UCAL_EXTENDED_YEAR, c.year);
        calendar_->set(UCAL_MONTH, c.month - 1);
        calendar_->set(UCAL_DATE, c.day);
        return now();
    }
    Time adding(Time t, UCalendarDateFields field, int amount) {
        set(t);
        UErrorCode status = U_ZERO_ERROR;
        calendar_->add(field, amount, status);
        EXPECT_TRUE(U_SUCCESS(status));
        return now();
    }
    std::optional<Time> date(int year, int month, int day, int hour, int minute) {
        calendar_->clear();
        calendar_->set(UCAL_EXTENDED_YEAR, year);
        calendar_->set(UCAL_MONTH, month - 1);
        calendar_->set(UCAL_DATE, day);
        calendar_->set(UCAL_HOUR_OF_DAY, hour);
        calendar_->set(UCAL_MINUTE, minute);
        const Time t = now();
        if (get(UCAL_EXTENDED_YEAR) != year || get(UCAL_MONTH) != month - 1 || get(UCAL_DATE) != day)
            return std::nullopt;
        return t;
    }
    // Every moment the zone's offset changes between the two.
    std::vector<Time> transitions(Time from, Time to) {
        std::vector<Time> out;
        const auto* zone = dynamic_cast<const icu::BasicTimeZone*>(&calendar_->getTimeZone());
        if (!zone) return out;
        icu::TimeZoneTransition transition;
        UDate at = from.unixSeconds() * 1000;
        while (zone->getNextTransition(at, false, transition) && transition.getTime() < to.unixSeconds() * 1000) {
            at = transition.getTime();
            out.push_back(unix(at / 1000));
        }
        return out;
    }

private:
    void set(Time t) {
        UErrorCode status = U_ZERO_ERROR;
        calendar_->setTime(t.unixSeconds() * 1000, status);
    }
    int get(UCalendarDateFields field) {
        UErrorCode status = U_ZERO_ERROR;
        return calendar_->get(field, status);
    }
    Time now() {
        UErrorCode status = U_ZERO_ERROR;
        const UDate d = calendar_->getTime(status);
        EXPECT_TRUE(U_SUCCESS(status));
        return unix(d / 1000);
    }

    std::unique_ptr<icu::Calendar> calendar_;
};

bool operator==(const Calendar::Components& a, const Calendar::Components& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second && a.weekday == b.weekday;
}

std::string text(const Calendar::Components& c) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%d-%02d-%02d %02d:%02d:%02d (weekday %d)", c.year, c.month, c.day, c.hour, c.minute,
                  c.second, c.weekday);
    return buf;
}

// Moments worth asking about in a zone: every change of offset from 1900 to
// 2040 and a second, a half hour and a few hours either side; days spread
// over the centuries; and the far future, which only the files' closing
// rules describe.
std::vector<Time> momentsIn(Reference& reference) {
    std::vector<Time> moments;
    for (const Time change : reference.transitions(unix(-2'208'988'800), unix(2'208'988'800)))
        for (const double d : {-10800.0, -1800.0, -1.0, 0.0, 1.0, 1800.0, 3600.0, 10800.0})
            moments.push_back(change + d);
    for (double t = -2'208'988'800; t < 32'503'680'000; t += 3'198'277) moments.push_back(unix(t));
    for (const double far : {4'102'444'800.0, 7'258'118'400.0, 32'503'680'000.0, 253'402'300'799.0})
        for (const Time change : reference.transitions(unix(far), unix(far + 366 * 86400.0)))
            for (const double d : {-3600.0, -1.0, 0.0, 1800.0}) moments.push_back(change + d);
    return moments;
}

}  // namespace

TEST(CalendarAgainstIcu, ComponentsStartOfDayAndArithmeticAgree) {
    for (const char* zone : zones) {
        SCOPED_TRACE(zone);
        Reference reference(zone);
        const Calendar calendar(zone, "en_US");
        EXPECT_EQ(calendar.timeZoneId(), zone);
        int failures = 0;
        for (const Time t : momentsIn(reference)) {
            if (failures > 10) break;  // one fault shows in many moments: the first few tell it
            const auto ours = calendar.components(t), theirs = reference.components(t);
            if (!(ours == theirs)) {
                ++failures;
                ADD_FAILURE() << t.unixSeconds() << ": " << text(ours) << " vs ICU " << text(theirs);
                continue;
            }
            EXPECT_EQ(calendar.startOfDay(t), reference.startOfDay(t)) << t.unixSeconds();
            for (const int days : {1, -1, 7, -7, 30, -400}) {
                const auto moved = calendar.addingDays(t, days);
                ASSERT_TRUE(moved);
                if (*moved != reference.adding(t, UCAL_DATE, days)) {
                    ++failures;
                    ADD_FAILURE() << t.unixSeconds() << " + " << days << " days: " << moved->unixSeconds() << " vs ICU "
                                  << reference.adding(t, UCAL_DATE, days).unixSeconds();
                }
            }
            for (const int months : {1, -1, 13, -25}) {
                const auto moved = calendar.addingMonths(t, months);
                ASSERT_TRUE(moved);
                EXPECT_EQ(*moved, reference.adding(t, UCAL_MONTH, months))
                    << t.unixSeconds() << " + " << months << " months";
            }
        }
    }
}

// Every quarter hour of the days around each change, as a wall-clock time:
// skipped ones move to the change, repeated ones take the first, and a day
// that never happened has no times.
TEST(CalendarAgainstIcu, WallClockTimesAroundEveryChangeAgree) {
    for (const char* zone : zones) {
        SCOPED_TRACE(zone);
        Reference reference(zone);
        const Calendar calendar(zone, "en_US");
        std::vector<Time> changes = reference.transitions(unix(946'684'800), unix(1'893'456'000));  // 2000-2030
        for (const Time far : reference.transitions(unix(7'258'118'400), unix(7'258'118'400 + 366 * 86400.0)))
            changes.push_back(far);              // 2200
        changes.push_back(unix(1'325'203'200));  // Samoa's skipped day, for every zone
        int failures = 0;
        for (const Time change : changes) {
            for (int dayOffset = -1; dayOffset <= 1 && failures < 10; ++dayOffset) {
                const auto day = calendar.components(change + dayOffset * 86400.0);
                for (int minutes = 0; minutes < 24 * 60; minutes += 15) {
                    const auto ours = calendar.date(day.year, day.month, day.day, minutes / 60, minutes % 60);
                    const auto theirs = reference.date(day.year, day.month, day.day, minutes / 60, minutes % 60);
                    if (ours != theirs) {
                        ++failures;
                        ADD_FAILURE() << text(day) << " at minute " << minutes << ": "
                                      << (ours ? std::to_string(ours->unixSeconds()) : "nothing") << " vs ICU "
                                      << (theirs ? std::to_string(theirs->unixSeconds()) : "nothing");
                    }
                }
            }
        }
    }
}

TEST(CalendarAgainstIcu, WeekAndMonthIntervalsAgreeAcrossChanges) {
    for (const char* zone : zones) {
        SCOPED_TRACE(zone);
        Reference reference(zone);
        for (const int firstWeekday : {1, 2, 7}) {
            const Calendar calendar(zone, "en_US", firstWeekday);
            for (const Time change : reference.transitions(unix(1'230'768'000), unix(1'420'070'400))) {
                const Time t = change + 1800;
                const auto week = calendar.weekInterval(t);
                const auto month = calendar.monthInterval(t);
                ASSERT_TRUE(week && month);
                // The week starts on its first weekday at a day's start. (Counting
                // back over Samoa's skipped day lands a day early, as it always has.)
                EXPECT_EQ(week->start, reference.startOfDay(week->start)) << t.unixSeconds();
                const bool acrossSkippedDay = std::string(zone) == "Pacific/Apia" &&
                                              week->start < unix(1'325'376'000) && unix(1'325'203'200) < week->end;
                if (!acrossSkippedDay) {
                    EXPECT_EQ(reference.components(week->start).weekday, firstWeekday) << t.unixSeconds();
                }
                EXPECT_TRUE(week->start <= t && t < week->end);
                EXPECT_EQ(week->end, reference.startOfDay(reference.adding(week->start, UCAL_DATE, 7)));
                EXPECT_TRUE(month->start <= t && t < month->end);
                EXPECT_EQ(month->start, reference.startOfDay(month->start));
                EXPECT_EQ(calendar.components(month->start).day, 1);
                EXPECT_EQ(month->end, reference.startOfDay(reference.adding(month->start, UCAL_MONTH, 1)));
            }
        }
    }
}

// Before 15 October 1582 ICU's calendar turns Julian; this one stays
// Gregorian, so only later moments are compared.
TEST(CalendarAgainstIcu, MomentsAtTheEndsAndFractionsOfASecond) {
    const Calendar calendar("Europe/Berlin", "de_DE");
    Reference reference("Europe/Berlin");
    for (const double t : {1e17, 1e13, -12'219'292'800.0, 1'765'000'000.5, -0.25, 1'774'746'000.999}) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(calendar.components(unix(t)) == reference.components(unix(t)));
        EXPECT_NEAR(calendar.startOfDay(unix(t)).unixSeconds(), reference.startOfDay(unix(t)).unixSeconds(), 1e-3);
        EXPECT_NEAR(calendar.addingDays(unix(t), 1)->unixSeconds(),
                    reference.adding(unix(t), UCAL_DATE, 1).unixSeconds(), 1e-3);
        EXPECT_NEAR(calendar.addingMonths(unix(t), 1)->unixSeconds(),
                    reference.adding(unix(t), UCAL_MONTH, 1).unixSeconds(), 1e-3);
    }
    for (const double t : {NAN, INFINITY, -INFINITY}) {
        EXPECT_FALSE(calendar.addingDays(unix(t), 1));
        EXPECT_FALSE(calendar.addingMonths(unix(t), 1));
    }
    EXPECT_FALSE(calendar.date(9'000'000, 1, 1));
}

// A zone id is outside input that becomes a path: anything but a plain zone
// name is an unknown zone, which keeps UTC's offsets as ICU's unknown zone does.
TEST(CalendarAgainstIcu, MalformedAndUnknownZonesKeepUtc) {
    const Time t = unix(1'781'000'000);
    const auto utc = Calendar("UTC", "en_US").components(t);
    for (const char* id :
         {"Nowhere/Atall", "../../../etc/passwd", "/usr/share/zoneinfo/Europe/Berlin", "Europe/../Europe/Berlin",
          "Europe//Berlin", "Europe/Berlin/", "Europe/Berlin\n", " Europe/Berlin", "Europe/Berlin.", "-Europe",
          "posixrules", "right/Europe/Berlin", "zone.tab", "Europe", "Etc/Unknown"}) {
        SCOPED_TRACE(id);
        const Calendar calendar(id, "en_US");
        EXPECT_EQ(calendar.timeZoneId(), "Etc/Unknown");
        EXPECT_TRUE(calendar.components(t) == utc);
        EXPECT_EQ(calendar.date(2026, 6, 9, 12, 0), unix(1'781'006'400));
        // ICU's formatting calendar lands in the same zone.
        auto icu = calendar.icuCalendar(t);
        UErrorCode status = U_ZERO_ERROR;
        EXPECT_EQ(icu->get(UCAL_HOUR_OF_DAY, status), utc.hour);
    }
}

// The default zone is found once per process: each TZ is tried in a fresh
// run of this test alone, which checks the zone against ICU's.
TEST(CalendarAgainstIcu, DefaultZoneFollowsTzAsIcuDoes) {
    // Not a missing tool: a child run checks only its own zone (DefaultZoneIsTheOneIcuFinds).
    if (std::getenv("TAMBORO_ZONE_CHILD")) GTEST_SKIP() << "a child run";
    // With the zone a run must land in, where the name alone decides it.
    const std::pair<const char*, const char*> cases[] = {
        {"Asia/Kathmandu", "Asia/Kathmandu"},
        {":Europe/Berlin", "Europe/Berlin"},
        {"/usr/share/zoneinfo/Australia/Lord_Howe", nullptr},
        {"Nowhere/Atall", nullptr},
        {"CET-1CEST,M3.5.0,M10.5.0/3", nullptr},
        {"../../etc/passwd", nullptr},
        {"", nullptr},
        // Zones of the database whose names have digits or signs.
        {"Etc/GMT+1", "Etc/GMT+1"},
        {":Etc/GMT-14", "Etc/GMT-14"},
        {"America/Port-au-Prince", "America/Port-au-Prince"},
        {"America/Argentina/Buenos_Aires", "America/Argentina/Buenos_Aires"},
        // Names that leave the database are no zone of it.
        {"Etc/../Etc/GMT+1", nullptr},
        {"/usr/share/zoneinfo/Etc/GMT+1", nullptr},
        {"Etc//GMT+1", nullptr},
    };
    for (const auto& [tz, expected] : cases) {
        SCOPED_TRACE(tz);
        const std::string self = std::filesystem::read_symlink("/proc/self/exe");
        std::vector<std::string> arguments{self, "--gtest_filter=CalendarAgainstIcu.DefaultZoneIsTheOneIcuFinds"};
        std::vector<char*> argv;
        for (std::string& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> environment{std::string("TZ=") + tz, "TAMBORO_ZONE_CHILD=1"};
        if (expected) environment.push_back(std::string("TAMBORO_ZONE_EXPECTED=") + expected);
        std::vector<char*> envp;
        for (std::string& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child run failed";
    }
}

TEST(CalendarAgainstIcu, DefaultZoneIsTheOneIcuFinds) {
    // The app finds its zone before it formats anything.
    const std::string ours = Calendar().timeZoneId();
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    icu::UnicodeString id;
    zone->getID(id);
    std::string expected;
    id.toUTF8String(expected);
    if (const char* named = std::getenv("TAMBORO_ZONE_EXPECTED")) {
        EXPECT_EQ(ours, named);
    }
    EXPECT_EQ(ours, expected);
    EXPECT_EQ(Calendar::current().timeZoneId(), expected);
    // And it keeps the same offsets, a winter's and a summer's.
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar icu(zone->clone(), icu::Locale("en_US"), status);
    for (const double t : {1'767'300'000.0, 1'782'000'000.0}) {
        icu.setTime(t * 1000, status);
        const auto ours = Calendar().components(unix(t));
        EXPECT_EQ(ours.hour, icu.get(UCAL_HOUR_OF_DAY, status)) << t;
        EXPECT_EQ(ours.minute, icu.get(UCAL_MINUTE, status)) << t;
    }
}

// The first weekday comes from a table of regions rather than ICU's locale
// data: every region and every locale ICU knows must agree with it.
TEST(CalendarAgainstIcu, FirstWeekdayOfEveryRegionAndLocale) {
    std::vector<std::string> locales;
    for (const char* const* region = icu::Locale::getISOCountries(); *region; ++region) {
        locales.push_back(std::string("und_") + *region);
        locales.push_back(std::string("en_") + *region);
    }
    int32_t count = 0;
    const icu::Locale* available = icu::Locale::getAvailableLocales(count);
    for (int32_t i = 0; i < count; ++i) locales.emplace_back(available[i].getName());
    for (const char* extra : {"en_US_POSIX", "de", "ar", "en", "en_US@fw=mon", "de_DE@rg=uszzzz", "es_419", ""})
        locales.emplace_back(extra);
    for (const std::string& locale : locales) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Calendar> icu(icu::Calendar::createInstance(icu::Locale(locale.c_str()), status));
        ASSERT_TRUE(U_SUCCESS(status));
        EXPECT_EQ(FirstWeekday::ofLocale(locale), icu->getFirstDayOfWeek()) << locale;
        if (!locale.empty()) {
            EXPECT_EQ(Calendar("UTC", locale).firstWeekday(), icu->getFirstDayOfWeek()) << locale;
        }
    }
}
