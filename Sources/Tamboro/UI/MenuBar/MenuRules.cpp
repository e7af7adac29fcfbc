/*
 * Copies the app model into a plain MenuState and derives from it what the popover says and
 * offers. MenuState::of takes the full snapshot, and atMomentOf refreshes only the fields that
 * move with a tick. The rules work from their arguments alone, never from the model, and test
 * cases in a fixed order, so an earlier match hides the later ones. drawsAlike runs several of
 * these rules on two states to tell whether the difference is confined to what ticks by itself.
 */
#include <cmath>
#include <tuple>

#include "PlumiCore/Mascot/PlumiPersonality.hpp"
#include "Tamboro/App/MenuModel.hpp"
#include "Tamboro/App/Format.hpp"
#include "Tamboro/App/MenuLines.hpp"
#include "Tamboro/UI/MenuBar/MenuState.hpp"

namespace plumi {

MenuState MenuState::of(const MenuModel& model) {
    MenuState s;
    s.phase = model.phase();
    s.hold = model.hold();
    s.now = model.now();
    s.secondsUntilBreak = model.secondsUntilBreak();
    s.upcomingKind = model.upcomingKind();
    s.canIgnoreSmartPause = model.canIgnoreSmartPause();
    s.notWaitingShown = model.notWaitingShown();
    s.shareKeepsWaitingNote = model.shareKeepsWaitingNote();
    s.dragging = model.dragging();
    s.breatherAfter = model.breatherAfter();
    s.rawSmartActivity = model.rawSmartActivity();
    s.today = model.today();
    s.name = model.life().name;
    s.streak = model.streak();
    s.todaySummary = model.todaySummary();
    s.statusLine = model.statusLine();
    s.typingHoldVerb = model.typingHoldVerb();
    s.typingHoldLeft = model.typingHoldLeft();
    s.mood = model.mood();
    const BreakEngine& engine = model.engine();
    s.breakTarget = engine.breakTarget();
    s.waitingForPause = engine.waitingForPause();
    s.advanceSkipsToday = engine.advanceSkipsToday();
    // Asked for the snapshot's own time, so now has to be filled in before this.
    s.canSkipNow = engine.canSkip(s.now);
    const PlumiSettings& settings = model.settings();
    s.canSnooze = model.canSnooze();
    s.shortBreakDuration = settings.shortBreakDuration;
    s.longBreakDuration = settings.longBreakDuration;
    s.advanceSkipsPerDay = settings.advanceSkipsPerDay;
    // The next two fields keep their defaults, false and empty, unless the matching kind of pause
    // is on; statusCard reads them only in those cases.
    if (const auto* paused = std::get_if<phase::Paused>(&s.phase)) {
        if (const auto* manual = std::get_if<pause::Manual>(&paused->reason); manual && manual->until)
            s.pauseEndsToday = model.calendar().isSameDay(*manual->until, s.now);
        if (std::holds_alternative<pause::OffHours>(paused->reason))
            s.backLine = MenuLines::backLine(settings.nextOfficeHoursStart(s.now, model.calendar()), s.now,
                                             model.calendar());
    }
    return s;
}

// Phase, hold, settings and the rest stay as they were at the last full snapshot, so a change in
// any of those needs a new MenuState::of.
MenuState MenuState::atMomentOf(const MenuModel& model) const {
    MenuState s = *this;
    s.now = model.now();
    s.secondsUntilBreak = model.secondsUntilBreak();
    s.typingHoldLeft = model.typingHoldLeft();
    s.statusLine = model.statusLine();
    return s;
}

namespace MenuRules {

namespace {

bool working(const MenuState& s) { return std::holds_alternative<phase::Working>(s.phase); }

// The pointer leads into the given state and is valid only as long as that state lives and its
// hold is unchanged.
const hold::Smart* smartHold(const MenuState& s) { return s.hold ? std::get_if<hold::Smart>(&*s.hold) : nullptr; }
bool typingHold(const MenuState& s) { return s.hold && std::holds_alternative<hold::Typing>(*s.hold); }

const char* smartWord(SmartActivity::Kind kind) {
    switch (kind) {
        case SmartActivity::Kind::meeting: return "call";
        case SmartActivity::Kind::screenSharing: return "sharing";
        case SmartActivity::Kind::video: return "video";
        case SmartActivity::Kind::game: return "game";
        case SmartActivity::Kind::focusApp: return "focus";
    }
    // Reached only by a value outside the enumerators. Leaving out a default case lets compiler
    // switch warnings point at a kind that was added but not handled.
    return "";
}

HoldTag breatherTag(SmartActivity::Kind kind) {
    const char* tail = " · a short breather first";
    switch (kind) {
        case SmartActivity::Kind::meeting: return {"call ended", std::string("Call's done") + tail};
        case SmartActivity::Kind::screenSharing: return {"sharing ended", std::string("Done sharing") + tail};
        case SmartActivity::Kind::video: return {"done watching", std::string("Done watching") + tail};
        case SmartActivity::Kind::game: return {"left game", std::string("Out of the game") + tail};
        case SmartActivity::Kind::focusApp: return {"focus ended", std::string("Focus is done") + tail};
    }
    return {};
}

const char* upcomingTitle(BreakKind kind) {
    switch (kind) {
        case BreakKind::short_: return "Quick break in";
        case BreakKind::long_: return "Long break in";
        case BreakKind::custom: return "Custom break in";
        case BreakKind::natural: return "Time away in";
    }
    return "Quick break in";
}

}  // namespace

// The order is the priority when several flags are set. shareKeepsWaiting is returned only when
// the note has a value, which the view relies on when it dereferences the note.
Slot slot(const MenuState& s) {
    if (s.canIgnoreSmartPause) return Slot::dontWait;
    if (s.notWaitingShown) return Slot::notWaiting;
    if (s.shareKeepsWaitingNote) return Slot::shareKeepsWaiting;
    return Slot::none;
}

Surface countdownSurface(const MenuState& s) {
    if (!working(s)) return Surface::card;
    // Rounded up to a whole second; not-a-number counts as no time left.
    const double left = std::isnan(s.secondsUntilBreak) ? 0 : std::ceil(s.secondsUntilBreak);
    // 60.0 seconds left gives the time colour, while 60.4 rounds up to 61 and does not. Zero and
    // overdue countdowns keep the time colour.
    return left <= 60 ? Surface::time : Surface::card;
}

std::optional<HoldTag> holdTag(const MenuState& s) {
    if (const auto* smart = smartHold(s))
        return HoldTag{smartWord(smart->activity.kind), smart->activity.title() + " · the break will wait"};
    if (typingHold(s)) {
        // The tag keeps the same verb during a drag; only the help changes, since letting go is
        // what ends the wait.
        if (s.dragging) return HoldTag{s.typingHoldVerb, "The break starts when you let go"};
        return HoldTag{s.typingHoldVerb, "The break starts when you pause " + s.typingHoldVerb};
    }
    if (s.breatherAfter) return breatherTag(s.breatherAfter->kind);
    return std::nullopt;
}

double progress(double secondsUntilBreak, double breakTarget) {
    // Written as a negated comparison so that a not-a-number target is turned away too.
    if (!(breakTarget > 0) || !std::isfinite(breakTarget)) return 0;
    // With 300 of 1200 seconds left this is 0.75. An overdue break goes above 1 and a countdown
    // longer than the target below 0; both are clamped. Not-a-number has to be caught first,
    // because clamp would pass it through.
    const double value = 1 - secondsUntilBreak / breakTarget;
    if (std::isnan(value)) return 0;
    return std::clamp(value, 0.0, 1.0);
}

StatusCard statusCard(const MenuState& s) {
    using V = StatusCard::Value;
    if (std::holds_alternative<phase::OnBreak>(s.phase)) return {std::nullopt, s.statusLine, V::title};
    if (std::holds_alternative<phase::Stopped>(s.phase))
        return {"Plumi is off", "No breaks or nudges until you wake Plumi up.", V::mutedCallout};
    if (const auto* paused = std::get_if<phase::Paused>(&s.phase)) {
        if (std::holds_alternative<pause::Away>(paused->reason)) return {std::nullopt, s.statusLine, V::title};
        if (std::holds_alternative<pause::OffHours>(paused->reason)) return {"Off hours · back", s.backLine, V::title};
        // Away and OffHours have returned by now, so the reason must be Manual. std::get throws
        // for anything else: a new pause reason needs its own case above this line.
        const auto& manual = std::get<pause::Manual>(paused->reason);
        if (!manual.until) return {"Paused", "until you resume", V::title};
        // An end on any later day is shown in words, without a clock.
        if (!s.pauseEndsToday) return {"Paused", "until tomorrow", V::title};
        return {"Paused · resumes in", Format::clock(std::max(0.0, *manual.until - s.now)), V::numeral};
    }
    // Tested before the smart hold and whatever the countdown says, so a typing hold replaces the
    // countdown with the time it may still last.
    if (typingHold(s)) return {"Break waits up to", Format::clock(s.typingHoldLeft.value_or(0)), V::numeral};
    // A smart hold with time left falls through to the normal countdown; only at zero or below
    // does the card change to the waiting line.
    if (const auto* smart = smartHold(s); smart && s.secondsUntilBreak <= 0)
        return {"Break waits", MenuLines::waitLine(smart->activity), V::waits};
    StatusCard card{upcomingTitle(s.upcomingKind), Format::clock(s.secondsUntilBreak), V::numeral};
    card.countdown = true;
    card.laterIfTyping = s.waitingForPause;
    return card;
}

bool drawsAlike(const MenuState& a, const MenuState& b) {
    // What the moment decides outside the card's value: the card's label
    // and kind, its colour in the last minute, the snooze button.
    const auto still = [](MenuState s) {
        // Derived before the tick fields are blanked, as the card, the surface and the row depend
        // on them. From 300 to 299 seconds both sides match; from 61 to 60 the surface differs,
        // and from 600 to 599 the snooze button may appear.
        StatusCard card = statusCard(s);
        card.value.clear();
        const Surface surface = countdownSurface(s);
        const std::vector<Action> row = actionRow(s);
        s.now = Time{};
        s.secondsUntilBreak = 0;
        s.typingHoldLeft.reset();
        s.statusLine.clear();
        return std::tuple{std::move(s), std::move(card), surface, row};
    };
    return still(a) == still(b);
}

bool showsSnooze(const MenuState& s) {
    // The limit is strict: at exactly 600 seconds there is no snooze yet.
    return s.canSnooze && s.secondsUntilBreak < 600 && !smartHold(s) && !s.notWaitingShown;
}

std::vector<Action> actionRow(const MenuState& s) {
    if (std::holds_alternative<phase::OnBreak>(s.phase)) return {};
    if (std::holds_alternative<phase::Stopped>(s.phase)) return {Action::wake};
    // An Away pause matches neither case and gets the same row as the working phase.
    if (const auto* paused = std::get_if<phase::Paused>(&s.phase)) {
        if (std::holds_alternative<pause::Manual>(paused->reason)) return {Action::resume};
        if (std::holds_alternative<pause::OffHours>(paused->reason)) return {Action::breakNow};
    }
    std::vector<Action> row{Action::breakNow, Action::pause};
    if (showsSnooze(s)) row.push_back(Action::snooze);
    return row;
}

std::string skipNextTitle(const Limit& perDay, std::int64_t usedToday) {
    // Has to return before maximum() is dereferenced below, which needs a limit with a number.
    if (perDay.isUnlimited()) return "Skip the next break";
    // If the allowance was lowered after use, say to 1 with 2 used, this reads 0 left instead of
    // −1.
    const std::int64_t left = std::max<std::int64_t>(*perDay.maximum() - usedToday, 0);
    return "Skip the next break · " + std::to_string(left) + " left today";
}

std::vector<Stat> todayStats(const DaySummary& summary) {
    if (summary.completed < 1) return {};
    std::vector<Stat> stats{{std::to_string(summary.completed), summary.completed == 1 ? "break" : "breaks"}};
    // Rest under a minute is left out, so a single short break can show just "1 break".
    if (summary.restTime >= 60) stats.push_back({Format::duration(summary.restTime), "rested"});
    return stats;
}

std::string flavorLine(const PlumiDay& day) {
    std::string line(name(day.base));
    if (day.shows(RevealStep::arms)) {
        std::string personality(name(day.traits.personality));
        // tolower is undefined for negative char values, hence the cast to unsigned char first. It
        // works byte by byte, which suits plain ASCII words.
        for (char& c : personality) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        line += " · " + personality;
    }
    return line;
}

std::string crewHelp(std::optional<Recap::Period> unseen) {
    if (!unseen) return "This week's Plumis together, with your numbers";
    // Every period other than month gets the last week's wording below.
    if (*unseen == Recap::Period::month) return "Last month's Plumis together, with your numbers";
    return "Last week's Plumis together, with your numbers";
}

}  // namespace MenuRules

}  // namespace plumi
