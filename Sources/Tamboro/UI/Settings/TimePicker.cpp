/*
 * Shows a time of day as a button and lets the user change it in a popover grid of hours and
 * quarter hours. The one piece of state is the caller's binding, a count of minutes after
 * midnight. Each press reads the binding again, works out a new count with a small arithmetic
 * helper and writes it back. The calendar's locale decides between a 24-hour grid and a 12-hour
 * one with a morning/afternoon switch, yet hours are handled as 0 to 23 in both. The ICU lookups
 * fall back to plain values when they fail, so the grid can still be drawn.
 */
#include "Tamboro/UI/Settings/TimePicker.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/fpositer.h>
#include <unicode/timezone.h>

#include "Platform/View/Accessibility.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "PlumiCore/Foundation/LocaleFormat.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Segments.hpp"
#include "Tamboro/UI/Design/Sticker.hpp"
#include "Tamboro/UI/Design/StickerButton.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"
#include "Tamboro/UI/Settings/SettingsEnvironment.hpp"

namespace plumi::settingsui {

using namespace platform;

namespace {

constexpr std::int64_t minutesPerDay = 24 * 60;

std::string utf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// Brings a stray count into the day: 1440 becomes 1439 (23:59) and -5 becomes 0.
std::int64_t clampedMinute(std::int64_t minute) { return std::clamp<std::int64_t>(minute, 0, minutesPerDay - 1); }

// Rows of `columns` cells on the grid's card surface.
View cells(const std::vector<int>& items, std::size_t columns, const std::function<View(int)>& cell) {
    // `columns` must be above zero, or `start` would never advance. 24 hours in sixes make four
    // rows, and a last row may be shorter. `cell` is called before this returns, which is why
    // callers may capture their locals by reference in it.
    std::vector<View> rows;
    for (std::size_t start = 0; start < items.size(); start += columns) {
        std::vector<View> row;
        for (std::size_t i = start; i < std::min(start + columns, items.size()); ++i) row.push_back(cell(items[i]));
        rows.push_back(HStack(HStackSpec{.alignment = VAlign::center, .spacing = 0}, std::move(row)));
    }
    return sticker(VStack(VStackSpec{.alignment = HAlign::center, .spacing = 0}, std::move(rows)).padding(4),
                   Surface::card, Radius::control, Lift::flat, false, false);
}

// `spoken` is what a screen reader reads for it; it reads selected while it
// is the bound time's.
View timeCell(const std::string& id, const std::string& text, const std::string& spoken, bool selected,
              std::function<void()> action) {
    ControlActions actions{.onTap = std::move(action),
                           .cursor = CursorStyle::arrow,
                           .accessibility = {.label = spoken, .selected = selected}};
    return Control(id, std::move(actions), [text, selected](const ControlState& state) {
        const ViewShape shape = ViewShape::roundedRectangle(8);
        View label = typeStyle(Text(text), TypeToken::caption, FontWeight::bold)
                         .foregroundColor(selected ? Role::onSelected() : Role::text())
                         .frame(FlexFrameSpec{.maxWidth = unbounded})
                         .frame(FrameSpec{.height = 24})
                         .background(
                             ShapeView(shape, ShapeStyle(selected ? Role::selected() : ViewColor(Color::clear()))));
        // The outline marks a hovered cell only while it is unselected, as the filled shape
        // already marks the chosen one.
        if (state.hovered && !selected)
            label = label.overlay(StrokeView(shape, ShapeStyle(Role::line()), StrokeStyle{.width = 1.5}, true));
        return label;
    });
}

std::string shortTimeText(std::int64_t minute, const Calendar& calendar) {
    minute = clampedMinute(minute);
    // Only the hour and minute matter here; the date is a fixed day that gives the formatter a
    // full moment to work on.
    auto t = calendar.date(2001, 1, 1, static_cast<int>(minute / 60), static_cast<int>(minute % 60));
    // With no such moment the time is put together by hand, padding the minutes: 545 gives "9:05".
    if (!t) return std::to_string(minute / 60) + ":" + (minute % 60 < 10 ? "0" : "") + std::to_string(minute % 60);
    return LocaleFormat::shortTime(*t, calendar);
}

const StickerButtonStyle compactSecondary{StickerButtonStyle::Kind::secondary, StickerButtonStyle::Size::compact, false,
                                          false};

}  // namespace

namespace TimeGrid {

// Any ICU failure answers false, which leads to the 24-hour layout, where every hour is shown and
// no AM/PM words are needed.
bool twelveHours(const std::string& localeId) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icu::Locale(localeId.c_str()), status));
    if (U_FAILURE(status)) return false;
    const UDateFormatHourCycle cycle = generator->getDefaultHourCycle(status);
    if (U_FAILURE(status)) return false;
    return cycle == UDAT_HOUR_CYCLE_11 || cycle == UDAT_HOUR_CYCLE_12;
}

