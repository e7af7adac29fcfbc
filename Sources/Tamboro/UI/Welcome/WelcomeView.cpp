/*
 * Builds the welcome page: a greeting from the mascot, a card for picking the break rhythm, a
 * switch for opening at login, and the buttons that start or preview breaks. The page keeps its
 * own working copy of the rhythm, first filled from the saved settings. Each control changes that
 * state through a setter, which then calls changed(). The picks are handed to the model together
 * in startBreaks, followed by the caller's callback. The controls' handlers hold a plain pointer
 * to the page object, so it must outlive the views it builds.
 */
#include "Tamboro/UI/Welcome/WelcomeView.hpp"

#include <algorithm>

#include "Platform/View/Views.hpp"
#include "Tamboro/Plumi/PlumiView.hpp"
#include "Tamboro/Plumi/SoftPlumi.hpp"
#include "Tamboro/UI/BreakScreen/CelebrationPieces.hpp"
#include "Tamboro/UI/Design/DashedRule.hpp"
#include "Tamboro/UI/Design/PageGround.hpp"
#include "Tamboro/UI/Design/RevealDots.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Segments.hpp"
#include "Tamboro/UI/Design/Sticker.hpp"
#include "Tamboro/UI/Design/StickerButton.hpp"
#include "Tamboro/UI/Design/StickerSwitch.hpp"
#include "Tamboro/UI/Design/Theme.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"
#include "Tamboro/UI/Design/WindowText.hpp"
#include "Tamboro/UI/Legal/LegalView.hpp"
#include "Tamboro/UI/Settings/BreakLayers.hpp"
#include "Tamboro/Plumi/PlumiViewAccessibility.hpp"

