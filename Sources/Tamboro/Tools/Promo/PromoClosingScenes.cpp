/*
 * Builds the promo's nudges, poke, week, month and outro scenes as view trees for one moment. Each
 * scene reads its local time, gets the animated values from PromoBeats and stacks its layers on a
 * paper backdrop, back to front. Gestures are handed on as absolute start times, the scene's
 * origin plus local seconds, so the mascots and the scene share one clock. The scenes keep nothing
 * between frames; what is on screen follows from the time and the cast.
 */
#include "Platform/View/Views.hpp"
#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Foundation/LocaleFormat.hpp"
#include "Tamboro/Plumi/Wordmark.hpp"
#include "Tamboro/Tools/Promo/OutroCrew.hpp"
#include "Tamboro/Tools/Promo/PromoBeats.hpp"
#include "Tamboro/Tools/Stage/SceneBeats.hpp"
#include "Tamboro/Tools/Stage/SceneRamp.hpp"
#include "Tamboro/Tools/Promo/VideoNudge.hpp"
#include "Tamboro/Tools/Props/Backdrops.hpp"
#include "Tamboro/Tools/Props/Cursor.hpp"
#include "Tamboro/Tools/Props/FakeButton.hpp"
#include "Tamboro/Tools/Promo/PromoScenes.hpp"
#include "Tamboro/Tools/Social/SocialScenes.hpp"
#include "Tamboro/Tools/Social/SocialText.hpp"
#include "Tamboro/UI/BreakScreen/CelebrationPieces.hpp"
#include "Tamboro/UI/Crew/CollageScene.hpp"
#include "Tamboro/UI/Crew/RecapCopy.hpp"
#include "Tamboro/UI/Design/DesignFonts.hpp"
#include "Tamboro/UI/Design/Segments.hpp"
#include "Tamboro/UI/Design/Theme.hpp"

