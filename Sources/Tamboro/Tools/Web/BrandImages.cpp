/*
 * Draws the site's brand pictures and writes them as PNG files into one folder. Icons come as
 * finished images from AppIconArt and go straight to disk, while the link card and the mascot
 * still are built as views, switched to light colors and rendered at a fixed size. Both paths
 * report write failures to the same StillOutput, and a failed file does not stop the ones after
 * it. The rendered views share the caller's ViewResources.
 */
#include "Platform/View/Views.hpp"
#include "Tamboro/Plumi/PlumiStill.hpp"
#include "Tamboro/Plumi/Wordmark.hpp"
#include "Tamboro/Tools/Art/AppIconArt.hpp"
#include "Tamboro/Tools/Web/WebImages.hpp"
#include "Tamboro/UI/BreakScreen/CountdownRing.hpp"
#include "Tamboro/UI/Design/DesignFonts.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/StickerBackground.hpp"
#include "Tamboro/UI/Design/Theme.hpp"

namespace plumi::WebAssets {

namespace fs = std::filesystem;

namespace {

// The key and traits are fixed and the rest count varies, so the card (4 rests) and the still (3
// rests) show one and the same mascot with different progress.
PlumiDay sampleMascot(std::int64_t rests) {
    return PlumiDay(
        "sample-ramune-playful", PlumiBase::ramune,
        PlumiTraits{PlumiPersonality::playful, PlumiTraits::Eyes::round, PlumiTraits::Mouth::cat,
                    PlumiTraits::Cheeks::blush, PlumiTraits::Accessory::starClip, PlumiTraits::Keepsake::crane},
        rests, 0, PlumiDay::currentSpriteVersion);
}

// An empty `sparkles` leaves that part of the pose unset, which is not the same as 0. The card
// passes 1, the still passes nothing.
PlumiPose surprised(std::optional<double> sparkles) {
    PlumiPose pose;
    pose.face = PlumiPose::Face::of(PlumiExpression::surprised);
    pose.sparkles = sparkles;
    return pose;
}

platform::View line(const std::string& text, double size, FontWeight weight, platform::ViewColor color) {
    return platform::Text({platform::TextSpan{.text = text, .color = color, .font = Theme::body(size, weight)}})
        .fixedSize();
}

// The link preview card: the mascot on tangerine with the name plate.
platform::View socialCard() {
    // Taking the position as the frame's center, the 494 point square spans x 643 to 1137 and y 99
    // to 593, which keeps it within the 1200 by 630 card.
    const platform::View mascot = platform::View(PlumiStill(sampleMascot(4), surprised(1)))
                                      .frame(platform::FrameSpec{494, 494})
                                      .environment(plumiStickerKey, true)
                                      .position(890, 346);
    const platform::View lockup =
        WordmarkLockup{.size = 64, .firstWord = Theme::wordmarkPlumi(), .secondWord = Theme::ink()}.view();
    const platform::View plate =
        lockup.padding(platform::EdgeInsets{.top = 26, .leading = 34, .bottom = 30, .trailing = 34})
            .background(StickerBackground{.fill = Theme::card(),
                                          .radius = 26,
                                          .lift = 0,
                                          .line = 3,
                                          .ink = Role::line(),
                                          .shadow = Role::shadow()}
                            .view())
            .fixedSize()
            .rotationEffect(-2)
            .offset(70, 150);
    // The order of the children is the paint order: fill and dots first, then the mascot, the
    // plate and the two lines. The offsets count from the top left corner because of the stack's
    // alignment.
    return platform::ZStack(
               platform::Alignment::topLeading(),
               {
                   platform::Fill(Theme::tangerine()),
                   DotGrid(36, Theme::ink().withOpacity(0.13)),
                   mascot,
                   plate,
                   line("take a moment with plumi.", 40, FontWeight::heavy, Theme::ink()).offset(78, 360),
                   line("Break reminders for your computer", 28, FontWeight::bold, Theme::ink().withOpacity(0.75))
                       .offset(78, 418),
               })
        .frame(platform::FrameSpec{1200, 630, platform::Alignment::topLeading()})
        .clipped();
}

void writeIcon(const platform::Image& image, const fs::path& file, StillOutput& output) {
    std::string error;
    // The icons are written quietly; only a failure is reported.
    if (!image.writePNG(file, &error)) output.couldNotWrite(file.filename().string(), error);
}

void renderTo(const platform::View& view, platform::Size size, double scale, const fs::path& file, StillOutput& output,
              platform::ViewResources& resources) {
    // Colors are settled before rendering, so the picture does not follow the appearance of the
    // machine that runs the export.
    const platform::View light = lightRoles(view).colorScheme(platform::ColorScheme::light);
    // The size is in points and the scale multiplies it: 300 by 320 at scale 2 gives 600 by 640
    // pixels, while the card at scale 1 stays 1200 by 630.
    const platform::Image image = platform::render(light.frame(platform::FrameSpec{size.width, size.height}), size,
                                                   scale, Time{}, {}, &resources);
    std::string error;
    if (image.writePNG(file, &error)) output.wrote(file.filename().string());
    else output.couldNotWrite(file.filename().string(), error);
}

}  // namespace

void brand(const fs::path& folder, StillOutput& output, platform::ViewResources& resources) {
    // The resting face goes into the second favicon alone; the other icons are drawn without a
    // pose argument.
    PlumiPose away;
    away.face = PlumiPose::Face::resting();
    writeIcon(AppIconArt::roundedSquare(32, false), folder / "favicon-32.png", output);
    writeIcon(AppIconArt::roundedSquare(32, false, away), folder / "favicon-32-away.png", output);
    writeIcon(AppIconArt::fullBleed(180), folder / "apple-touch-icon.png", output);
    for (int side : {192, 512})
        writeIcon(AppIconArt::roundedSquare(side, false), folder / ("favicon-" + std::to_string(side) + ".png"),
                  output);
    renderTo(socialCard(), {1200, 630}, 1, folder / "og.png", output, resources);
    // The padding must add up to the size given to renderTo: 200 + 50 + 50 = 300 wide and 200 + 90
    // + 30 = 320 high. Change one and the other has to follow.
    const platform::View still = platform::View(PlumiStill(sampleMascot(3), surprised(std::nullopt)))
                                     .frame(platform::FrameSpec{200, 200})
                                     .padding(
                                         platform::EdgeInsets{.top = 90, .leading = 50, .bottom = 30, .trailing = 50})
                                     .environment(plumiStickerKey, true);
    renderTo(still, {300, 320}, 2, folder / "plumi.png", output, resources);
}

}  // namespace plumi::WebAssets
