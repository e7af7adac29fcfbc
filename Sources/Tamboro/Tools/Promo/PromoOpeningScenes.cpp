/*
 * Draws the promo scenes from the intro to the reveal, each as a function of the scene time and,
 * where it needs one, the cast. A scene first asks PromoBeats for the scales, opacities and cue
 * times of the moment, then stacks views from them, later layers over earlier ones. Beat times
 * count from the start of the scene, while mascot clocks and confetti take absolute times, so
 * time.origin or the staged break's start is added before they are handed on. No scene here keeps
 * anything between calls, so frames can be drawn in any order.
 */
#include "Platform/View/Views.hpp"
#include "PlumiCore/Mascot/PlumiBase.hpp"
#include "PlumiCore/Mascot/PlumiTraits.hpp"
#include "Tamboro/App/Format.hpp"
#include "Tamboro/Plumi/PlumiClock.hpp"
#include "Tamboro/Plumi/RevealCopy.hpp"
#include "Tamboro/Plumi/Wordmark.hpp"
#include "Tamboro/UI/BreakScreen/ConfettiBurst.hpp"
#include "Tamboro/Tools/Promo/PromoBeats.hpp"
#include "Tamboro/Tools/Promo/MysteryPlumi.hpp"
#include "Tamboro/Tools/Stage/SceneRamp.hpp"
#include "Tamboro/Tools/Promo/StagedApp.hpp"
#include "Tamboro/Tools/Props/Backdrops.hpp"
#include "Tamboro/Tools/Props/Cursor.hpp"
#include "Tamboro/Tools/Props/FakeDesktop.hpp"
#include "Tamboro/Tools/Props/RawSticker.hpp"
#include "Tamboro/Tools/Promo/PromoScenes.hpp"
#include "Tamboro/Tools/Social/SocialScenes.hpp"
#include "Tamboro/Tools/Social/SocialText.hpp"
#include "Tamboro/UI/BreakScreen/CelebrationPieces.hpp"
#include "Tamboro/UI/Design/DesignFonts.hpp"
#include "Tamboro/UI/Design/PageGround.hpp"
#include "Tamboro/UI/Design/RevealDots.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/StickerBackground.hpp"
#include "Tamboro/UI/Design/Surface.hpp"
#include "Tamboro/UI/Design/Theme.hpp"

