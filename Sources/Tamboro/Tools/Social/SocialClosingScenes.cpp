/*
 * Builds the closing scenes of a social video: the nudge cards, the poked mascot, the week's
 * collage and the outro. Each scene asks SocialBeats for its state at the local time and turns
 * that into layers listed from back to front. Pops and fades run on local time, while mascot
 * reactions are stamped with time.origin added, so that they share a clock across scenes. Sizes
 * and positions come in pairs, with the portrait value first in each pick.
 */
#include <array>

#include "Platform/View/Views.hpp"
#include "PlumiCore/Foundation/Calendar.hpp"
#include "Tamboro/Plumi/Wordmark.hpp"
#include "Tamboro/Tools/Promo/OutroCrew.hpp"
#include "Tamboro/Tools/Stage/SceneRamp.hpp"
#include "Tamboro/Tools/Promo/VideoNudge.hpp"
#include "Tamboro/Tools/Props/Backdrops.hpp"
#include "Tamboro/Tools/Props/Cursor.hpp"
#include "Tamboro/Tools/Props/FakeDesktop.hpp"
#include "Tamboro/Tools/Social/SocialBeats.hpp"
#include "Tamboro/Tools/Social/SocialScenes.hpp"
#include "Tamboro/Tools/Social/SocialSticker.hpp"
#include "Tamboro/Tools/Social/SocialText.hpp"
#include "Tamboro/UI/Crew/CollageScene.hpp"
#include "Tamboro/UI/Design/DesignFonts.hpp"
#include "Tamboro/UI/Design/Theme.hpp"

