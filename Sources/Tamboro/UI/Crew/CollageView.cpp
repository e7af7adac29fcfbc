/*
 * Drives the crew page and builds its views. Each `view()` call works out a fresh recap from the
 * period, the anchor and the model, then hands it to the header, the actions, the shelf scene, the
 * totals and the story. Handlers that alter the page write its members and end in `changed()`,
 * which asks the host to draw again. Reactions are stored per day with a start time and reach the
 * scene on the next draw. The host has to call `appeared()` once before `view()` can notice a
 * changed recap by itself.
 */
#include "Tamboro/UI/Crew/CollageView.hpp"

#include <algorithm>
#include <cmath>
#include <random>

#include "Platform/View/Views.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Motion/MotionCurve.hpp"
#include "PlumiCore/Mascot/DayKey.hpp"
#include "PlumiCore/Mascot/PlumiPersonality.hpp"
#include "Tamboro/App/CrewModel.hpp"
#include "Tamboro/App/DateTexts.hpp"
#include "Tamboro/App/Format.hpp"
#include "Tamboro/UI/Crew/CollageScene.hpp"
#include "Tamboro/UI/Crew/RecapCopy.hpp"
#include "Tamboro/UI/Crew/StoryPanel.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Segments.hpp"
#include "Tamboro/UI/Design/StatLine.hpp"
#include "Tamboro/UI/Design/StickerButton.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"