// Formats a whole short time and cuts out just the hour field, so the locale's own digits and zero
// padding are kept. Every way out other than a found hour field gives the plain decimal number,
// including an hour outside 0 to 23.
std::string hourText(int hour, const std::string& localeId) {
    const std::string decimal = std::to_string(hour);
    if (hour < 0 || hour > 23) return decimal;
    std::unique_ptr<icu::DateFormat> formatter(
        icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, icu::Locale(localeId.c_str())));
    if (!formatter) return decimal;
    // In UTC on the epoch's day the hour has no daylight-saving gap to fall into.
    formatter->adoptTimeZone(icu::TimeZone::createTimeZone("Etc/UTC"));
    UErrorCode status = U_ZERO_ERROR;
    icu::FieldPositionIterator positions;
    icu::UnicodeString out;
    // UDate counts milliseconds from the epoch, so hour 9 is 32400000, which is 09:00 in UTC.
    // `positions` records where each field landed in `out`.
    formatter->format(static_cast<UDate>(hour) * 3600000.0, out, &positions, status);
    if (U_FAILURE(status)) return decimal;
    icu::FieldPosition position;
    while (positions.next(position)) {
        const int field = position.getField();
        // These are the four ways a pattern can count hours: 0-23, 1-24, 0-11 and 1-12. The
        // substring only borrows the text of `out`, so it is turned into a std::string before
        // returning.
        if (field == UDAT_HOUR_OF_DAY0_FIELD || field == UDAT_HOUR_OF_DAY1_FIELD || field == UDAT_HOUR0_FIELD ||
            field == UDAT_HOUR1_FIELD)
            return utf8(out.tempSubStringBetween(position.getBeginIndex(), position.getEndIndex()));
    }
    return decimal;
}

std::pair<std::string, std::string> amPm(const std::string& localeId) {
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(icu::Locale(localeId.c_str()), status);
    if (U_FAILURE(status)) return {"AM", "PM"};
    std::int32_t count = 0;
    // The array belongs to `symbols`, so both strings are copied out before it is destroyed. Index
    // 0 is AM and index 1 is PM.
    const icu::UnicodeString* strings = symbols.getAmPmStrings(count);
    if (!strings || count < 2) return {"AM", "PM"};
    return {utf8(strings[0]), utf8(strings[1])};
}

std::string hourName(int hour, const std::string& localeId, bool twelve) {
    // The 24-hour name is the bare number, so a cell that shows "09" is still read as "9".
    if (!twelve) return std::to_string(hour);
    const auto [am, pm] = amPm(localeId);
    return hourText(hour, localeId) + " " + (hour < 12 ? am : pm);
}

std::vector<int> hours(std::int64_t minute, bool twelve) {
    std::vector<int> out;
    // 720 is noon. A minute of 545 lists hours 0 to 11 and one of 780 lists 12 to 23; the 24-hour
    // layout starts at 0 whatever the minute.
    const int first = twelve && clampedMinute(minute) >= 720 ? 12 : 0;
    for (int h = first; h < (twelve ? first + 12 : 24); ++h) out.push_back(h);
    return out;
}

// Taking the hour modulo 12 first makes the move work from either half. 555 (9:15) moved to the
// afternoon is 15 + (9 + 12) * 60 = 1275 (21:15), and moving 1275 back gives 555. A time already
// in the wanted half stays as it is.
std::int64_t inHalf(std::int64_t minute, bool pm) {
    minute = clampedMinute(minute);
    return minute % 60 + ((minute / 60) % 12 + (pm ? 12 : 0)) * 60;
}

// Keeps the minutes and replaces the hour: 555 with hour 14 becomes 840 + 15 = 855 (14:15).
std::int64_t withHour(std::int64_t minute, int hour) {
    return std::clamp(hour, 0, 23) * 60 + clampedMinute(minute) % 60;
}

// The integer division drops the old minutes before the new ones are added: 555 with 30 becomes
// 540 + 30 = 570 (9:30).
std::int64_t withMinute(std::int64_t minute, int quarter) {
    return clampedMinute(minute) / 60 * 60 + std::clamp(quarter, 0, 59);
}