namespace plumi {

using namespace platform;
using promo::pop;

View socialNudgesScene(const SceneTime& time, const VideoCast& cast, const SocialLayout& layout) {
    const double w = layout.size.width, h = layout.size.height, t = time.t;
    const SocialBeats::Nudges beat = SocialBeats::nudges(t, time.cues);
    const double S = layout.pick(1.6, 1.5);
    // Spots, kinds and arrivals share one index: 0 is blink, 1 posture and 2 breath. Portrait
    // stacks the cards in a column; landscape sets them side by side, 555 apart. Reordering one
    // array means reordering the others.
    const std::array<Point, 3> spots = layout.portrait()
                                           ? std::array<Point, 3>{Point{w / 2, 556.8}, {w / 2, 771.2}, {w / 2, 1068.8}}
                                           : std::array<Point, 3>{
                                                 Point{w / 2 - 555, 490}, {w / 2, 490}, {w / 2 + 555, 490}};
    const std::array<WellnessKind, 3> kinds{WellnessKind::blink, WellnessKind::posture, WellnessKind::breath};
    // The dim layer sits between the desktop and the cards, so it darkens the desktop and leaves
    // the cards at full brightness.
    std::vector<View> layers{promo::FakeDesktop{{w, h}}.view(), Fill(Theme::nudgeDim()).opacity(beat.veil)};
    // The first card lies on top where they overlap.
    for (std::size_t i : {std::size_t{1}, std::size_t{2}, std::size_t{0}}) {
        // A card is left out until it arrives, so the layer list grows during the scene, and cards
        // 1 and 2 are inserted below card 0 when they come. The id is tied to the card's index,
        // not to its place in the list, so a card keeps its identity through that.
        if (t < beat.arrivals[i]) continue;
        layers.push_back(VideoNudge{.kind = kinds[i],
                                    .day = cast.model->today(),
                                    .time = time,
                                    .at = beat.arrivals[i],
                                    .leaving = std::nullopt,
                                    .stringFades = layout.portrait()}
                             .view()
                             .scaleEffect(S)
                             .position(spots[i].x, spots[i].y)
                             .id("social.nudges.card." + std::to_string(i)));
    }
    return ZStack(std::move(layers));
}

View socialPokeScene(const SceneTime& time, const VideoCast& cast, const SocialLayout& layout) {
    const double w = layout.size.width, t = time.t, cx = w / 2;
    const SocialBeats::Poke beat = SocialBeats::poke(t, time.cues, w, layout.portrait());
    // These must equal U and V in SocialBeats::poke, which aims the pointer and the gaze at a
    // mascot of this size and centre.
    const double U = layout.pick(720, 520), V = layout.pick(910, 510);
    std::optional<PlumiReaction> reaction;
    // The reaction starts at the latest poke, so each new poke replaces the gesture before it. The
    // check also protects the count - 1 index, which would wrap at zero.
    if (beat.count > 0)
        reaction = PlumiReaction{.gesture = SocialBeats::pokeGesture(beat.count, cast.hero),
                                 .started = time.origin + beat.times[beat.count - 1]};
    std::vector<View> layers{
        promo::PaperBackdrop{}.view(),
        stagedMascot(cast.hero, PlumiMood::idle, reaction, PlumiPose::Vector{.dx = beat.gaze.x, .dy = beat.gaze.y})
            .frame(FrameSpec{U, U})
            .position(cx, V)
            .id("social.poke.mascot")};
    if (beat.count > 0) {
        struct Shout {
            const char* text;
            Color fill;
            double tilt;
        };
        // One shout per poke, in the order of pokeGesture: boop, the greeting, the giggle, then
        // dizzy. There are four because Poke::times holds four entries, so count - 1 cannot run
        // past the end; more pokes would need more shouts and gestures too.
        const std::array<Shout, 4> shouts{Shout{"boop!", Theme::mango(), -5}, Shout{"hi!!", Theme::soda(), 5},
                                          Shout{"hehe", Theme::card(), -5}, Shout{"@_@", Theme::grape(), 5}};
        const Shout& shout = shouts[beat.count - 1];
        // The pop counts from the latest poke, so it restarts with every shout: with a poke at 1.8
        // s, 1.95 s is halfway through the 0.3 s. The count in the id makes each shout a view of
        // its own instead of a change to the last one.
        layers.push_back(SocialSticker{.text = shout.text,
                                       .fill = shout.fill,
                                       .tilt = shout.tilt,
                                       .size = layout.pick(80, 64),
                                       .icon = std::nullopt,
                                       .chalk = false}
                             .view()
                             .scaleEffect(pop((t - beat.times[beat.count - 1]) / 0.3))
                             .position(cx - 0.04 * U, layout.pick(420, 120))
                             .id("social.poke.sticker." + std::to_string(beat.count)));
    }
    // Added last so the pointer passes over both mascot and sticker. It scales from its top-left
    // corner, which therefore stays put, and the offset of 32 and 40 can be the same at both 2.0
    // and 1.6.
    layers.push_back(ZStack(Alignment::topLeading(), {promo::Cursor{beat.pressed}
                                                          .view()
                                                          .scaleEffect(layout.pick(2.0, 1.6), UnitPoint::topLeading())
                                                          .position(beat.pointer.x + 32, beat.pointer.y + 40)})
                         .id("social.poke.pointer"));
    return ZStack(std::move(layers));
}

View socialWeekScene(const SceneTime& time, const VideoCast& cast, const SocialLayout& layout) {
    const double w = layout.size.width, t = time.t;
    const std::vector<PlumiDay> days = cast.week.presentPlumis();
    const auto gestures = SocialBeats::weekReactions(t, time.cues, days);
    CrewReactions reactions;
    // Gestures run parallel to days, one optional entry each. A day whose gesture has not begun
    // gets no entry in the map, and the map is keyed by the day itself, not by its position.
    for (std::size_t i = 0; i < days.size(); ++i)
        if (gestures[i]) reactions[days[i].day] = CrewReaction{gestures[i]->gesture, time.origin + gestures[i]->at};
    // One shape serves the clip, the border and the shadow, so their corners agree. The clip comes
    // first; applied later, it would cut off the shadow that sticks out by 10.
    const ViewShape card = ViewShape::roundedRectangle(24);
    // The collage is set up for playback: nothing is selected and a selection does nothing. Its
    // now must be on the same clock as the reaction starts above, hence the added origin. In
    // portrait it is wider than the canvas and pans: at a width of 1080 its centre goes from 1080
    // to 0, so the left edge starts at 80 and the right edge ends at 1000.
    const View collage = CollageScene{.recap = cast.week,
                                      .reactions = reactions,
                                      .selected = std::nullopt,
                                      .animated = true,
                                      .calm = false,
                                      .onSelect = [](const PlumiDay&) {},
                                      .now = time.origin + t,
                                      .calendar = Calendar::current(),
                                      .mascotState = {}}
                             .view()
                             .frame(FrameSpec{layout.pick(2000, 1600), std::nullopt})
                             .clipShape(card)
                             .overlay(StrokeView(card, ViewColor(Theme::ink()), {.width = 5}, true))
                             .background(ShapeView(card, Theme::ink()).offset(10, 10))
                             .position(w / 2 + SocialBeats::weekPan(t, time.duration, layout.portrait()),
                                       layout.pick(880, 500))
                             .id("social.week.collage");
    return ZStack({promo::PaperBackdrop{}.view(), collage,
                   SocialSticker{.text = "your week",
                                 .fill = Theme::soda(),
                                 .tilt = -3,
                                 .size = layout.pick(60, 50),
                                 .icon = std::nullopt,
                                 .chalk = false}
                       .view()
                       .scaleEffect(pop(t / 0.35))
                       .position(w / 2, layout.pick(430, 140))});
}

View socialOutroScene(const SceneTime& time, const VideoCast& cast, const SocialLayout& layout) {
    const double t = time.t;
    const bool portrait = layout.portrait();
    const SocialBeats::Outro beat = SocialBeats::outro(t, portrait);
    std::vector<View> column;
    // Landscape puts a row of mascots above the wordmark. Portrait leaves them out and uses the
    // stacked lockup with its icon instead.
    if (!portrait) {
        std::vector<View> crew;
        const std::vector<PlumiDay> days = outroCrew(cast.hero);
        for (std::size_t k = 0; k < days.size(); ++k) {
            // Stays empty until this mascot's turn. Hops start 0.09 s apart from 0.25 s, so the
            // third one hops at 0.43 s, while its entrance from 0.15 s is still running.
            std::optional<PlumiReaction> hop;
            if (const auto at = SocialBeats::outroCrewHop(k, t))
                hop = PlumiReaction{.gesture = PlumiGesture::hop, .started = time.origin + *at};
            // The 200 by 200 frame is set before the scale, so each mascot's place in the row is
            // fixed while it pops in.
            crew.push_back(stagedMascot(days[k], PlumiMood::idle, hop, std::nullopt, true)
                               .frame(FrameSpec{200.0, 200.0})
                               .scaleEffect(SocialBeats::outroCrewScale(k, t)));
        }
        column.push_back(HStack(HStackSpec{VAlign::center, 14.0}, std::move(crew)).id("social.outro.crew"));
    }
    // The bottom padding adds to the column's spacing, leaving 16 + 6 = 22 above the closing line
    // in portrait and 12 + 12 = 24 in landscape.
    column.push_back(WordmarkLockup{.size = layout.pick(120, 118),
                                    .firstWord = Theme::wordmarkPlumi(),
                                    .secondWord = Theme::ink(),
                                    .stacked = portrait,
                                    .icon = portrait}
                         .view()
                         .scaleEffect(beat.wordmarkScale)
                         .padding(EdgeInsets{14, 0, layout.pick(16, 12), 0})
                         .id("social.outro.wordmark"));
    // Part of the column from the first frame, though invisible until 0.7 s, so the wordmark does
    // not shift when the line fades in.
    column.push_back(socialText("take a moment with plumi.", Theme::body(layout.pick(46, 42), FontWeight::semibold))
                         .foregroundColor(Theme::muted())
                         .opacity(beat.lineOpacity)
                         .id("social.outro.line"));
    return ZStack(
        {promo::PaperBackdrop{}.view(), VStack(VStackSpec{HAlign::center, layout.pick(6, 12)}, std::move(column))
                                            .position(layout.size.width / 2, layout.pick(850, 520))});
}

}  // namespace plumi