namespace plumi {

using namespace platform;

namespace {

// The ease of the extra numbers' fold.
const Motion::Curve numbersFold{0.2, 0.25, 0.1, 0.25, 1.0};

// Shows its one child from the top, `shown` (0 ... 1) of the child's
// height tall: the child keeps the height it takes at that width, so its
// lines never rewrap or drop while it opens.
class NumbersFold final : public CustomLayout {
public:
    // The child is measured with no height proposed, then only the reported height is scaled: a
    // child 40 tall at `shown` 0.25 reports 10. It is still placed at full height, so it runs past
    // the bounds and the caller has to clip it.
    explicit NumbersFold(double shown) : shown_(shown) {}
    Size sizeThatFits(ProposedSize proposal, std::span<const LayoutSubview> subviews) const override {
        if (subviews.empty()) return {};
        const Size size = subviews.front().sizeThatFits(ProposedSize{proposal.width, std::nullopt});
        return {size.width, size.height * shown_};
    }
    void placeSubviews(const Rect& bounds, ProposedSize proposal,
                       std::span<const LayoutSubview> subviews) const override {
        for (const auto& s : subviews)
            s.place(bounds.origin(), UnitPoint::topLeading(), ProposedSize{proposal.width, std::nullopt});
    }

private:
    double shown_;
};

}  // namespace

CollageView::CollageView(CrewModel& model, Recap::Period period, Time anchor)
    : model_(&model), period_(period), anchor_(anchor) {
    // The engine sits behind a shared pointer so that the lambda can advance it without being
    // mutable, and copies of the function share one sequence.
    random_ = [engine = std::make_shared<std::mt19937_64>(std::random_device{}())](std::size_t bound) -> std::size_t {
        // With a bound of 0, `bound - 1` would wrap round to the largest `size_t`.
        if (bound == 0) return 0;
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(*engine);
    };
}

Recap CollageView::recap() const {
    return Recap::containing(anchor_, period_, model_->life(), model_->history().summaries(), model_->calendar());
}

std::string CollageView::rangeText(const Recap& r) const {
    const Calendar& cal = model_->calendar();
    // Only the start decides whether the year is shown: a week from 29 December to 4 January, seen
    // in that January, carries the year on its last date.
    const bool thisYear = cal.components(r.start).year == cal.components(model_->now()).year;
    if (r.period == Recap::Period::month) return DateTexts::skeleton(r.start, cal, thisYear ? "MMMM" : "MMMMy");
    // `r.end` is the first moment after the period, so one second back falls on its last day: a
    // week that ends as the 12th begins reads as ending on the 11th.
    return DateTexts::skeleton(r.start, cal, "MMMd") + " \u2013 " +
           DateTexts::skeleton(r.end - 1, cal, thisYear ? "MMMd" : "yMMMd");
}

// Steps by whole periods: -2 in week mode goes back 14 days. When the calendar gives no date the
// anchor stays as it was. No limit is checked here; the header disables its arrows instead.
void CollageView::move(int by) {
    const Calendar& cal = model_->calendar();
    const auto moved = period_ == Recap::Period::week ? cal.addingDays(anchor_, 7 * static_cast<std::int64_t>(by))
                                                      : cal.addingMonths(anchor_, by);
    if (moved) anchor_ = *moved;
    changed();
}

void CollageView::setPeriod(Recap::Period p) {
    period_ = p;
    changed();
}

// Relies on the first entry of `days` being the earliest. The comparison is strict: a period that
// begins exactly on the first recorded day has nothing before it.
bool CollageView::hasEarlierDays(const Recap& r) const {
    const auto& days = model_->life().days;
    if (days.empty()) return false;
    const auto first = DayKey::date(days.begin()->first, model_->calendar());
    return first && r.start > *first;
}

// One slot per day, so a new reaction replaces the one before, even if that has not started yet.
// It doesn't call `changed()`, which lets callers set a whole batch before asking for a redraw.
void CollageView::react(const PlumiDay& day, PlumiGesture gesture, double after) {
    reactions_[day.day] = {gesture, model_->now() + after};
}

void CollageView::sayHi(const Recap& r) {
    model_->playFun(app::SoundPlayer::Cue::hello);
    const auto present = r.presentPlumis();
    for (std::size_t i = 0; i < present.size(); ++i) {
        const auto& d = present[i];
        // Greetings are kept for Plumis whose arms are revealed; the others boop. Starts are 0.16
        // s apart in list order, so the first begins at once and the fourth after 0.48 s.
        react(d, d.shows(RevealStep::arms) ? greeting(d.traits.personality) : PlumiGesture::boop,
              0.16 * static_cast<double>(i));
    }
    changed();
}

// Fisher-Yates on a copy: a list of four draws with bounds 4, 3 and 2, and an item may stay where
// it is. The drawn number is used directly as an index, so a generator passed to `setRandom` must
// stay below its bound.
std::vector<PlumiGesture> CollageView::shuffled(const std::vector<PlumiGesture>& list) {
    std::vector<PlumiGesture> out = list;
    for (std::size_t i = out.size(); i > 1; --i) std::swap(out[i - 1], out[random_(i)]);
    return out;
}

double CollageView::uniform(double upTo) {
    // Whole milliseconds, both ends included.
    const auto steps = static_cast<std::size_t>(std::clamp<std::int64_t>(clampedInt64(upTo * 1000), 0, 1000000));
    // The extra 1 makes the upper end reachable: 0.5 gives 500 steps, a draw from 0 to 500, and a
    // result from 0.000 to 0.500. A negative `upTo` gives 0.
    return static_cast<double>(random_(steps + 1)) / 1000.0;
}

// Deals off the back of a shuffled deck, so a gesture comes up again only after a refill, unless
// the list itself repeats it. The list behind a deck must not be empty, since `back()` is read
// straight after the refill.
PlumiGesture CollageView::nextSilly(const PlumiDay& day) {
    const bool paws = day.shows(RevealStep::arms);
    auto& deck = paws ? pawDeck_ : pawlessDeck_;
    if (deck.empty()) deck = shuffled(paws ? sillyGestures() : sillyGesturesWithoutPaws());
    const PlumiGesture g = deck.back();
    deck.pop_back();
    return g;
}

void CollageView::beSilly(const Recap& r) {
    model_->playFun(app::SoundPlayer::Cue::boing);
    pawDeck_ = shuffled(sillyGestures());
    pawlessDeck_ = shuffled(sillyGesturesWithoutPaws());
    for (const auto& d : r.presentPlumis()) react(d, nextSilly(d), uniform(0.7));
    changed();
    // The recap is copied because the encore may run after this call has returned and the page has
    // moved on. `this` is held as a bare pointer, so the page must still exist when the delay
    // ends.
    auto run = [this, r] { encore(r); };
    if (delay_) delay_(2.4, run);
    else run();
}

// A random third reacts again, rounded down but at least one: 7 present give 2, and 2 give 1.
// Shuffling first and taking the front picks distinct entries. The decks are not reset, so the
// gestures go on from where `beSilly` left off.
void CollageView::encore(const Recap& r) {
    std::vector<PlumiDay> present = r.presentPlumis();
    const std::size_t n = present.size();
    if (n == 0) return;
    for (std::size_t i = n; i > 1; --i) std::swap(present[i - 1], present[random_(i)]);
    const std::size_t k = n < 3 ? 1 : n / 3;
    for (std::size_t i = 0; i < k; ++i) react(present[i], nextSilly(present[i]), uniform(0.5));
    changed();
}

// One random Plumi with revealed arms makes its personality's gesture, and about half the time a
// neighbour that also has arms answers. Nothing happens while the page is kept still or motion is
// reduced.
void CollageView::ambientTick(const Recap& r) {
    if (!ambient_ || reduceMotion_) return;
    const auto present = r.presentPlumis();
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < present.size(); ++i) {
        if (present[i].shows(RevealStep::arms)) candidates.push_back(i);
    }
    if (candidates.empty()) return;
    const std::size_t pos = candidates[random_(candidates.size())];
    react(present[pos], gesture(present[pos].traits.personality), 0);
    changed();
    if (random_(2) == 0) return;
    // Neighbours are taken by place in `present`, not by date. The end checks keep `pos - 1` from
    // wrapping at 0 and `pos + 1` inside the list.
    std::vector<std::size_t> neighbours;
    if (pos > 0 && present[pos - 1].shows(RevealStep::arms)) neighbours.push_back(pos - 1);
    if (pos + 1 < present.size() && present[pos + 1].shows(RevealStep::arms)) neighbours.push_back(pos + 1);
    if (neighbours.empty()) return;
    const PlumiDay& n = present[neighbours[random_(neighbours.size())]];
    react(n, random_(2) == 0 ? greeting(n.traits.personality) : PlumiGesture::giggle, 0.9);
}

