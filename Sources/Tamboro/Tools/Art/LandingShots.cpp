/*
 * Stages the app in scratch folders and renders it to pictures: a working day with its menu open,
 * the first run's welcome, and a set of nudge cards. For the two app shots, data is saved to a
 * folder first and a model is then opened on it, so the views draw from a real model. The cards
 * need no model and are drawn afterwards, even when the staging has failed. All shots share one
 * output object for results and one set of view resources, and the clocks they see are fixed, so
 * animations stand still at chosen moments.
 */
#include "Tamboro/Tools/Art/LandingShots.hpp"

#include <limits>
#include <memory>
#include <stdexcept>

#include "Platform/View/Views.hpp"
#include "PlumiCore/Mascot/DayKey.hpp"
#include "PlumiCore/Storage/Storage.hpp"
#include "Tamboro/App/AppModel.hpp"
#include "Tamboro/App/Format.hpp"
#include "Tamboro/App/ModelStaging.hpp"
#include "Tamboro/App/Toast.hpp"
#include "Tamboro/Plumi/PlumiClock.hpp"
#include "Tamboro/Tools/Art/SpriteSheet.hpp"
#include "Tamboro/Tools/Previews/ScratchData.hpp"
#include "Tamboro/Tools/Previews/StillCapture.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Theme.hpp"
#include "Tamboro/UI/MenuBar/MenuBarIcon.hpp"
#include "Tamboro/UI/MenuBar/MenuView.hpp"
#include "Tamboro/UI/Notes/ReminderView.hpp"
#include "Tamboro/UI/Welcome/WelcomeView.hpp"