namespace plumi {

using platform::EdgeInsets;
using platform::FrameSpec;
using platform::HStack;
using platform::HStackSpec;
using platform::Text;
using platform::View;
using platform::VStack;
using platform::VStackSpec;
using Kind = StickerButtonStyle::Kind;
using Size = StickerButtonStyle::Size;

namespace {

// A column aligned to the leading edge, used by the page's text blocks and its main stack.
VStackSpec leading(double spacing) { return {.alignment = platform::HAlign::leading, .spacing = spacing}; }

constexpr Motion::Spring unfoldSpring{0.3, 0.86};

// One row of the rhythm card: title and detail, then the control. A screen
// reader reads the row as one element, "title, detail", holding its picker,
// whose choices say only their own words.
View question(const std::string& id, const std::string& title, const std::string& detail, View control) {
    // The words have layout priority over the picker, and the spacer takes up what is left so that
    // the control sits at the far end.
    const View row = HStack(HStackSpec{.spacing = 12.0},
                            {VStack(leading(2), {styled(title, TypeToken::body, FontWeight::bold),
                                                 muted(styled(detail, TypeToken::caption))})
                                 .layoutPriority(1),
                             platform::Spacer(), control})
                         .padding(EdgeInsets{12, 16, 12, 16})
                         .frame(platform::FlexFrameSpec{.minHeight = 48})
                         .id(id);
    return platform::accessibilityElement(row, platform::AccessibleChildren::contain, {.label = title + ", " + detail});
}

// "every" and "break" around a picker: the row's label already says it.
View word(const std::string& text) {
    return platform::accessibilityElement(muted(styled(text, TypeToken::callout)),
                                          platform::AccessibleChildren::ignore);
}

// Clamping keeps the lookup inside the three-word table: -1 reads "none" and 5 reads "two".
std::string nudgeWord(std::int64_t n) {
    static const char* const words[] = {"none", "one", "two"};
    return words[std::clamp<std::int64_t>(n, 0, 2)];
}

}  // namespace

// The rhythm starts from the model's current settings, so the page opens on what is already saved.
// Whether login opening is possible, and the reason if not, is asked once here and kept for the
// page's life.
WelcomeView::WelcomeView(WelcomeModel& model, bool customizing, std::function<void(bool)> done)
    : model_(model), done_(std::move(done)), rhythm_(rhythmOf(model.settings())), customizing_(customizing),
      loginUnavailable_(model.loginItemUnavailable()) {
    // A copy that cannot be registered must not promise to open at login.
    openAtLogin_ = !loginUnavailable_;
}

WelcomeView::Rhythm WelcomeView::rhythmOf(const PlumiSettings& s) {
    Rhythm r;
    r.quickEvery = s.workInterval;
    r.quickLength = s.shortBreakDuration;
    r.longLength = s.longBreakDuration;
    r.nudges = s.nudgesBetween;
    const auto nth = s.moveBreakNth();
    // The picker works with every 2nd to 4th break. A saved 6 is shown as 4, and settings that
    // give no number start at 3.
    r.longEvery = nth ? std::clamp<std::int64_t>(*nth, 2, 4) : 3;
    return r;
}

// Makes sure the saved value has a segment of its own, since a value missing from the options
// could not be shown as selected. With 25 saved and choices of 15, 20 and 30, the result is 15,
// 20, 25, 30. The match is exact, and the list arrives by value, so the caller's own choices are
// left unchanged.
std::vector<double> WelcomeView::withSaved(double saved, std::vector<double> choices) {
    if (std::find(choices.begin(), choices.end(), saved) != choices.end()) return choices;
    choices.push_back(saved);
    std::sort(choices.begin(), choices.end());
    return choices;
}

// Every rhythm picker on the page ends here, with a whole Rhythm rather than one field. The state
// is stored before changed() is called, so anything that reads it from there sees the new pick.
void WelcomeView::setRhythm(Rhythm rhythm) {
    rhythm_ = rhythm;
    changed();
}

void WelcomeView::toggleCustomizing() {
    customizing_ = !customizing_;
    changed();
}

void WelcomeView::setOpenAtLogin(bool on) {
    // The switch is also disabled in this case; the check here keeps the value false whichever way
    // the setter is reached.
    if (loginUnavailable_) return;
    openAtLogin_ = on;
    changed();
}

// The model receives the rhythm and the login choice before the callback runs, so the caller can
// count on the welcome being completed by then. Rows that were never unfolded still count: their
// fields hold the values loaded at the start.
void WelcomeView::startBreaks() {
    model_.completeWelcome(rhythm_, openAtLogin_, true);
    if (done_) done_(true);
}

// Hands over neither the rhythm nor the login choice, so picks made on the page stay there until
// startBreaks.
void WelcomeView::previewBreak() { model_.previewBreak(10, model_.clock()()); }

// Enter does the same as the start button. Other keys return false and change nothing.
bool WelcomeView::handleKey(const platform::KeyEvent& key) {
    if (key.key() != platform::Key::enter) return false;
    startBreaks();
    return true;
}

View WelcomeView::hello() const {
    const PlumiDay& today = model_.today();
    // One test on the body colour of the day's base picks both the tag's fill and the tile's
    // surface, so the two change together.
    const bool warm = Theme::clashesWithSoda(SoftPlumi::palette(today.base).body);
    PlumiViewInputs inputs{.day = today, .mood = PlumiMood::peek, .pokable = true};
    View tag = StickerTag{.text = std::string(name(today.base)),
                          .fill = fill(warm ? Surface::personality : Surface::time),
                          .ink = Role::onPop(),
                          .outline = Role::onPop(),
                          .tilt = -2,
                          .keyline = true}
                   .view()
                   .fixedSize()
                   .offset(-1.5, 8)
                   .id("welcome.flavor");
    // The label and hint are worked out from the same inputs the mascot is drawn with, so what is
    // read matches what is shown. The tag overlaps the tile's bottom edge by an offset of 8, and
    // the bottom padding of 8 leaves room for it.
    View tile = sticker(platform::accessibility(View(PlumiView(inputs, mascot)),
                                                {.label = plumiAccessibility(inputs.day, inputs.pokable).label,
                                                 .hint = plumiAccessibility(inputs.day, inputs.pokable).hint})
                            .frame(FrameSpec{112, 112})
                            .padding(12),
                        warm ? Surface::plumiTileWarm : Surface::plumiTile, Radius::large, Lift::raised)
                    .overlay(tag, platform::Alignment::bottom())
                    .padding(platform::edgeBottom, 8)
                    .id("welcome.mascot");
    // The intro keeps its full height while its width stays flexible, so the text wraps rather
    // than being cut short. The dots are given the same day as the mascot.
    View words = VStack(leading(8),
                        {muted(styled("Welcome to Tamboro", TypeToken::label)),
                         styled("Hi, I'm " + model_.life().name + "!", TypeToken::windowTitle).id("welcome.hi"),
                         muted(styled("I'll remind you to rest your eyes and stretch now and then. "
                                      "Every break we take together shows a little more of me: eyes, a "
                                      "smile, tiny paws, and more.",
                                      TypeToken::body))
                             .fixedSize(false, true)
                             .id("welcome.intro"),
                         RevealDots{.day = today}.view().padding(platform::edgeTop, 4)});
    return HStack(HStackSpec{.spacing = 24.0}, {tile, words});
}

View WelcomeView::layers() {
    WelcomeView* self = this;  // the controls change the page's own state
    // Builds a picker for one double field of the rhythm. The member pointer names the field to
    // write, so a single handler serves the interval and both break lengths.
    auto seconds = [self](const std::string& id, std::vector<double> options, double value, double Rhythm::*field,
                          std::function<std::string(double)> label) {
        return Segments<double>{.id = id,
                                .options = std::move(options),
                                .value = value,
                                .onSelect =
                                    [self, field](const double& v) {
                                        // Starts from the rhythm as it is at the moment of the
                                        // press, not as it was when drawn, and changes a single
                                        // field. Picking a new break length therefore keeps an
                                        // interval picked just before it.
                                        Rhythm r = self->rhythm_;
                                        r.*field = v;
                                        self->setRhythm(r);
                                    },
                                .size = Size::regular,
                                .label = std::move(label)}
            .view();
    };
    // The same picker for the whole-number fields, longEvery and nudges; the field's type is what
    // sets the two helpers apart.
    auto count = [self](const std::string& id, std::vector<std::int64_t> options, std::int64_t value,
                        std::int64_t Rhythm::*field, std::function<std::string(std::int64_t)> label) {
        return Segments<std::int64_t>{.id = id,
                                      .options = std::move(options),
                                      .value = value,
                                      .onSelect =
                                          [self, field](const std::int64_t& v) {
                                              Rhythm r = self->rhythm_;
                                              r.*field = v;
                                              self->setRhythm(r);
                                          },
                                      .size = Size::regular,
                                      .label = std::move(label)}
            .view();
    };
    // A reference is enough because the rows read it during this call. The handlers do not capture
    // it; they go back to the page for the current rhythm.
    const Rhythm& r = rhythm_;
    auto rule = [] { return dashedRule(Role::rule()).padding(platform::edgesHorizontal, 16); };
    std::vector<View> rows;
    // The detail line is made from the chosen quick length, so it follows the picker in the
    // unfolded rows. The interval goes through withSaved so that an unusual saved value still has
    // a segment.
    rows.push_back(question("welcome.quick", "Quick breaks",
                            BreakLayers::lengthLabel(r.quickLength) + " to rest your eyes",
                            HStack(HStackSpec{.spacing = 8.0},
                                   {word("every"), seconds("welcome.quickEvery", withSaved(r.quickEvery, quickChoices),
                                                           r.quickEvery, &Rhythm::quickEvery, &BreakLayers::moveLabel)})
                                .fixedSize()));
    rows.push_back(rule());
    // The long break's spacing is the quick interval times the count: an interval of 1200 with
    // every 3rd break passes 3600 to aboutEvery. Changing either picker therefore changes this
    // sentence.
    rows.push_back(question(
        "welcome.long", "Long breaks",
        BreakLayers::lengthLabel(r.longLength) + " to stand up, about every " +
            BreakLayers::aboutEvery(r.quickEvery * static_cast<double>(r.longEvery)),
        HStack(HStackSpec{.spacing = 8.0},
               {word("every"),
                count("welcome.longEvery", longEveryChoices, r.longEvery, &Rhythm::longEvery, &BreakLayers::ordinal),
                word("break")})
            .fixedSize()));
    // Built even while folded, because the folding animation still has to draw these rows on their
    // way out.
    const View extra = VStack(
        VStackSpec{.spacing = 0.0},
        {rule(),
         question("welcome.quickLength", "Quick break length", "Time to rest your eyes",
                  seconds("welcome.quickLengths", withSaved(r.quickLength, quickLengths), r.quickLength,
                          &Rhythm::quickLength, &BreakLayers::lengthLabel)),
         rule(),
         question("welcome.longLength", "Long break length", "Time to stand up",
                  seconds("welcome.longLengths", withSaved(r.longLength, longLengths), r.longLength,
                          &Rhythm::longLength, &BreakLayers::lengthLabel)),
         rule(),
         question("welcome.nudges", "Nudges in between", "Blink, sit up, breathe",
                  count("welcome.nudgeCount", nudgeChoices, r.nudges, &Rhythm::nudges, &nudgeWord))});
    // The extra rows come and go with the unfolding spring, fading as they
    // grow from the card's edge (at once with Reduce Motion) while the
    // window fits itself to the page. Folding rows take no clicks and give
    // up their place once they can no longer be seen.
    const bool unfolded = customizing_;
    // Captured by value, since the reader's function may run after layers() has returned.
    rows.emplace_back(platform::EnvironmentReader([extra, unfolded](const platform::Environment& env) {
        // An empty optional means no animation, so with Reduce Motion the rows jump straight to
        // their end state.
        const auto how = env[platform::reduceMotionKey] ? std::nullopt
                                                        : std::optional(platform::Animation::spring(unfoldSpring));
        return platform::animated<double>(
            "welcome.unfold", unfolded ? 1.0 : 0.0, how, [extra, unfolded](const double& p) {
                // Near zero the rows become an empty view, which lets the card shrink to its two
                // main rows. A spring that dips below zero ends up here too.
                if (p < 0.01) return View();
                // Fully unfolded rows are used as they are. On the way, p = 0.5 gives a vertical
                // scale of 0.98 and an opacity of 0.5, anchored at the top so the rows stay joined
                // to the card above. The clamp keeps the opacity valid if the spring runs past 1.
                View shown = p == 1 ? extra
                                    : extra.scaleEffect(1, 0.96 + 0.04 * p, platform::UnitPoint::top())
                                          .opacity(std::clamp(p, 0.0, 1.0));
                // This looks at the target and not at the progress, so clicks stop with the first
                // folding frame and work from the first unfolding one.
                return unfolded ? shown : shown.allowsHitTesting(false);
            });
    }));
    View card = sticker(VStack(VStackSpec{.spacing = 0.0}, std::move(rows)), Surface::card, Radius::card, Lift::raised)
                    .id("welcome.card");
    // The words, the arrow, the expanded state and the hint all come from customizing_, so they
    // have to be changed together to keep agreeing.
    View more = platform::accessibility(
        stickerButton(
            "welcome.customize",
            customizing_ ? ButtonLabel{"fewer options", "chevron.up"} : ButtonLabel{"customize", "chevron.down"},
            [self] { self->toggleCustomizing(); }, {Kind::secondary, Size::compact}, {}, {.expanded = customizing_})
            .fixedSize(),
        {.hint = customizing_ ? "Hides the break lengths and nudges" : "Shows the break lengths and nudges"});
    View below = HStack(HStackSpec{.spacing = 12.0},
                        {more, muted(styled("You can change any of this later in Settings.", TypeToken::caption))})
                     .padding(EdgeInsets{4, 16, 0, 16});
    return VStack(leading(8),
                  {muted(styled("Pick a rhythm", TypeToken::label)).padding(platform::edgeLeading, 16), card, below});
}

View WelcomeView::login() {
    WelcomeView* self = this;
    // A copy that cannot open at login shows the switch out of reach; its
    // reason, shown beside it, is the switch's description.
    View toggle = stickerSwitch("welcome.login", openAtLogin_, [self](bool on) { self->setOpenAtLogin(on); });
    // The switch already reads off here, because the constructor sets openAtLogin_ to false
    // whenever there is a reason.
    if (loginUnavailable_) toggle = toggle.environment(platform::isEnabledKey, false);
    // Left empty when opening at login is possible, so the combined element is named by the words
    // inside it. Otherwise the label is given outright and the reason moves to the hint. That
    // label repeats the title shown below, so a change to one needs the same change to the other.
    platform::AccessibilityInfo named;
    if (loginUnavailable_) named = {.label = "Open Tamboro when I log in", .hint = *loginUnavailable_};
    // The switch and its words are one element: the switch, labelled by them.
    return platform::accessibilityElement(
        HStack(HStackSpec{.spacing = 12.0},
               {toggle,
                VStack(leading(2),
                       {styled("Open Tamboro when I log in", TypeToken::body, FontWeight::bold),
                        loginUnavailable_
                            ? muted(styled(*loginUnavailable_, TypeToken::caption)).id("welcome.loginReason")
                            : muted(styled("So your breaks keep their rhythm from day to day.", TypeToken::caption))})})
            .id("welcome.loginRow"),
        platform::AccessibleChildren::combine, named);
}

// The start button and the Enter key in handleKey lead to the same startBreaks. The spacer pushes
// the legal links to the far end of the row.
View WelcomeView::actions() {
    WelcomeView* self = this;
    return HStack(HStackSpec{.spacing = 12.0},
                  {// The window's default action: Return presses it wherever the focus is.
                   platform::defaultAction(stickerButton("welcome.start", {"Start breaks", ""},
                                                         [self] { self->startBreaks(); }, {Kind::primary, Size::large}))
                       .fixedSize(),
                   stickerButton("welcome.preview", {"Preview a break", "play.fill"}, [self] { self->previewBreak(); },
                                 {Kind::secondary, Size::large})
                       .fixedSize(),
                   platform::Spacer(), legalLinks(openLegal).id("welcome.legal")});
}

// The order of the modifiers matters. The padding comes before the fixed width, so it is counted
// within that width. The page ground comes after the flexible frame, so it fills the whole height
// offered by the window and not just the part the page covers.
View WelcomeView::body() {
    return VStack(leading(0), {hello(), layers().padding(platform::edgeTop, 32), login().padding(platform::edgeTop, 24),
                               actions().padding(platform::edgeTop, 32)})
        .padding(EdgeInsets{48, 32, 32, 32})
        .frame(FrameSpec{.width = width})
        // The window takes the page's folded height as soon as the rows
        // start to fold, while they still fade out at full height: the page
        // keeps its own height and stays at the window's top (its foot runs
        // past the bottom for those frames), never pushed up under the
        // header. The frame takes exactly the height offered (least 0).
        .fixedSize(false, true)
        .frame(platform::FlexFrameSpec{
            .minHeight = 0, .maxHeight = platform::unbounded, .alignment = platform::Alignment::top()})
        .foregroundColor(Role::text())
        .background(pageGround());
}

}  // namespace plumi