void CollageView::selectLatest() {
    const auto present = recap().presentPlumis();
    selected_ = present.empty() ? std::nullopt : std::optional<std::string>(present.back().day);
}

// Storing the key is what keeps `view()` from running this again on the next draw. It can run in
// the middle of a draw, so it doesn't call `changed()`, which would ask for another.
void CollageView::appeared() {
    const Recap r = recap();
    shownKey_ = r.key;
    selectLatest();
    model_->markSeen(r);
}

void CollageView::changed() {
    if (onChange_) onChange_();
}

// Counts of zero and times under a minute are left out, so `stats` can be empty while `extras` is
// not: 0 taken and 2 skipped still list the skips and 0%.
CollageView::Totals CollageView::totals(const Recap& r) {
    Totals t;
    const std::int64_t taken = r.completed;
    const std::int64_t due = r.completed + r.skipped;
    if (taken > 0) t.stats.emplace_back(std::to_string(taken), taken == 1 ? "break taken" : "breaks taken");
    if (r.restTime >= 60) t.stats.emplace_back(Format::duration(r.restTime), "rested");
    if (r.skipped >= 1) t.extras.push_back(std::to_string(r.skipped) + " skipped");
    if (r.awayTime >= 60) t.extras.push_back(Format::duration(r.awayTime) + " away");
    // Skips the division when nothing was due. 5 taken and 3 skipped give 62.5, which rounds to
    // 63.
    if (due > 0) {
        const double percent = std::round(100.0 * static_cast<double>(taken) / static_cast<double>(due));
        t.extras.push_back(std::to_string(clampedInt64(percent)) + "% of due breaks taken");
    }
    return t;
}

std::shared_ptr<PlumiViewState> CollageView::mascotState(const std::string& key) {
    // `[]` adds a null entry for a new key, filled just below. Later draws get the same object
    // back, so the mascot's animation carries on.
    auto& state = mascots_[key];
    if (!state) state = std::make_shared<PlumiViewState>();
    return state;
}

std::shared_ptr<PlumiViewState> CollageView::storyMascotState(const std::string& key) {
    if (!storyMascot_ || key != storyKey_) {
        storyMascot_ = std::make_shared<PlumiViewState>();
        storyKey_ = key;
    }
    return storyMascot_;
}