namespace plumi {

using namespace platform;
using promo::pop;

namespace {

// Puts the clock into the environment of the given view alone, so two mascots in one scene can
// start at different moments. Both times are absolute: a scene-local cue has to be added to the
// scene's origin first.
View clockAt(Time now, Time start, const View& view) {
    return view.environment(plumiClockKey, std::optional<PlumiClock>(PlumiClock{.now = now, .start = start}));
}

// The light-ground sticker, with ink text and outline and a raised body. The scenes on dark ground
// build their own StickerTag instead, because these settings would not suit them.
View tag(const std::string& text, ViewColor fill, double tilt) {
    return StickerTag{.text = text,
                      .fill = fill,
                      .ink = Theme::ink(),
                      .outline = Theme::ink(),
                      .tilt = tilt,
                      .onDark = false,
                      .raised = true,
                      .keyline = false}
        .view();
}

}  // namespace

// The two halves are tested separately rather than with an else, so both groups can be in the
// stack at once and cross-fade through their own opacities. The later half is pushed second and
// therefore covers the earlier one.
View introScene(const SceneTime& time, const VideoCast& cast) {
    const double t = time.t;
    const PromoBeats::Intro beat = PromoBeats::intro(t, time.cues);
    std::vector<View> groups;
    if (beat.before) {
        const View counter = socialText(Format::clock(beat.counter), Theme::display(150, 100))
                                 .transformEnvironment([](const Environment& env) {
                                     // Changes a copy of the text settings already in force, so
                                     // the others carry through. Digits of equal width keep the
                                     // counter sticker from changing width as the figures run.
                                     TextSettings s = env[textSettingsKey];
                                     s.monospacedDigits = true;
                                     return env.with(textSettingsKey, s);
                                 })
                                 .foregroundColor(Theme::ink())
                                 .padding(EdgeInsets{6, 40, 6, 40});
        // Each tag is padded after it is scaled, so the 18 and 20 units of extra gap are not
        // multiplied by 1.8. The scale on the whole column comes last and does take those gaps
        // with it.
        const View column =
            VStack(VStackSpec{HAlign::center, 14.0},
                   {tag("screen time today", Theme::card(), 0).scaleEffect(1.8).padding(EdgeInsets{0, 0, 18, 0}),
                    promo::rawSticker(counter, Theme::card(), 30, 8, 2).id("promo.intro.counter"),
                    tag("breaks taken: 0", Theme::tangerine(), -4).scaleEffect(1.8).padding(EdgeInsets{20, 0, 0, 0})})
                .scaleEffect(beat.columnScale);
        // The opacity sits on the whole stack, so paper, faint desktop and column fade as one
        // picture.
        groups.push_back(
            ZStack({promo::PaperBackdrop{}.view(), promo::FakeDesktop{{1920, 1080}}.view().opacity(0.28), column})
                .opacity(beat.beforeOpacity));
    }
    if (beat.after) {
        std::vector<View> layers{promo::PaperBackdrop{}.view()};
        // The burst starts 0.4 s after the cut, as an absolute time: with a cut at 2.5 it is
        // origin + 2.9. Being pushed before the column, it falls behind the mascot and the
        // wordmark.
        if (beat.confetti)
            layers.push_back(ConfettiBurst{.start = time.origin + beat.cut + 0.4, .big = true}.view().frame(
                FrameSpec{1500.0, 1000.0}));
        // The mascot's clock starts at the cut, not at the scene's start, so its celebration
        // begins as this half comes in: with a cut at 2.5 and t at 3.5 it is one second old. The
        // lift of 50 moves the column away from the captions PromoStage lays along the bottom.
        layers.push_back(
            VStack(VStackSpec{HAlign::center, 6.0},
                   {clockAt(time.origin + t, time.origin + beat.cut,
                            stagedMascot(cast.hero, PlumiMood::celebrate, std::nullopt).frame(FrameSpec{400.0, 400.0}))
                        .scaleEffect(beat.heroScale)
                        .id("promo.intro.hero"),
                    WordmarkLockup{.size = 118,
                                   .firstWord = Theme::wordmarkPlumi(),
                                   .secondWord = Theme::ink(),
                                   .stacked = false,
                                   .icon = false}
                        .view()
                        .scaleEffect(beat.wordmarkScale)})
                .offset(0, -50));
        groups.push_back(ZStack(std::move(layers)).opacity(beat.afterOpacity));
    }
    return ZStack(std::move(groups));
}

// Lays the daily flavors out in three rows, with the teaser on top in the lower right. The first
// two rows read six entries each without checking the size, so dailyBases() must hold at least
// twelve.
View flavorsScene(const SceneTime& time) {
    const double t = time.t;
    const PromoBeats::Flavors beat = PromoBeats::flavors(t, time.cues);
    const std::vector<PlumiBase>& flavors = dailyBases();
    std::vector<View> rows;
    for (std::size_t row = 0; row < 3; ++row) {
        std::vector<View> cells;
        // The last row takes whatever is left. With 20 flavors the rows cover 0 to 5, 6 to 11 and
        // 12 to 19; with exactly 12 the last row is empty.
        const std::size_t end = row == 2 ? flavors.size() : row * 6 + 6;
        for (std::size_t i = row * 6; i < end; ++i) {
            // The key comes from the flavor itself and not from its place in the grid, so
            // reordering the list moves a plumi without changing the key its traits are seeded
            // with.
            const std::string key = "flavor-" + std::string(rawValue(flavors[i]));
            const PlumiDay day(key, flavors[i], PlumiTraits::seeded(key), 0, 0, 3);
            // The scale is asked for by the index in the whole list, so the entrance timing runs
            // on from one row to the next instead of starting over.
            cells.push_back(VStack(VStackSpec{HAlign::center, 0.0},
                                   {stagedMascot(day, PlumiMood::idle, std::nullopt).frame(FrameSpec{168.0, 168.0}),
                                    socialText(std::string(name(flavors[i])), Theme::body(24, FontWeight::bold))
                                        .foregroundColor(Theme::muted())})
                                .scaleEffect(PromoBeats::flavorCellScale(i, t))
                                .id("promo.flavors.cell." + std::to_string(i)));
        }
        rows.push_back(HStack(HStackSpec{VAlign::center, 34.0}, std::move(cells)));
    }
    // The offset counts from the middle of the stage, 960 by 540, which puts the teaser's centre
    // near 1600 by 880.
    const View teaser =
        HStack(HStackSpec{VAlign::center, 16.0},
               {MysteryPlumi{}.view().frame(FrameSpec{110.0, 110.0}),
                tag("more flavors soon!", Theme::mango(), -5).scaleEffect(1.9).padding(EdgeInsets{0, 60, 0, 0})})
            .scaleEffect(beat.teaserScale)
            .offset(640, 340)
            .id("promo.flavors.teaser");
    return ZStack({promo::PaperBackdrop{}.view(),
                   VStack(VStackSpec{HAlign::center, 10.0}, std::move(rows)).offset(0, -50), teaser});
}

// Shows a small desktop with the heads-up note, then the countdown beside the cursor, and zooms
// the whole picture. Its beats are worked out from the scene's duration, not from its cues.
View headsUpScene(const SceneTime& time, const VideoCast& cast) {
    const double t = time.t;
    const PromoBeats::HeadsUp beat = PromoBeats::headsUp(t, time.duration);
    // These layers are stacked from the top-left corner, so their offsets are positions on the
    // 1500 by 820 desktop. The note is laid out at 410 by 132 and scaled by 1.5, and the frame
    // after it states the resulting 615 by 198.
    std::vector<View> screen{
        promo::FakeDesktop{{1500, 820}}.view(),
        clockAt(time.origin + t, time.origin + 0.4, stagedHeadsUp(cast).frame(FrameSpec{410.0, 132.0}))
            .scaleEffect(1.5, UnitPoint::topLeading())
            .frame(FrameSpec{615.0, 198.0, Alignment::topLeading()})
            .offset(beat.noteX, 44)
            .id("promo.headsup.note"),
        promo::Cursor{false}.view().scaleEffect(1.3, UnitPoint::topLeading()).offset(700, 520)};
    if (beat.countdown) {
        const View words = VStack(
            VStackSpec{HAlign::leading, -1.0},
            {socialText("quick break in", Theme::body(11, FontWeight::semibold), TextAlignment::leading)
                 .foregroundColor(Theme::muted()),
             socialText(std::to_string(beat.number), Theme::display(20, 100), TextAlignment::leading)
                 .foregroundColor(Theme::ink())});
        // The spacer takes up the rest of the 164 units, which holds the mascot and words to the
        // left whatever the width of the number.
        const View row =
            HStack(HStackSpec{VAlign::center, 8.0},
                   {stagedMascot(cast.model->today(), PlumiMood::peek, std::nullopt).frame(FrameSpec{40.0, 40.0}),
                    words, Spacer()})
                .padding(EdgeInsets{0, 8, 0, 8})
                .frame(FrameSpec{164.0, 50.0});
        // Sits 40 right of and 50 below the cursor's position and grows from its top-left corner,
        // so it seems to open out from the cursor. Its mascot's clock starts at the hand-off.
        screen.push_back(clockAt(time.origin + t, time.origin + beat.handOff,
                                 promo::rawSticker(row, Theme::mango(), 24, 3, 2)
                                     .scaleEffect(beat.countdownScale, UnitPoint::topLeading())
                                     .offset(740, 570))
                             .id("promo.headsup.countdown"));
    }
    const ViewShape rounded = ViewShape::roundedRectangle(26);
    // The order matters here. Clipping first trims the layers to the rounded corners, including a
    // note that is still partly outside; the border and the shadow are added afterwards so the
    // clip does not cut them. The zoom comes last and enlarges them all together: at a zoom of 2
    // the border draws 6 wide.
    const View framed = ZStack(Alignment::topLeading(), std::move(screen))
                            .frame(FrameSpec{1500.0, 820.0})
                            .clipShape(rounded)
                            .overlay(StrokeView(rounded, ViewColor(Theme::ink()), {.width = 3}, true))
                            .background(ShapeView(rounded, Theme::ink()).offset(8, 8))
                            .offset(0, -50)
                            .scaleEffect(beat.zoom, UnitPoint{beat.anchor.x, beat.anchor.y});
    return ZStack({promo::PaperBackdrop{}.view(), framed});
}

// Runs on the staged break's own start instead of time.origin, so the break screen and the mascot
// clock share one time base. With the mascot cue at 1.5 and t at 2, the mascot is 0.5 s into its
// pose.
View breakScene(const SceneTime& time, const VideoCast& cast) {
    const Time start = stagedBreakStart(cast, time.origin);
    const double c = PromoBeats::breakMascotCue(time.cues);
    // Lays the screen out at 1440 by 720 and enlarges it by 4/3 to fill 1920 by 960. Held to the
    // top, it leaves 120 units at the bottom where the dark page ground shows.
    const View screen = stagedBreak(cast, start, {1440, 720})
                            .scaleEffect(4.0 / 3, UnitPoint::top())
                            .frame(FrameSpec{1920.0, 960.0, Alignment::top()});
    return clockAt(start + time.t, start + c,
                   ZStack(Alignment::top(), {darkRoles(pageGround()), screen}).frame(FrameSpec{1920.0, 1080.0}));
}

View revealScene(const SceneTime& time, const VideoCast& cast) {
    const double t = time.t;
    const PromoBeats::Reveal beat = PromoBeats::reveal(t, time.cues);
    // A copy of the hero whose rests follow the count, so the mascot, sticker, texts and dots all
    // describe the same stage of growth while the cast stays as it was.
    PlumiDay day = cast.hero;
    day.rests = static_cast<std::int64_t>(beat.count);
    std::vector<View> layers{promo::ChalkBackdrop{4.0 / 3}.view()};
    // The id carries the count, so each reveal is a new burst to the view tree and not the
    // previous one with a changed start.
    if (beat.count >= 1)
        layers.push_back(ConfettiBurst{.start = time.origin + beat.last, .big = true}
                             .view()
                             .frame(FrameSpec{1400.0, 900.0})
                             .offset(0, -170)
                             .id("promo.reveal.burst." + std::to_string(beat.count)));
    // The finale's burst starts 0.7 s after the last reveal and is wider, so it follows the
    // ordinary one instead of merging with it.
    if (beat.fullyGrown) {
        layers.push_back(ConfettiBurst{.start = time.origin + beat.last + 0.7, .big = true}
                             .view()
                             .frame(FrameSpec{1800.0, 900.0})
                             .offset(0, -300));
        layers.push_back(StickerTag{.text = "fully grown!",
                                    .fill = Role::time(),
                                    .ink = Role::onPop(),
                                    .outline = Role::onPop(),
                                    .tilt = 6,
                                    .onDark = true,
                                    .raised = false,
                                    .keyline = true}
                             .view()
                             .scaleEffect(beat.fullyGrownScale)
                             .offset(330, -330)
                             .id("promo.reveal.grown"));
    }
    // Stays empty at a count of 0. The row that holds it has a fixed height of 64, so the text
    // below does not jump when the first sticker appears.
    std::vector<View> stickers;
    if (beat.count >= 1) {
        // Counts 3 and 6 take the personality fill; the other counts take the plumi fill.
        const bool personality = beat.count == 3 || beat.count == 6;
        stickers.push_back(StickerTag{.text = PromoBeats::revealSticker(day, beat.count),
                                      .fill = fill(personality ? Surface::personality : Surface::plumi),
                                      .ink = Role::onPop(),
                                      .outline = Role::onPop(),
                                      .tilt = -2,
                                      .onDark = true,
                                      .raised = false,
                                      .keyline = true}
                               .view());
    }
    // Before the first reveal the mascot idles over two fixed lines of text; from a count of 1 the
    // words come from the day. The mascot's clock restarts at each reveal: with the last at 4 and
    // t at 5.2 it is 1.2 s into its celebration. A day with no announcement gets an empty line,
    // not a missing one, so the column keeps its children.
    const View column = VStack(
        VStackSpec{HAlign::center, 14.0},
        {clockAt(time.origin + t, time.origin + beat.last,
                 stagedMascot(day, beat.count > 0 ? PlumiMood::celebrate : PlumiMood::idle, std::nullopt)
                     .frame(FrameSpec{340.0, 340.0})
                     .scaleEffect(beat.mascotScale))
             .id("promo.reveal.mascot"),
         HStack(HStackSpec{VAlign::center, 12.0}, std::move(stickers))
             .scaleEffect(beat.stickerScale)
             .frame(FrameSpec{std::nullopt, 64.0})
             .id("promo.reveal.sticker"),
         socialText(beat.count >= 1 ? revealAnnouncement(day).value_or("") : "A soft little clump",
                    Theme::display(64, 100))
             .foregroundColor(Role::text()),
         socialText(beat.count >= 1 ? revealDetail(day) : "Every break you finish reveals one more thing.",
                    Theme::body(26, FontWeight::medium))
             .foregroundColor(Role::textMuted()),
         RevealDots{.day = day, .showsNext = false, .onDark = true}.view().scaleEffect(1.8).padding(
             EdgeInsets{14, 0, 0, 0})});
    layers.push_back(column.offset(0, -50));
    // Wraps the finished stack, so the backdrop, stickers, texts and dots all get the dark roles
    // together.
    return darkRoles(ZStack(std::move(layers)));
}

}  // namespace plumi
