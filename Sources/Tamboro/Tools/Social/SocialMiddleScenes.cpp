/*
 * Builds the window scene and the flavors scene, laying out one frame from the scene clock on each
 * call. The window scene cuts from a desktop with a sliding note to a framed break screen when the
 * beat says so. The flavors scene stacks a title sticker, up to three rows of mascots and a
 * mystery mascot whose place depends on the orientation. In layout.pick the first value belongs to
 * portrait and the second to landscape.
 */
#include <cmath>

#include "Platform/View/Views.hpp"
#include "PlumiCore/Mascot/PlumiBase.hpp"
#include "PlumiCore/Mascot/PlumiTraits.hpp"
#include "Tamboro/Plumi/PlumiClock.hpp"
#include "Tamboro/Tools/Promo/MysteryPlumi.hpp"
#include "Tamboro/Tools/Stage/SceneRamp.hpp"
#include "Tamboro/Tools/Promo/StagedApp.hpp"
#include "Tamboro/Tools/Props/Backdrops.hpp"
#include "Tamboro/Tools/Props/FakeDesktop.hpp"
#include "Tamboro/Tools/Social/SocialBeats.hpp"
#include "Tamboro/Tools/Stage/SceneBeats.hpp"
#include "Tamboro/Tools/Social/SocialScenes.hpp"
#include "Tamboro/Tools/Social/SocialSticker.hpp"
#include "Tamboro/Tools/Social/SocialText.hpp"
#include "Tamboro/UI/Design/DesignFonts.hpp"
#include "Tamboro/UI/Design/PageGround.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Theme.hpp"