View CollageView::header(const Recap& r) {
    const std::string unit = period_ == Recap::Period::week ? "week" : "month";
    Segments<Recap::Period> periods{"crew.period",
                                    {Recap::Period::week, Recap::Period::month},
                                    period_,
                                    [this](const Recap::Period& p) { setPeriod(p); },
                                    StickerButtonStyle::Size::regular,
                                    [](const Recap::Period& p) { return p == Recap::Period::week ? "Week" : "Month"; }};
    const StickerButtonStyle nav{StickerButtonStyle::Kind::secondary, StickerButtonStyle::Size::regular, false, true};
    View previous = stickerButton(
        "crew.previous", {"", "chevron.left"}, [this] { move(-1); }, nav, "Previous " + unit);
    if (!hasEarlierDays(r)) previous = previous.environment(isEnabledKey, false);
    View next = stickerButton(
        "crew.next", {"", "chevron.right"}, [this] { move(1); }, nav, "Next " + unit);
    // Enabled once the shown period has wholly passed, so the one holding the present moment is
    // the last that the arrow can reach.
    if (!(r.end <= model_->now())) next = next.environment(isEnabledKey, false);
    return HStack(HStackSpec{VAlign::center, 8.0},
                  {typeStyle(Text("Your crew \u00B7 " + rangeText(r)), TypeToken::label)
                       .foregroundColor(Role::textMuted())
                       .padding(edgeLeading, 16)
                       .layoutPriority(1)
                       .id("crew.title"),
                   Spacer(8), periods.view(), previous.id("crew.previous.button"), next.id("crew.next.button")});
}

View CollageView::actions(const Recap& r) {
    const StickerButtonStyle chip{StickerButtonStyle::Kind::chip, StickerButtonStyle::Size::regular};
    const StickerButtonStyle secondary{StickerButtonStyle::Kind::secondary, StickerButtonStyle::Size::regular};
    View buttons =
        HStack(HStackSpec{VAlign::center, 8.0},
               {stickerButton(
                    "crew.sayHi", {"Say hi", "hand.wave.fill"}, [this, r] { sayHi(r); }, chip,
                    "Everyone says hi in their own way"),
                stickerButton(
                    "crew.silly", {"Silly", "wand.and.stars"}, [this, r] { beSilly(r); }, chip,
                    "Everyone does something silly, all different"),
                stickerButton("crew.ambient",
                              ambient_ ? ButtonLabel{"Still", "pause.fill"} : ButtonLabel{"Wiggle", "play.fill"},
                              [this] {
                                  ambient_ = !ambient_;
                                  changed();
                              },
                              secondary,
                              ambient_ ? "Keep the Plumis still (they just breathe and blink)"
                                       : "Let the Plumis wiggle and say hi to each other",
                              // One switch whatever its face says: on while they keep still.
                              {.role = platform::AccessibleRole::toggle,
                               .label = "Keep the Plumis still",
                               .value = ambient_ ? "Off" : "On"})})
            .fixedSize();
    if (r.isEmpty()) buttons = buttons.environment(isEnabledKey, false);
    View share = stickerButton(
                     "crew.share", {"Share\u2026", "square.and.arrow.up"},
                     [this, r] {
                         if (share_) share_(r);
                     },
                     secondary, "Share a picture or a video of your crew")
                     .fixedSize();
    if (r.isEmpty()) share = share.environment(isEnabledKey, false);
    return HStack(HStackSpec{VAlign::center, 8.0}, {buttons.id("crew.actions"), Spacer(8), share.id("crew.share")});
}

