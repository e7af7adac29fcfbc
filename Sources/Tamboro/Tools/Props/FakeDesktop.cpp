/*
 * Stacks a tinted ground, two discs, a menu bar and two work windows into one still picture.
 * Helpers build the separate pieces at their own sizes, and `view` places them by offsets from the
 * top-left corner. The mascot image is the one thing kept between calls.
 */
#include "Tamboro/Tools/Props/FakeDesktop.hpp"

#include <memory>
#include <vector>

#include "Platform/View/Leaves.hpp"
#include "Platform/View/Stacks.hpp"
#include "Tamboro/UI/Design/DesignFonts.hpp"
#include "Tamboro/UI/Design/StickerBackground.hpp"
#include "Tamboro/UI/Design/Theme.hpp"
#include "Tamboro/UI/MenuBar/MenuBarIcon.hpp"

namespace plumi::promo {

using platform::View;

namespace {

// The menu-bar mascot, drawn once at a density that stays sharp at 22 points.
const std::shared_ptr<const platform::Image>& menuBarMascot() {
    // Rendered on the first call and kept for the rest of the program, so later frames reuse it
    // and the returned reference stays valid.
    static const auto image = std::make_shared<const platform::Image>(
        MenuBarIcon::render(MenuBarIcon::Mood::awake(0), false, 4));
    return image;
}

View text(const std::string& words, FontWeight weight) {
    return platform::Text(std::vector<platform::TextSpan>{{.text = words, .font = Theme::body(17, weight)}});
}

// `by` moves the disc's frame, not its centre, from where the enclosing stack puts it, which in
// `view` is the top-left corner.
View disc(platform::Color color, double width, double height, platform::Point by) {
    return platform::ShapeView(platform::ViewShape::circle(), color.withOpacity(0.35))
        .frame(platform::FrameSpec{.width = width, .height = height})
        .offset(by.x, by.y);
}

View menuBar(double width) {
    // Drawn as a template: the icon's shape in the text colour.
    const double iconWidth = 22 * MenuBarIcon::width / MenuBarIcon::height;
    View icon = platform::Fill(platform::ShapeStyle::foreground())
                    .mask(platform::ImageView(menuBarMascot(), /*resizable=*/true))
                    .frame(platform::FrameSpec{.width = iconWidth, .height = 22});
    // The spacer takes up the free width, pushing the mascot to the far end of the bar.
    return platform::HStack(platform::HStackSpec{.spacing = 22},
                            {
                                platform::SymbolView("apple.logo", 17),
                                text("Notes", FontWeight::bold),
                                text("File   Edit   View", FontWeight::medium).foregroundColor(Theme::muted()),
                                platform::Spacer(0),
                                icon,
                            })
        .padding(platform::EdgeInsets{.leading = 22, .trailing = 22})
        .frame(platform::FrameSpec{.width = width, .height = FakeDesktop::menuBarHeight})
        .background(platform::Fill(platform::Color::white().withOpacity(0.75)));
}

}  // namespace

// Builds a window from three ringed dots above a column of blank bars. The column is padded first
// and then framed from the top left, so the bars keep their place and any spare room falls to the
// right and below.
View FakeDesktop::workWindow(double width, double height) {
    std::vector<View> dots;
    for (const platform::Color& c : {Theme::tangerine(), Theme::mango(), Theme::lime()}) {
        // The ring is stroked inside the circle, so the dot stays within its 14 points.
        dots.push_back(platform::ZStack({
                                            platform::ShapeView(platform::ViewShape::circle(), c),
                                            platform::StrokeView(platform::ViewShape::circle(), Theme::ink(),
                                                                 platform::StrokeStyle{.width = 1.5}, /*inside=*/true),
                                        })
                           .frame(platform::FrameSpec{.width = 14, .height = 14}));
    }
    std::vector<View> column{platform::HStack(platform::HStackSpec{.spacing = 7}, std::move(dots))};
    // In the 760-point window the first bar is 760 * 0.8 - 40 = 568 wide and the last 264. A
    // window must be wider than 100 points, or the 0.4 share leaves nothing for the last bar.
    for (std::size_t i = 0; i < lineShares.size(); ++i) {
        column.push_back(
            platform::ShapeView(platform::ViewShape::capsule(platform::CornerStyle::continuous), Theme::faint())
                .frame(platform::FrameSpec{.width = lineWidth(width, i), .height = 12}));
    }
    const StickerBackground sticker{
        .fill = Theme::card(),
        .radius = 16,
        .lift = 5,
        .line = 2,
        .ink = Theme::ink(),
        .shadow = Theme::ink(),
        .dieCut = 0,
        .capsule = false,
        .keyline = false,
    };
    return platform::VStack(platform::VStackSpec{.alignment = platform::HAlign::leading, .spacing = 14},
                            std::move(column))
        .padding(20)
        .frame(platform::FrameSpec{.width = width, .height = height, .alignment = platform::Alignment::topLeading()})
        .background(sticker.view());
}

// Children are listed from back to front, so the second window covers the first where they
// overlap, from x 760 to 880 and y 360 to 620. That window reaches to (1280, 690), so a smaller
// `size` leaves part of it outside the frame. The discs' frames take the desktop's full height: at
// 1080 the first runs from y 380 to 1460, past the bottom edge.
View FakeDesktop::view() const {
    const double h = size.height;
    const View tint = platform::Fill(platform::ViewColor(Theme::soda()).mixed(platform::Color::white(), 0.35));
    return platform::ZStack(
               platform::Alignment::topLeading(),
               {
                   tint,
                   disc(Theme::grape(), 700, h, {-180, 380}),
                   disc(Theme::mango(), 520, h, {1100, 420}),
                   menuBar(size.width),
                   workWindow(windowA.size.width, windowA.size.height).offset(windowA.offset.x, windowA.offset.y),
                   workWindow(windowB.size.width, windowB.size.height).offset(windowB.offset.x, windowB.offset.y),
               })
        .frame(platform::FrameSpec{
            .width = size.width, .height = size.height, .alignment = platform::Alignment::topLeading()});
}

}  // namespace plumi::promo