View view(const std::string& id, const Binding<std::int64_t>& minute, const Calendar& calendar,
          std::function<void()> done) {
    const std::string locale = calendar.localeId();
    const bool twelve = twelveHours(locale);
    // This snapshot only decides which cells are drawn as selected. The press handlers call
    // minute() afresh instead, so an hour press followed by a minute press builds on the first
    // result.
    const std::int64_t value = minute();
    auto set = minute.set;
    std::vector<View> parts;
    if (twelve) {
        const auto [am, pm] = amPm(locale);
        // False stands for the morning and true for the afternoon, with 719 (11:59) the last
        // morning minute. Switching also changes which twelve hours the grid below lists.
        parts.push_back(Segments<bool>{id + ".half",
                                       {false, true},
                                       value > 719,
                                       [set, minute](const bool& isPm) { set(inHalf(minute(), isPm)); },
                                       StickerButtonStyle::Size::compact,
                                       [am = am, pm = pm](const bool& isPm) { return isPm ? pm : am; }}
                            .view()
                            .id(id + ".half"));
    }
    // The arrows move the focus within each grid, a row at a time up and down.
    parts.push_back(cells(hours(value, twelve), 6, [&](int h) {
                        // The action captures by value because it runs on a later press, when this
                        // function's locals are gone. It does not call `done`, so the grid stays
                        // open for picking the minutes.
                        return timeCell(id + ".hour." + std::to_string(h), hourText(h, locale),
                                        hourName(h, locale, twelve), value / 60 == h,
                                        [minute, set, h] { set(withHour(minute(), h)); });
                    }).environment(arrowGroupKey, ArrowGroup{.id = id + ".hours", .columns = 6}));
    parts.push_back(cells({0, 15, 30, 45}, 4, [&](int m) {
                        char text[8];
                        std::snprintf(text, sizeof text, ":%02d", m);
                        // A time off the quarters, such as 9:10, leaves all four cells unselected,
                        // and pressing an hour keeps its 10 minutes.
                        return timeCell(id + ".minute." + std::to_string(m), text, text, value % 60 == m,
                                        [minute, set, m, done] {
                                            set(withMinute(minute(), m));
                                            // `done` comes after the write, so the new time is
                                            // already set when the popover closes. It may be
                                            // empty, as it is by default.
                                            if (done) done();
                                        });
                    }).environment(arrowGroupKey, ArrowGroup{.id = id + ".minutes", .columns = 4}));
    return VStack(VStackSpec{.alignment = HAlign::center, .spacing = 8}, std::move(parts))
        .frame(FrameSpec{.width = 200})
        .padding(4)
        .background(Fill(ShapeStyle(Role::page())))
        .foregroundColor(Role::text())
        .id(id + ".grid");
}

}  // namespace TimeGrid

View timeChoice(const std::string& id, const Binding<std::int64_t>& minute, const Calendar& calendar) {
    return EnvironmentReader([id, minute, calendar](const Environment& env) {
        // Without a settings UI in the environment the button still shows the time, but a tap does
        // nothing.
        SettingsUi* ui = env[settingsUiKey];
        View label = HStack(
            HStackSpec{.alignment = VAlign::center, .spacing = 8},
            {Text(shortTimeText(minute(), calendar)), SymbolView("chevron.down", rawValue(IconSize::small))});
        // Named by what it sets ("Monday: from"), its value the time shown:
        // a row's two times read alike.
        const std::string shown = shortTimeText(minute(), calendar);
        const std::string name = env[accessibilityKey].label;
        View button = Control(
            id,
            ControlActions{.onTap =
                               [ui, id, minute, calendar] {
                                   if (!ui) return;
                                   // The grid is given the button's own id as the prefix for its
                                   // cells, and the popover's `close` as its `done`, so a minute
                                   // press closes it.
                                   ui->showPopover(id, [id, minute, calendar](std::function<void()> close) {
                                       return TimeGrid::view(id, minute, calendar, close);
                                   });
                               },
                           .accessibility = {.label = name.empty() ? shown : name, .value = shown}},
            [label](const ControlState& state) {
                return EnvironmentReader([label, state](const Environment& e) {
                    return compactSecondary.body(typeStyle(label, compactSecondary.metrics().token, FontWeight::bold),
                                                 state, e);
                });
            });
        // It opens the time grid: read as collapsed until it does.
        return accessibility(button.fixedSize(), {.expanded = false});
    });
}

}  // namespace plumi::settingsui
