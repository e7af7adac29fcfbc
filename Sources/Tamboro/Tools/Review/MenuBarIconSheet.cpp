/*
 * Lays out two strips side by side, one light and one dark, each with the icon at two sizes and a
 * timer. body() calls strip() twice, and strip() picks one ink that colours both icons and the
 * text. The icon images are drawn once and then shared by every later call.
 */
#include "Tamboro/Tools/Review/MenuBarIconSheet.hpp"

#include <limits>
#include <memory>

#include "Platform/View/Views.hpp"
#include "Tamboro/UI/MenuBar/MenuBarIcon.hpp"

namespace plumi {

using namespace platform;

namespace {

// The icon as a template: its shape filled with the strip's ink, stretched
// to `size`.
View icon(bool dark, Size size, Color ink) {
    // Drawn at the large size's density so both sizes stay sharp.
    static const auto light = std::make_shared<const Image>(MenuBarIcon::render(MenuBarIcon::Mood::awake(0), false, 8));
    // A static local, rendered on the first call and kept for the life of the process.
    static const auto night = std::make_shared<const Image>(MenuBarIcon::render(MenuBarIcon::Mood::awake(0), true, 8));
    // The image serves only as a mask over a plain fill, so its own colours do not show.
    return View(Fill(ink))
        .mask(ImageView(dark ? night : light, true))
        .frame(FrameSpec{size.width, size.height});
}

// Changes size, weight and digit width on a copy of the surrounding text settings, so the other
// settings carry through.
View timer(Color ink) {
    return View(Text(MenuBarIconSheet::timerText)).foregroundColor(ink).transformEnvironment([](const Environment& env) {
        TextSettings s = env[textSettingsKey];
        s.font.size = 12;
        s.font.weight = 500;
        s.monospacedDigits = true;
        return env.with(textSettingsKey, s);
    });
}

}  // namespace

View MenuBarIconSheet::strip(bool dark) {
    const Color ink = dark ? Color::white() : Color::black();
    const double grey = dark ? 0.16 : 0.93;
    return HStack(HStackSpec{.alignment = VAlign::center, .spacing = 24},
                  {icon(dark, {72, 64}, ink),
                   HStack(HStackSpec{.alignment = VAlign::center, .spacing = 3}, {icon(dark, {18, 16}, ink), timer(ink)})})
        .padding(16)
        .background(Fill(Color{grey, grey, grey, 1}));
}

View MenuBarIconSheet::body() const {
    const double infinity = std::numeric_limits<double>::infinity();
    return HStack(HStackSpec{.alignment = VAlign::center, .spacing = 10}, {strip(false), strip(true)})
        .padding(10)
        .frame(FlexFrameSpec{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()})
        .background(Fill(Color::white()));
}

}  // namespace plumi