namespace plumi {

using namespace platform;
using promo::pop;

namespace {

// Pairs days and gestures by index, so `gestures` needs an entry for each day. Days with an empty
// gesture get no reaction. Local start times become absolute here: a gesture at 1.4 starts at
// `origin` + 1.4. Two days with the same key would share one entry, and the later one wins.
CrewReactions crewReactions(const std::vector<PlumiDay>& days,
                            const std::vector<std::optional<SceneBeats::Gesture>>& gestures, Time origin) {
    CrewReactions reactions;
    for (std::size_t i = 0; i < days.size(); ++i)
        if (gestures[i]) reactions[days[i].day] = CrewReaction{gestures[i]->gesture, origin + gestures[i]->at};
    return reactions;
}

// A card with an ink border and a solid ink shadow block.
View inkCard(const View& content, double radius, double border, double shadow) {
    const ViewShape shape = ViewShape::roundedRectangle(radius);
    // The clip comes first, so it cuts only the content; the border and the shifted shadow block
    // are added afterwards and keep their full size outside it.
    return content.clipShape(shape)
        .overlay(StrokeView(shape, ViewColor(Theme::ink()), {.width = border}, true))
        .background(ShapeView(shape, Theme::ink()).offset(shadow, shadow));
}

// Works byte by byte. The cast matters because the header text holds a middle dot and a dash,
// whose bytes can be negative as plain char, and `toupper` isn't defined for those.
std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// Blink starts alone in the middle, large, and then shrinks and slides left to make the row with
// posture and breath. A card joins the layers only once its start time is reached, and its own
// `at` is that same time, so its animation begins as it appears.
View nudgesScene(const SceneTime& time, const VideoCast& cast) {
    const double t = time.t;
    const PromoBeats::Nudges beat = PromoBeats::nudges(t, time.cues);
    std::vector<View> layers{promo::PaperBackdrop{}.view()};
    if (t >= beat.posture)
        layers.push_back(VideoNudge{.kind = WellnessKind::posture,
                                    .day = cast.model->today(),
                                    .time = time,
                                    .at = beat.posture,
                                    .leaving = std::nullopt,
                                    .stringFades = false}
                             .view()
                             .scaleEffect(1.45)
                             .position(960, 500)
                             .id("promo.nudges.posture"));
    // 1496.5 is 536.5 right of the middle card, the same distance blink ends up to the left.
    if (t >= beat.breath)
        layers.push_back(VideoNudge{.kind = WellnessKind::breath,
                                    .day = cast.model->today(),
                                    .time = time,
                                    .at = beat.breath,
                                    .leaving = std::nullopt,
                                    .stringFades = false}
                             .view()
                             .scaleEffect(1.45)
                             .position(1496.5, 500)
                             .id("promo.nudges.breath"));
    // At move 0 the card is at x 960 with scale 2; at move 1 it's at 423.5 with scale 1.45, the
    // size of the other two. It's pushed last although it starts first, so its place in the list
    // shifts as the others join, while its id stays the same.
    if (t >= beat.blink)
        layers.push_back(VideoNudge{.kind = WellnessKind::blink,
                                    .day = cast.model->today(),
                                    .time = time,
                                    .at = beat.blink,
                                    .leaving = std::nullopt,
                                    .stringFades = false}
                             .view()
                             .scaleEffect(2 - 0.55 * beat.move)
                             .position(960 - 536.5 * beat.move, 500)
                             .id("promo.nudges.blink"));
    return ZStack(std::move(layers));
}

// Shows the hero being poked: the latest poke passed picks the gesture, the sticker's text and its
// colour, while the pointer steers the gaze. Before the first poke there's no reaction and no
// sticker, only the mascot and the pointer.
View pokeScene(const SceneTime& time, const VideoCast& cast) {
    const double t = time.t;
    const PromoBeats::Poke beat = PromoBeats::poke(t, time.cues);
    std::optional<PlumiReaction> reaction;
    std::vector<View> layers{promo::PaperBackdrop{}.view()};
    std::optional<PromoBeats::PokeLabel> label;
    // `count` is 1 or more here, which makes `count - 1` a valid index for the latest poke, here
    // and in the sticker's scale.
    if (beat.count >= 1) {
        label = PromoBeats::pokeLabel(beat.count, cast.hero);
        // The start is the poke's own time, so the third and fourth pokes, both giggles, still
        // count as two separate reactions.
        reaction = PlumiReaction{.gesture = label->gesture, .started = time.origin + beat.times[beat.count - 1]};
    }
    // The centre (960, 470) is also the point PromoBeats measures the gaze from; move one and the
    // other has to follow, or the eyes miss the pointer.
    layers.push_back(stagedMascot(cast.hero, PlumiMood::idle, reaction, PlumiPose::Vector{beat.gaze.x, beat.gaze.y})
                         .frame(FrameSpec{480.0, 480.0})
                         .position(960, 470)
                         .id("promo.poke.mascot"));
    if (label) {
        // The order is the meaning of `PokeLabel::fill`: 0 mango, 1 soda, 2 card, 3 grape. The
        // index isn't checked, so a new fill number needs a colour here too.
        const Color fills[] = {Theme::mango(), Theme::soda(), Theme::card(), Theme::grape()};
        // The pop is timed from the latest poke, so the sticker springs up afresh with each one.
        // It rides 90 points right of and 70 above the pointer, sway included.
        layers.push_back(StickerTag{.text = label->text,
                                    .fill = fills[label->fill],
                                    .ink = Theme::ink(),
                                    .outline = Theme::ink(),
                                    .tilt = label->tilt,
                                    .onDark = false,
                                    .raised = true,
                                    .keyline = false}
                             .view()
                             .scaleEffect(2.2 * pop((t - beat.times[beat.count - 1]) / 0.35))
                             .position(beat.pointer.x + 90, beat.pointer.y - 70)
                             .id("promo.poke.label"));
    }
    // Pushed last so the pointer lies over both the mascot and the sticker. Scaling from the top
    // left keeps that corner in place as the cursor grows.
    layers.push_back(promo::Cursor{beat.pressed}
                         .view()
                         .scaleEffect(1.3, UnitPoint::topLeading())
                         .frame(FrameSpec{40.0, 50.0})
                         .position(beat.pointer.x + 26, beat.pointer.y + 32)
                         .id("promo.poke.pointer"));
    return ZStack(std::move(layers));
}

// Rebuilds the crew window for the week, with a pointer that presses "Say hi" and "Silly" on their
// cues and the crew answering from the same cues. The controls are driven by the scene's time
// only; the callbacks do nothing.
View weekScene(const SceneTime& time, const VideoCast& cast) {
    const double t = time.t;
    const PromoBeats::WeekCues cues = PromoBeats::weekCues(time.cues);
    const std::vector<PlumiDay> days = cast.week.presentPlumis();
    const Calendar calendar = Calendar::current();
    // The same 0.12 s window that `buttonPointer` uses, so the button and the cursor look pressed
    // in the same frames. Change both together.
    const auto pressedAt = [t](double c) { return std::abs(t - c) < 0.12; };
    const auto button = [](const char* label, const char* icon, Color fill, bool pressed, bool menu) {
        return promo::FakeButton{.label = label, .icon = icon, .fill = fill, .pressed = pressed, .menu = menu}.view();
    };
    // Away from the press the button comes back as it was. Otherwise the cursor is laid over it,
    // with the offset counted from the button's top left corner.
    const auto withPointer = [t](const View& button, double c) {
        const auto pointer = PromoBeats::buttonPointer(c, t);
        if (!pointer) return button;
        return button.overlay(promo::Cursor{pointer->pressed}
                                  .view()
                                  .scaleEffect(0.75, UnitPoint::topLeading())
                                  .offset(pointer->offset.x, pointer->offset.y),
                              Alignment::topLeading());
    };
    // One second is taken off the end so that a week ending at midnight shows its last day rather
    // than the day after.
    const std::string range = LocaleFormat::skeleton(cast.week.start, calendar, "MMM d") + " \u2013 " +
                              LocaleFormat::skeleton(cast.week.end - 1, calendar, "MMM d");
    // The switch is fixed on its first entry, "Week".
    const View header = HStack(
        HStackSpec{VAlign::center, 8.0},
        {socialText(upper("Your crew \u00b7 " + range), Font{.family = "monospace", .size = 12, .weight = 700},
                    TextAlignment::leading)
             .foregroundColor(Theme::muted())
             .padding(EdgeInsets{0, 8, 0, 0}),
         Spacer(),
         segmentsView(
             "promo.week.period", {"Week", "Month"}, 0, [](std::size_t) {}, StickerButtonStyle::Size::compact),
         button("", "chevron.left", Theme::card(), false, false),
         button("", "chevron.right", Theme::card(), false, false)});
    // Only the first two buttons have a cue; the others are drawn at rest throughout.
    const View buttons = HStack(
        HStackSpec{VAlign::center, 8.0},
        {withPointer(button("Say hi", "hand.wave.fill", Theme::soda(), pressedAt(cues.hi), false), cues.hi),
         withPointer(button("Silly", "wand.and.stars", Theme::soda(), pressedAt(cues.silly), false), cues.silly),
         button("Still", "pause.fill", Theme::card(), false, false), Spacer(),
         button("Share", "square.and.arrow.up", Theme::card(), false, true)});
    // The last present day is selected. The check is needed because `back()` on an empty list is
    // undefined; an empty week simply has no selection.
    std::optional<std::string> selected;
    if (!days.empty()) selected = days.back().day;
    // `now` and the reactions both build on `time.origin`, so a gesture that starts at 3.4 is 0.1
    // s old at t = 3.5. Using another clock for either would put the gestures out of step with the
    // scene.
    const View collage = inkCard(
        CollageScene{.recap = cast.week,
                     .reactions = crewReactions(days, PromoBeats::weekReactions(t, cues, days), time.origin),
                     .selected = selected,
                     .animated = true,
                     .calm = false,
                     .onSelect = [](const PlumiDay&) {},
                     .now = time.origin + t,
                     .calendar = calendar,
                     .mascotState = {}}
            .view()
            .fixedSize(false, true),
        16, 2, 4);
    // Laid out at 1000 by 458 points and enlarged afterwards, so sizes in here are before the 1.62
    // scale: the window ends up about 1620 by 742, and its 14-point summary about 23. The closing
    // spacer takes the spare height below the summary.
    const View window =
        VStack(VStackSpec{HAlign::center, 0.0},
               {VStack(VStackSpec{HAlign::center, 10.0}, {header, buttons})
                    .foregroundColor(Theme::ink())
                    .padding(EdgeInsets{18, 18, 14, 18}),
                VStack(VStackSpec{HAlign::leading, 14.0},
                       {collage, socialText(RecapCopy::summary(cast.week, time.origin + t, calendar),
                                            Theme::body(14, FontWeight::semibold), TextAlignment::leading)})
                    .padding(EdgeInsets{0, 18, 0, 18}),
                Spacer(0)})
            .foregroundColor(Theme::ink())
            .frame(FrameSpec{1000.0, 458.0})
            .background(Fill(Theme::paper()));
    // The card is made before the scale, so its border and shadow grow too: 2 becomes about 3.2
    // and 6 about 9.7.
    return ZStack({promo::PaperBackdrop{}.view(),
                   inkCard(window, 20, 2, 6).scaleEffect(1.62).offset(0, -20).id("promo.week.window")});
}

// Puts the month's title and three totals beside its collage. The crew say hello one after
// another, 0.07 s apart, while the collage slowly grows.
View monthScene(const SceneTime& time, const VideoCast& cast) {
    const double t = time.t;
    const std::vector<PlumiDay> days = cast.month.presentPlumis();
    const Calendar calendar = Calendar::current();
    // The number and its label share a baseline, since their font sizes, 48 and 26, differ.
    const auto stat = [](const std::string& value, const std::string& label) -> View {
        return HStack(HStackSpec{VAlign::firstTextBaseline, 12.0},
                      {socialText(value, Theme::display(48, 100)).foregroundColor(Theme::ink()),
                       socialText(label, Theme::body(26, FontWeight::semibold)).foregroundColor(Theme::muted())});
    };
    // The fixed width of 520 keeps the collage from shifting when the month's name or the totals
    // get longer. "Plumis met" counts the same present days the collage's reactions are built
    // from.
    const View left = VStack(VStackSpec{HAlign::leading, 22.0},
                             {socialText("Your month\nwith Plumi", Theme::display(84, 100), TextAlignment::leading)
                                  .foregroundColor(Theme::ink()),
                              StickerTag{.text = LocaleFormat::skeleton(cast.month.start, calendar, "MMMM"),
                                         .fill = Theme::mango(),
                                         .ink = Theme::ink(),
                                         .outline = Theme::ink(),
                                         .tilt = -3,
                                         .onDark = false,
                                         .raised = true,
                                         .keyline = false}
                                  .view()
                                  .scaleEffect(1.7, UnitPoint::leading())
                                  .padding(EdgeInsets{10, 0, 10, 0}),
                              VStack(VStackSpec{HAlign::leading, 8.0},
                                     {stat(std::to_string(days.size()), "Plumis met"),
                                      stat(std::to_string(cast.month.fullyRevealed()), "grew all the way"),
                                      stat(std::to_string(cast.month.completed), "breaks taken")})})
                          .frame(FrameSpec{520.0, std::nullopt, Alignment::leading()});
    // The width is set inside the card, so the border and shadow fit the 860 points. The zoom
    // comes after the card and enlarges them with it, from 1 to 1.04 over the scene: 860 grows to
    // about 894.
    const View collage = inkCard(CollageScene{.recap = cast.month,
                                              .reactions = crewReactions(
                                                  days, PromoBeats::monthReactions(t, time.cues, days), time.origin),
                                              .selected = std::nullopt,
                                              .animated = true,
                                              .calm = false,
                                              .onSelect = [](const PlumiDay&) {},
                                              .now = time.origin + t,
                                              .calendar = calendar,
                                              .mascotState = {}}
                                     .view()
                                     .frame(FrameSpec{860.0, std::nullopt}),
                                 18, 3, 7)
                             .scaleEffect(PromoBeats::monthZoom(t, time.duration))
                             .id("promo.month.collage");
    // The row is 520 + 70 + 860 = 1450 points wide before the zoom, and is lifted 40 points.
    return ZStack(
        {promo::PaperBackdrop{}.view(), HStack(HStackSpec{VAlign::center, 70.0}, {left, collage}).offset(0, -40)});
}

View outroScene(const SceneTime& time, const VideoCast& cast) {
    const double t = time.t;
    const PromoBeats::Outro beat = PromoBeats::outro(t);
    std::vector<View> crew;
    const std::vector<PlumiDay> days = outroCrew(cast.hero);
    for (std::size_t i = 0; i < days.size(); ++i) {
        // Empty until this member's turn, so it idles first; from then on the start stays the same
        // in every frame, and the hop runs on instead of restarting.
        std::optional<PlumiReaction> hop;
        if (const auto at = PromoBeats::outroCrewHop(i, t))
            hop = PlumiReaction{.gesture = PlumiGesture::hop, .started = time.origin + *at};
        // Every member is in the row from the first frame, only scaled. Seven frames of 190 with
        // six gaps of 18 make 1438 points, so adding to the crew widens the row by 208 each.
        crew.push_back(stagedMascot(days[i], PlumiMood::idle, hop, std::nullopt, true)
                           .frame(FrameSpec{190.0, 190.0})
                           .scaleEffect(PromoBeats::outroCrewScale(i, t))
                           .id("promo.outro.crew." + std::to_string(i)));
    }
    // The wordmark and the tagline are also in the column from the start, held back by scale and
    // opacity alone, so the column has the same items in every frame.
    const View column = VStack(VStackSpec{HAlign::center, 18.0},
                               {HStack(HStackSpec{VAlign::center, 18.0}, std::move(crew)),
                                WordmarkLockup{.size = 118,
                                               .firstWord = Theme::wordmarkPlumi(),
                                               .secondWord = Theme::ink(),
                                               .stacked = false,
                                               .icon = false}
                                    .view()
                                    .scaleEffect(beat.wordmarkScale)
                                    .padding(EdgeInsets{0, 0, 12, 0}),
                                socialText("take a moment with plumi.", Theme::body(44, FontWeight::semibold))
                                    .foregroundColor(Theme::muted())
                                    .opacity(beat.taglineOpacity)});
    return ZStack({promo::PaperBackdrop{}.view(), column.offset(0, -20)});
}

}  // namespace plumi
