/*
 * Wraps scenes written as functions of time into framed, titled columns for the clips. The current
 * time lives in a shared state that is read anew whenever a view is evaluated. The side-by-side
 * comparison also passes that time down through the environment, where each screen stage picks it
 * up and asks its content for the scene at that moment. A screen stage therefore needs the clip
 * time set above it, while a clocked view reads the state directly. Stages are laid over a desktop
 * picture from a cache shared by the drawing threads.
 */
#include "Tamboro/Tools/Clips/ClipFrames.hpp"

#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>

#include "Platform/View/Views.hpp"
#include "Tamboro/Plumi/PlumiClock.hpp"
#include "Tamboro/Tools/Previews/StillCapture.hpp"
#include "Tamboro/Tools/Props/FakeDesktop.hpp"
#include "Tamboro/UI/BreakScreen/CelebrationPieces.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Surface.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"

namespace plumi::MotionClips {

using platform::View;

namespace {

// Used both between columns and as the outer margin, so closeUpWidth counts one more gap than
// there are columns.
constexpr double gap = 24;
// Enlarges the 368 x 174 note area to 588.8 x 278.4.
constexpr double enlarge = 1.6;
constexpr platform::Size noteArea{368, 174};

platform::ColorScheme schemeOf(bool dark) { return dark ? platform::ColorScheme::dark : platform::ColorScheme::light; }

// The first column's tag is a plain card; the others pop.
View tag(const std::string& title, bool first) {
    if (first)
        return StickerTag{.text = title, .fill = fill(Surface::card), .ink = Role::text(), .outline = Role::line()}
            .view();
    return StickerTag{
        .text = title, .fill = fill(Surface::go), .ink = Role::onPop(), .outline = Role::onPop(), .keyline = true}
        .view();
}

View timeText(double seconds) {
    return typeStyle(platform::Text(timeLabel(seconds)), TypeToken::label).foregroundColor(Role::textMuted());
}

// The spacer pushes the time to the far end of the row; without seconds the row holds only the
// tag.
View header(const std::string& title, bool first, std::optional<double> seconds) {
    std::vector<View> row{tag(title, first), platform::Spacer()};
    if (seconds) row.push_back(timeText(*seconds));
    return platform::HStack(std::move(row));
}

// The desktop never moves: it is drawn once per density and colour scheme
// and then laid down as one picture per frame, which saves most of a
// comparison frame's drawing. Frames are drawn on several threads at once:
// the first to need a picture draws it while the others wait for it.
View desktopPicture() {
    return platform::EnvironmentReader([](const platform::Environment& env) {
        static std::mutex mutex;
        static std::map<std::pair<double, platform::ColorScheme>, std::shared_ptr<const platform::Image>> drawn;
        // 0.6 is the scale screenStage shrinks the desktop by, so the picture has just the pixels
        // that are shown: a display scale of 2 gives 1.2. Scales below 1 count as 1. The two
        // factors must change together.
        const double density = std::max(env[platform::displayScaleKey], 1.0) * 0.6;
        const platform::ColorScheme scheme = env[platform::colorSchemeKey];
        // Held through the lookup and the drawing, since the map itself changes when a new key is
        // added.
        const std::lock_guard lock(mutex);
        // A new key starts as a null pointer, which is how the line below knows that the picture
        // is still to be drawn.
        auto& image = drawn[{density, scheme}];
        if (!image) {
            image = std::make_shared<const platform::Image>(platform::render(
                promo::FakeDesktop{screenSize}.view().colorScheme(scheme), screenSize, density, Time{}));
        }
        return View(platform::ImageView(image, /*resizable=*/true));
    });
}

// The line is drawn inside the shape's edge and after the clipping, so it follows the round
// corners and adds nothing to the size.
View screenFrame(const View& view) {
    const platform::ViewShape shape = platform::ViewShape::roundedRectangle(16);
    return view.clipShape(shape).overlay(
        platform::StrokeView(shape, Role::line(), platform::StrokeStyle{.width = 2}, /*inside=*/true));
}

}  // namespace

// Both times are absolute. The clock covers only the view it is put on, so two notes in one scene
// can count from different starts, as the snooze clip does.
View withClock(const View& view, Time now, Time start) {
    return view.environment(plumiClockKey, std::optional<PlumiClock>(PlumiClock{.now = now, .start = start}));
}

// Always two decimals, so 1.5 reads "1.50 s". A longer text would be cut to the buffer, not
// written past it.
std::string timeLabel(double seconds) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

View compare(std::shared_ptr<const VideoState> state, View left, View right, std::pair<std::string, std::string> titles,
             bool dark) {
    // The time must be read inside the reader: read outside, it would be fixed when the view is
    // built and every frame would look the same.
    return platform::EnvironmentReader([=](const platform::Environment&) {
        const double t = state->time();
        auto column = [&](const std::string& title, const View& content) {
            // Two equal titles both take the first look.
            return View(platform::VStack(platform::VStackSpec{.alignment = platform::HAlign::leading, .spacing = 8},
                                         {header(title, title == titles.first, t), content}));
        };
        // The frame comes before the background, so the page colour fills the full clip size. The
        // clip time and colour scheme are set outside both columns, so the two get the same
        // values.
        return platform::HStack(platform::HStackSpec{.alignment = platform::VAlign::top, .spacing = gap},
                                {column(titles.first, left), column(titles.second, right)})
            .padding(gap)
            .frame(platform::FrameSpec{.width = compareSize.width,
                                       .height = compareSize.height,
                                       .alignment = platform::Alignment::topLeading()})
            .background(platform::Fill(Role::page()))
            .environment(clipTimeKey, t)
            .colorScheme(schemeOf(dark));
    });
}

double closeUpWidth(std::size_t count) {
    // The columns, the gaps between them and both margins, rounded up to an even number: two
    // columns need 1249.6, half of which rounds up to 625, giving 1250.
    return 2 * std::ceil((static_cast<double>(count) * (noteArea.width * enlarge + gap) + gap) / 2);
}

View closeUp(std::shared_ptr<const VideoState> state, std::vector<std::pair<std::string, View>> columns, bool dark) {
    return platform::EnvironmentReader([=](const platform::Environment&) {
        const double t = state->time();
        std::vector<View> row;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // Only the last column's header carries the time, so it appears once, at the right.
            const bool last = i + 1 == columns.size();
            // Scaling does not change the space a view takes in the layout, so a second frame at
            // the enlarged size follows it. Scaling from the top-left corner keeps the note inside
            // that frame.
            const View area = PreviewRenderer::framedForCapture(
                columns[i]
                    .second
                    .frame(platform::FrameSpec{.width = noteArea.width,
                                               .height = noteArea.height,
                                               .alignment = platform::Alignment::topLeading()})
                    .scaleEffect(enlarge, platform::UnitPoint::topLeading())
                    .frame(platform::FrameSpec{.width = noteArea.width * enlarge,
                                               .height = noteArea.height * enlarge,
                                               .alignment = platform::Alignment::topLeading()}),
                {noteArea.width * enlarge, noteArea.height * enlarge}, /*backdrop=*/true);
            row.push_back(platform::VStack(
                platform::VStackSpec{.alignment = platform::HAlign::leading, .spacing = 8},
                {header(columns[i].first, i == 0, last ? std::optional<double>(t) : std::nullopt), screenFrame(area)}));
        }
        return platform::HStack(platform::HStackSpec{.alignment = platform::VAlign::top, .spacing = gap},
                                std::move(row))
            .padding(gap)
            .frame(platform::FrameSpec{.width = closeUpWidth(columns.size()),
                                       .height = closeUpHeight,
                                       .alignment = platform::Alignment::topLeading()})
            .background(platform::Fill(Role::page()))
            .colorScheme(schemeOf(dark));
    });
}

