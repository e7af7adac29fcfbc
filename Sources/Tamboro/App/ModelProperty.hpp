#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "PlumiCore/Foundation/EnumRows.hpp"
#include "Tamboro/App/Observed.hpp"

namespace plumi {

// The app model's observable properties, as its listeners hear of them. Each
// has one row in `modelPropertyRows` below, in this order; the build stops
// until a new one has its row.
enum class ModelProperty : std::uint8_t {
    settings,
    life,
    history,  // a break was recorded
    now,
    phase,
    secondsUntilBreak,
    upcomingKind,
    hold,
    typingHoldEnds,
    dragging,
    typingNow,
    snoozesRemaining,
    canSnooze,
    longestStretchToday,
    ignoringSmartPause,
    rawSmartActivity,
    canIgnoreSmartPause,
    liveShare,
    overdue,
    breatherAfter,
    nodUntil,
    okayUntil,
    today,
    headsUpVisible,
    breakScreen,
    breakTitle,
    breakSubtitle,
    readingUntil,
    celebrateUntil,
    detectorStatus,
    loginItemError,
    menuBarShowsText,
    breakHint,
    revealToken,
    settingsTurn,
    // Not a property: how many there are. New ones go above it.
    count,
};

// How often a property is written: with the moment (the tick writes it
// again every second, whether or not anything moved on screen), or only when
// something happens. A window that shows one only in part (its day, a mood
// made of it) compares what it made of it before drawing again.
enum class PropertyPace : std::uint8_t { moment, event };

// What a break window shows of a property: nothing, all of it, or only its
// day (the streak counts days; the running page follows the time through its
// own timelines).
enum class BreakScreenSight : std::uint8_t { unseen, shown, dayOnly };

// What the settings pages read of a property: nothing (the sidebar's status
// line reads the model by itself at each tick), all of it, or only what the
// window's glance makes of it (the day, the mascot's mood), which a tick
// may leave as it was.
enum class SettingsSight : std::uint8_t { unread, whole, glanced };

// One property and what its listeners need to know of it.
struct ModelPropertyRow {
    ModelProperty property;
    PropertyPace pace;
    BreakScreenSight breakScreen;
    SettingsSight settingsPage;
};

namespace modelproperty {
using enum ModelProperty;
using enum PropertyPace;
using enum BreakScreenSight;
using enum SettingsSight;

inline constexpr ModelPropertyRow rows[] = {
    {.property = settings, .pace = event, .breakScreen = shown, .settingsPage = whole},
    {.property = life, .pace = event, .breakScreen = shown, .settingsPage = whole},
    {.property = history, .pace = event, .breakScreen = shown, .settingsPage = whole},
    {.property = now, .pace = moment, .breakScreen = dayOnly, .settingsPage = glanced},
    {.property = phase, .pace = moment, .breakScreen = shown, .settingsPage = whole},
    {.property = secondsUntilBreak, .pace = moment, .breakScreen = unseen, .settingsPage = unread},
    {.property = upcomingKind, .pace = moment, .breakScreen = unseen, .settingsPage = unread},
    {.property = hold, .pace = moment, .breakScreen = unseen, .settingsPage = whole},
    {.property = typingHoldEnds, .pace = moment, .breakScreen = unseen, .settingsPage = unread},
    {.property = dragging, .pace = moment, .breakScreen = unseen, .settingsPage = glanced},
    {.property = typingNow, .pace = moment, .breakScreen = unseen, .settingsPage = unread},
    {.property = snoozesRemaining, .pace = moment, .breakScreen = unseen, .settingsPage = unread},
    {.property = canSnooze, .pace = moment, .breakScreen = shown, .settingsPage = unread},
    {.property = longestStretchToday, .pace = moment, .breakScreen = unseen, .settingsPage = unread},
    {.property = ignoringSmartPause, .pace = moment, .breakScreen = unseen, .settingsPage = whole},
    {.property = rawSmartActivity, .pace = moment, .breakScreen = unseen, .settingsPage = whole},
    {.property = canIgnoreSmartPause, .pace = moment, .breakScreen = unseen, .settingsPage = whole},
    {.property = liveShare, .pace = moment, .breakScreen = unseen, .settingsPage = whole},
    {.property = overdue, .pace = moment, .breakScreen = unseen, .settingsPage = unread},
    {.property = breatherAfter, .pace = moment, .breakScreen = unseen, .settingsPage = unread},
    {.property = nodUntil, .pace = moment, .breakScreen = unseen, .settingsPage = glanced},
    {.property = okayUntil, .pace = moment, .breakScreen = unseen, .settingsPage = glanced},
    {.property = today, .pace = event, .breakScreen = shown, .settingsPage = whole},
    {.property = headsUpVisible, .pace = moment, .breakScreen = unseen, .settingsPage = glanced},
    {.property = breakScreen, .pace = event, .breakScreen = shown, .settingsPage = unread},
    {.property = breakTitle, .pace = event, .breakScreen = shown, .settingsPage = unread},
    {.property = breakSubtitle, .pace = event, .breakScreen = shown, .settingsPage = unread},
    {.property = readingUntil, .pace = event, .breakScreen = unseen, .settingsPage = glanced},
    {.property = celebrateUntil, .pace = event, .breakScreen = unseen, .settingsPage = glanced},
    {.property = detectorStatus, .pace = event, .breakScreen = unseen, .settingsPage = whole},
    {.property = loginItemError, .pace = event, .breakScreen = unseen, .settingsPage = whole},
    {.property = menuBarShowsText, .pace = event, .breakScreen = unseen, .settingsPage = whole},
    {.property = breakHint, .pace = event, .breakScreen = shown, .settingsPage = unread},
    {.property = revealToken, .pace = event, .breakScreen = shown, .settingsPage = unread},
    {.property = settingsTurn, .pace = event, .breakScreen = unseen, .settingsPage = whole},
};
}  // namespace modelproperty

inline constexpr auto& modelPropertyRows = modelproperty::rows;
inline constexpr std::size_t modelPropertyCount = std::size(modelPropertyRows);

static_assert(rowsFollowTheEnum(modelPropertyRows, &ModelPropertyRow::property),
              "each ModelProperty needs its row in modelPropertyRows, in the enum's order");

constexpr const ModelPropertyRow& rowOf(ModelProperty property) {
    return modelPropertyRows[static_cast<std::size_t>(property)];
}

// A set of properties: what a listener reads.
class ModelProperties {
public:
    constexpr ModelProperties() = default;
    constexpr ModelProperties(std::initializer_list<ModelProperty> properties) {
        for (ModelProperty property : properties) bits_ |= bit(property);
    }
    static constexpr ModelProperties all() {
        ModelProperties set;
        for (const ModelPropertyRow& row : modelPropertyRows) set.bits_ |= bit(row.property);
        return set;
    }
    // The properties whose row passes `test`.
    template <class Test>
    static constexpr ModelProperties where(Test test) {
        ModelProperties set;
        for (const ModelPropertyRow& row : modelPropertyRows)
            if (test(row)) set.bits_ |= bit(row.property);
        return set;
    }
    constexpr bool contains(ModelProperty property) const { return (bits_ & bit(property)) != 0; }
    friend constexpr bool operator==(ModelProperties, ModelProperties) = default;

private:
    static constexpr std::uint64_t bit(ModelProperty property) {
        return std::uint64_t{1} << static_cast<unsigned>(property);
    }
    std::uint64_t bits_ = 0;
};
static_assert(modelPropertyCount <= 64, "ModelProperties holds a set in 64 bits");

// The properties the tick writes again every second.
inline constexpr ModelProperties momentProperties = ModelProperties::where(
    [](const ModelPropertyRow& row) { return row.pace == PropertyPace::moment; });
// The properties a break window shows, whole or by the day.
inline constexpr ModelProperties breakScreenProperties = ModelProperties::where(
    [](const ModelPropertyRow& row) { return row.breakScreen != BreakScreenSight::unseen; });

using ModelChanges = Changes<ModelProperty>;
template <class T>
using ModelObserved = Observed<T, ModelProperty>;

// Subscribes `listener` to the changes of the properties it reads only.
inline std::uint64_t subscribe(ModelChanges& changes, ModelProperties reads, ModelChanges::Listener listener) {
    return changes.subscribe([reads, listener = std::move(listener)](ModelProperty property) {
        if (reads.contains(property)) listener(property);
    });
}

}  // namespace plumi