namespace plumi {

using namespace platform;
using promo::pop;

namespace {

// The key depends only on the flavor, so the traits are seeded from the same string in every
// frame. `index` is the position in the whole grid, not in the row, because it selects the cell's
// scale and makes its id unique.
View flavorCell(PlumiBase flavor, std::size_t index, double c, double t) {
    const std::string key = "flavor-" + std::string(rawValue(flavor));
    const PlumiDay day(key, flavor, PlumiTraits::seeded(key), 0, 0, 3);
    return VStack(VStackSpec{HAlign::center, 0.0},
                  {stagedMascot(day, PlumiMood::idle, std::nullopt).frame(FrameSpec{c, c}),
                   socialText(std::string(name(flavor)), Theme::body(22, FontWeight::bold))
                       .foregroundColor(Theme::muted())
                       .transformEnvironment([](const Environment& env) {
                           // Changes two fields of a copy, so the other text settings pass
                           // through. socialText sets only font, alignment and line spacing, so
                           // neither transform undoes the other. A long name stays on one line and
                           // may shrink to 70%.
                           TextSettings s = env[textSettingsKey];
                           s.lineLimit = 1;
                           s.minimumScaleFactor = 0.7;
                           return env.with(textSettingsKey, s);
                       })
                       .frame(FrameSpec{c + 6, std::nullopt})})
        .scaleEffect(SocialBeats::flavorCellScale(index, t))
        .id("social.flavors.cell." + std::to_string(index));
}

// The mystery mascot and its sticker, popping in from `s0`.
std::vector<View> moreOnTheWay(double s0, double t, const SocialLayout& layout) {
    const double M = layout.pick(116, 96);
    // Held at 0 until `s0`, then started from sin 0, so the swing begins without a jump. It goes 6
    // degrees each way, once in about 0.9 s (2 pi / 7).
    const double wobble = t >= s0 ? 6 * std::sin(7 * (t - s0)) : 0;
    // Both views are returned even before `s0`; only their scale brings them in. With s0 = 1.6 the
    // mascot's pop runs from 1.6 to 1.95 s and the sticker's from 1.68 to 2.03 s.
    return {MysteryPlumi{}.view().frame(FrameSpec{M, M}).rotationEffect(wobble).scaleEffect(pop((t - s0) / 0.35)),
            SocialSticker{.text = "& more on the way!",
                          .fill = Theme::mango(),
                          .tilt = -4,
                          .size = layout.pick(54, 48),
                          .icon = std::nullopt,
                          .chalk = false}
                .view()
                .scaleEffect(pop((t - (s0 + 0.08)) / 0.35))};
}

}  // namespace

View socialWindowScene(const SceneTime& time, const VideoCast& cast, const SocialLayout& layout) {
    const double w = layout.size.width, h = layout.size.height, t = time.t;
    const SocialBeats::Window beat = SocialBeats::window(t, time.cues, layout.portrait(), w);
    if (!beat.windowShot) {
        // Scaling about the top right corner makes the note grow to the left and downward: at 2.15
        // its 410 by 132 points are drawn about 882 by 284. Its clock starts 0.25 s before the
        // arrival, so it already reads 0.25 s when the note arrives.
        const View note = stagedHeadsUp(cast)
                              .frame(FrameSpec{410.0, 132.0})
                              .scaleEffect(layout.pick(2.15, 1.8), UnitPoint::topTrailing())
                              .frame(FrameSpec{410.0, 132.0, Alignment::topTrailing()})
                              .offset(beat.noteX, layout.pick(420, 90))
                              .environment(plumiClockKey,
                                           std::optional<PlumiClock>(PlumiClock{
                                               .now = time.origin + t, .start = time.origin + (beat.arrival - 0.25)}))
                              .id("social.window.note");
        return ZStack(Alignment::topLeading(), {promo::FakeDesktop{{w, h}}.view(), note}).frame(FrameSpec{w, h});
    }
    const Time b = stagedBreakStart(cast, time.origin);
    // The window is `Hw` high and the screen in it `H`, both aligned to the top. In portrait that
    // leaves 1100 - 930 = 170 points of page ground below the screen; in landscape the two heights
    // are equal.
    const double W = layout.pick(980, 1500), H = layout.pick(930, 740), Hw = layout.pick(1100, 740);
    // The break screen is laid out 900 or 1440 points wide and then scaled to fill `W`. In
    // portrait k is about 1.089, so it is laid out at 900 by about 854 and drawn at 980 by 930.
    // Change `W` and the numerator here together, or the layout width shifts.
    const double k = layout.portrait() ? 980.0 / 900 : 1500.0 / 1440;
    const View screen =
        stagedBreak(cast, b, {W / k, H / k}).scaleEffect(k, UnitPoint::top()).frame(FrameSpec{W, H, Alignment::top()});
    const ViewShape rounded = ViewShape::roundedRectangle(36);
    // At the cut `now` equals `b` and `start` lies 0.9 s before it, so the shot opens with 0.9 s
    // already on the clock. The clip comes before the outline and the shadow; clipping after them
    // would cut off the shadow that sticks out by 8 points. The scale comes last, so window,
    // outline and shadow grow as one.
    const View window = ZStack(Alignment::top(), {pageGround(), screen})
                            .frame(FrameSpec{W, Hw})
                            .environment(plumiClockKey, std::optional<PlumiClock>(
                                                            PlumiClock{.now = b + (t - beat.cut), .start = b - 0.9}))
                            .clipShape(rounded)
                            .overlay(StrokeView(rounded, Role::line(), {.width = 3}, true))
                            .background(ShapeView(rounded, Role::shadow()).offset(8, 8))
                            .scaleEffect(beat.windowScale)
                            .position(w / 2, layout.pick(800, 440))
                            .id("social.window.break");
    return darkRoles(ZStack({promo::ChalkBackdrop{1}.view(), window}));
}

View socialFlavorsScene(const SceneTime& time, const SocialLayout& layout) {
    const double t = time.t, m = SceneBeats::cue(time.cues, 0, 1.6), c = layout.pick(148, 170);
    const std::vector<PlumiBase>& flavors = dailyBases();
    std::vector<View> title{SocialSticker{.text = "18 flavors",
                                          .fill = Theme::soda(),
                                          .tilt = -3,
                                          .size = layout.pick(60, 50),
                                          .icon = std::nullopt,
                                          .chalk = false}
                                .view()
                                .scaleEffect(pop(t / 0.35))
                                .id("social.flavors.title")};
    // Landscape puts the mystery pair beside the title; portrait adds it as the last row further
    // down. The two conditions exclude each other, so the pair appears once in a frame.
    if (!layout.portrait()) title.push_back(HStack(HStackSpec{VAlign::center, 12.0}, moreOnTheWay(m, t, layout)));
    std::vector<View> column{
        HStack(HStackSpec{VAlign::center, 22.0}, std::move(title)).padding(EdgeInsets{0, 0, layout.pick(34, 16), 0})};
    for (std::size_t row = 0; row < 3; ++row) {
        std::vector<View> cells;
        // Row 1 takes indexes 6 to 11. The second bound lets a shorter list end in short or empty
        // rows, while flavors past the 18th are not drawn. The title's count is fixed text, so it
        // must be kept in step with the list by hand.
        for (std::size_t i = row * 6; i < row * 6 + 6 && i < flavors.size(); ++i)
            cells.push_back(flavorCell(flavors[i], i, c, t));
        column.push_back(HStack(HStackSpec{VAlign::center, layout.pick(10, 34)}, std::move(cells)));
    }
    if (layout.portrait())
        column.push_back(
            HStack(HStackSpec{VAlign::center, 12.0}, moreOnTheWay(m, t, layout)).padding(EdgeInsets{8, 0, 0, 0}));
    const View stack = VStack(VStackSpec{HAlign::center, layout.pick(14, 8)}, std::move(column));
    return ZStack({promo::PaperBackdrop{}.view(),
                   layout.portrait() ? stack.position(520, 750) : stack.position(layout.size.width / 2, 470)});
}

}  // namespace plumi