namespace plumi::LandingShots {

namespace fs = std::filesystem;
using platform::View;

namespace {

// At a scale of 2.5 this gives pictures of 1840 by 1480 pixels.
constexpr platform::Size shotSize{736, 592};
constexpr double shotScale = 2.5;
constexpr double shotSettle = 0.8, cardSettle = 0.5;
constexpr int workTicks = 696;
constexpr double inf = std::numeric_limits<double>::infinity();

// A nudge card to draw alone: the function that makes its toast, how far past the base time its
// animation is stopped, and the size of its picture.
struct Card {
    const char* name;
    Toast (*toast)(double, const PlumiDay&);
    double moment;
    platform::Size size;
};

// The names and their order are repeated in cardNames in the header; change both together.
const Card cards[] = {
    {"nudge-blink", &Toast::blink, 2.47, {340, 146}},
    {"nudge-sit-up", &Toast::posture, 2.5, {340, 198}},
    {"nudge-breathe", &Toast::breath, 4.0, {340, 146}},
};

// Every frozen clock starts at eleven in the morning today.
Time castBase(Time now, const Calendar& calendar) { return calendar.settingTime(now, 11, 0, 0).value_or(now); }

// Gives the view a clock of its own, stopped at `moment` past `base`. In the working-day shot this
// holds the card at 2.47 while the rest of the picture follows the shot's own clock.
View frozen(const View& view, Time base, double moment) {
    return view.environment(plumiClockKey, std::optional<PlumiClock>(PlumiClock{base + moment, base}));
}

View desktop() {
    return platform::Fill(
        platform::LinearGradientStyle{{{platform::Color::rgb(0xB9D7EA), 0}, {platform::Color::rgb(0xF6EBDD), 1}},
                                      platform::UnitPoint::topLeading(),
                                      platform::UnitPoint::bottomTrailing()});
}

// A window's content as it sits on the desktop: rounded, outlined, lifted.
View windowed(const View& content, double radius) {
    const platform::ViewShape shape = platform::ViewShape::roundedRectangle(radius);
    // The clip comes first: applied after the shadow, it would cut the shadow off.
    return content.clipShape(shape)
        .overlay(platform::StrokeView(shape, platform::Color::black().withOpacity(0.1), {.width = 1}, true))
        .shadow({.color = platform::Color::black().withOpacity(0.18), .radius = 22, .x = 0, .y = 10});
}

// Stacks the working-day scene from back to front: desktop, nudge card, translucent menu bar
// strip, then the status item with its menu below. The countdown and the menu come from the same
// model, so they agree.
View todayShot(AppModel& model, Time base) {
    // The frame without upper limits takes the whole picture, which lets its alignment put the
    // card in the bottom left corner.
    const View card = frozen(ReminderView{.toast = Toast::blink(1, model.today()), .day = model.today()}.body(), base,
                             2.47)
                          .padding(platform::EdgeInsets{.leading = 34, .bottom = 30})
                          .frame(platform::FlexFrameSpec{
                              .maxWidth = inf, .maxHeight = inf, .alignment = platform::Alignment::bottomLeading()});
    auto icon = std::make_shared<const platform::Image>(MenuBarIcon::render(MenuBarIcon::Mood::awake(0), false, 2));
    const platform::Font clockFont{.family = "sans-serif", .size = 13, .weight = 500};
    const View status =
        platform::HStack(
            {.alignment = platform::VAlign::center, .spacing = 5},
            {platform::ImageView(icon),
             platform::Text({platform::TextSpan{.text = Format::menuBar(model.secondsUntilBreak()), .font = clockFont}})
                 .fixedSize()})
            .padding(platform::EdgeInsets{.top = 3, .leading = 8, .bottom = 3, .trailing = 8})
            .background(platform::ShapeView(platform::ViewShape::roundedRectangle(5),
                                            platform::Color::black().withOpacity(0.1)))
            .frame(platform::FrameSpec{std::nullopt, 28});
    const View menu = windowed(MenuView{.model = &model}.body(), 14);
    // In the last row the spacer pushes the menu column to the right, and the clear block keeps it
    // 150 points off the edge.
    return platform::ZStack(
               platform::Alignment::top(),
               {desktop(), card,
                platform::Fill(platform::Color::white().withOpacity(0.5))
                    .frame(platform::FlexFrameSpec{.maxWidth = inf, .minHeight = 28, .maxHeight = 28}),
                platform::HStack(
                    {.alignment = platform::VAlign::top, .spacing = 0},
                    {platform::Spacer(0),
                     platform::VStack({.alignment = platform::HAlign::center, .spacing = 8}, {status, menu}),
                     platform::Fill(platform::Color::clear()).frame(platform::FrameSpec{150, 1})})})
        .foregroundColor(Theme::ink());
}

// Renders the view as it stands 0.8 after `start`, with both times fixed in the environment. The
// light roles and colour scheme are set here, so the picture doesn't depend on the machine's
// appearance.
void shoot(const View& view, const std::string& file, const fs::path& folder, Time start, StillOutput& output,
           platform::ViewResources& resources) {
    const Time now = start + shotSettle;
    const View light = lightRoles(view.frame(platform::FrameSpec{shotSize.width, shotSize.height}))
                           .colorScheme(platform::ColorScheme::light);
    const platform::Image image = platform::render(
        light, shotSize, shotScale, now,
        platform::Environment{}.with(platform::fixedClockKey,
                                     std::optional<platform::FixedClock>(platform::FixedClock{now, start})),
        &resources);
    std::string error;
    if (image.writePNG(folder / file, &error)) output.wrote(file);
    else output.couldNotWrite(file, error);
}

}  // namespace

int exportShots(const fs::path& folder, const Clock& clock, std::ostream* out, std::ostream* err) {
    StillOutput output(out, err);
    std::error_code ec;
    fs::create_directories(folder, ec);
    platform::ViewResources resources(clock);
    const Calendar calendar = Calendar::current();
    const Time base = castBase(clock.now(), calendar);
    try {
        // Each model's storage lives in one of these folders, so the two stagings don't mix.
        ScratchFolder working("plumi-landing-"), firstRun("plumi-landing-");
        {
            // This model is a temporary that ends with the statement, so it is gone before the
            // next one opens the same folder.
            AppModel(Storage(working.path()), AppModel::Services{.clock = clock.wall}).update([](PlumiSettings& s) {
                s.breakSoundsEnabled = false;
                s.alertSoundsEnabled = false;
            });
            // Has to come before loadLife, which reads the seeded days back.
            PreviewRenderer::seedHistory(working.path(), clock.now(), calendar);
            Storage storage(working.path());
            PlumiLife life = storage.loadLife();
            const std::string key = DayKey::string(clock.now(), calendar);
            // Fixes today's mascot to a set flavor with the traits of the first showcase day,
            // which the separate cards also use. Without an entry for today the loaded days stay
            // as they are.
            if (auto found = life.days.find(key); found != life.days.end()) {
                found->second.base = PlumiBase::ramune;
                found->second.traits = SpriteSheet::showcase().front().traits;
            }
            storage.save(life);
            // Opened only after the save, so that it starts from the staged days.
            AppModel model(Storage(working.path()), AppModel::Services{.clock = clock.wall});
            // Moves the model on before the shot, which is then dated by model.now() and not by
            // the clock passed in.
            ModelStaging(model).runForward(workTicks);
            shoot(todayShot(model, base), "app-today.png", folder, model.now(), output, resources);
        }
        {
            Storage storage(firstRun.path());
            const std::string key = DayKey::string(clock.now(), calendar);
            PlumiLife life;
            // The first run knows a single day, today. Its traits are seeded from the day key, so
            // they follow the date.
            life.days.insert_or_assign(
                key, PlumiDay(key, PlumiBase::sakura, PlumiTraits::seeded(key), 0, 0, PlumiDay::currentSpriteVersion));
            life.welcomed = false;
            storage.save(life);
            AppModel model(Storage(firstRun.path()), AppModel::Services{.clock = clock.wall});
            WelcomeView welcome(model, false, [](bool) {});
            const View shot = platform::ZStack(platform::Alignment::center(),
                                               {desktop(), windowed(welcome.body(), 16)});
            shoot(shot, "app-onboarding.png", folder, model.now(), output, resources);
        }
        // Removed by hand so that a failure can be reported. The models belong to the inner blocks
        // and are already gone.
        for (ScratchFolder* scratch : {&working, &firstRun})
            if (const auto failure = scratch->remove())
                output.problem("could not remove " + scratch->path().string() + ": " + *failure);
    } catch (const std::runtime_error& error) {
        // Ends the staging but not the export: the problem is noted and the cards below are still
        // drawn.
        output.problem(error.what());
    }

    const fs::path more = folder / "more";
    fs::create_directories(more, ec);
    for (const Card& c : cards) {
        const PlumiDay& day = SpriteSheet::showcase().front();
        // Stops the card at its own moment past eleven, for instance 4.0 for nudge-breathe, and
        // sets it at the top of its fixed frame.
        const View card = frozen(ReminderView{.toast = c.toast(1, day), .day = day}.body(), base, c.moment)
                              .frame(platform::FrameSpec{c.size.width, c.size.height, platform::Alignment::top()});
        PreviewRenderer::snap(card, c.name, more,
                              {.size = c.size, .backdrop = true, .settle = cardSettle, .start = base}, output,
                              resources);
    }
    return output.exitStatus();
}

}  // namespace plumi::LandingShots