View CollageView::totalsView(const Recap& r) {
    const Totals t = totals(r);
    std::vector<View> parts{typeStyle(Text(RecapCopy::summary(r, model_->now(), model_->calendar())), TypeToken::title)
                                .fixedSize(false, true)
                                .id("crew.summary")};
    if (!t.stats.empty() || !t.extras.empty()) {
        std::vector<View> row;
        if (!t.stats.empty()) {
            StatLine line;
            line.token = TypeToken::callout;
            for (const auto& [value, label] : t.stats) line.stats.push_back({value, label});
            row.push_back(line.view().id("crew.stats"));
        }
        if (!t.extras.empty()) {
            const StickerButtonStyle quiet{StickerButtonStyle::Kind::quiet, StickerButtonStyle::Size::regular};
            row.push_back(stickerButton("crew.moreNumbers",
                                        allNumbers_ ? ButtonLabel{"fewer numbers", "chevron.up"}
                                                    : ButtonLabel{"more numbers", "chevron.down"},
                                        [this] {
                                            allNumbers_ = !allNumbers_;
                                            changed();
                                        },
                                        quiet, {}, {.expanded = allNumbers_})
                              .padding(EdgeInsets{0, -12, 0, 0}));
        }
        // The number row has to be the last part: the fold below takes `back()` as that row.
        // Extras that aren't empty guarantee that it was added.
        parts.push_back(HStack(HStackSpec{VAlign::center, 16.0}, row));
    }
    const auto stack = [](std::vector<View> shown) {
        return View(VStack(VStackSpec{HAlign::leading, 16.0}, std::move(shown)))
            .frame(FlexFrameSpec{.maxWidth = unbounded, .alignment = Alignment::leading()});
    };
    if (t.extras.empty()) return stack(parts);
    std::string joined;
    for (std::size_t i = 0; i < t.extras.size(); ++i) joined += (i ? " \u00B7 " : "") + t.extras[i];
    const View extras =
        typeStyle(Text(joined), TypeToken::callout).foregroundColor(Role::textMuted()).id("crew.extras");
    // The extra numbers fold in and out (at once with Reduce Motion): they
    // fade while their row, gap included, opens to its height, so what lies
    // below slides rather than jumps. At rest the page is laid out as a
    // plain stack.
    const bool open = allNumbers_, still = reduceMotion_;
    return View(EnvironmentReader([stack, parts, extras, open, still](const Environment& env) {
        const std::optional<Animation> how = still || env[reduceMotionKey]
                                                 ? std::nullopt
                                                 : std::optional(Animation::curve(numbersFold));
        return animated<double>("crew.numbers.fold", open ? 1.0 : 0.0, how, [stack, parts, extras](const double& p) {
            std::vector<View> shown = parts;
            if (p >= 1) {
                shown.push_back(extras);
            } else if (p > 0) {
                // While folding, row and extras share one entry, and the 16 gap moves inside the
                // fold as padding so that it grows too. Extras 20 tall make 36 in all, so 18 show
                // at `p` 0.5; near 1 this meets the plain stack's 16 + 20 without a jump.
                const View row = shown.back();
                shown.back() = VStack(
                    VStackSpec{HAlign::leading, 0.0},
                    {row,
                     LayoutView(std::make_shared<NumbersFold>(p), {extras.padding(edgeTop, 16).opacity(p)}).clipped()});
            }
            return stack(std::move(shown));
        });
    }));
}

View CollageView::view() {
    const Recap r = recap();
    // Has to come before the scene is built, since it may change `selected_`, which the scene
    // copies.
    if (shownKey_ && *shownKey_ != r.key) appeared();
    // Filled by position, so the order must match the fields of `CollageScene`.
    CollageScene scene{r,
                       reactions_,
                       selected_,
                       true,
                       !ambient_,
                       [this](const PlumiDay& d) {
                           selected_ = d.day;
                           changed();
                       },
                       model_->now(),
                       model_->calendar(),
                       [this](const std::string& key) { return mascotState(key); },
                       shelfPicture_};
    const ViewShape frame = ViewShape::roundedRectangle(16);
    // The outline is drawn over the shelf but must not take its clicks.
    View shelf = scene.view()
                     .clipShape(frame)
                     .overlay(StrokeView(frame, Role::line(), {.width = 2}, true).allowsHitTesting(false))
                     .id("crew.shelf");
    std::optional<PlumiDay> day;
    if (selected_) {
        const auto& days = model_->life().days;
        if (auto it = days.find(*selected_); it != days.end()) day = it->second;
    }
    StoryPanel story{model_,    day,         true,
                     !ambient_, r.isEmpty(), [this](const std::string& key) { return storyMascotState(key); }};
    return VStack(
        VStackSpec{HAlign::leading, 24.0},
        {VStack(VStackSpec{HAlign::leading, 12.0}, {header(r), actions(r), shelf}), totalsView(r), story.view()});
}

}  // namespace plumi