View clockedView(std::shared_ptr<const VideoState> state, Content content) {
    // Copies the shared state and the content, so the view stays usable after the caller's own
    // copies are gone.
    return platform::EnvironmentReader(
        [state, content](const platform::Environment&) { return content(state->time()); });
}

View screenStage(Content content) {
    const platform::FrameSpec screen{
        .width = screenSize.width, .height = screenSize.height, .alignment = platform::Alignment::topLeading()};
    // Made once, outside the reader, so each frame rebuilds only the content over it.
    const View desktop = desktopPicture();
    View stage = platform::EnvironmentReader([content, desktop, screen](const platform::Environment& env) {
        return View(
            platform::ZStack(platform::Alignment::topLeading(), {desktop, content(env[clipTimeKey]).frame(screen)}));
    });
    // The scene is laid out in full screen coordinates, cut at the screen's edge, then shrunk to
    // 0.6. The outer 864 x 540 frame is 0.6 of 1440 x 900 and gives the layout the shrunken size,
    // so it must follow if the screen size or the scale changes.
    return screenFrame(
        stage.frame(platform::FrameSpec{.width = screenSize.width, .height = screenSize.height})
            .clipped()
            .scaleEffect(0.6, platform::UnitPoint::topLeading())
            .frame(platform::FrameSpec{.width = 864, .height = 540, .alignment = platform::Alignment::topLeading()}));
}

}  // namespace plumi::MotionClips
