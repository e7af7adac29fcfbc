/*
 * Stages app models on scratch folders, brings each into a chosen state and renders its views as
 * stills. Control runs straight through screens(): a scene builds a model, moves it with engine
 * calls or ModelStaging, makes a view and gives it to Shooter, which forces the light look and
 * passes it to PreviewRenderer. The views point at a model owned by the scene's block, so a still
 * must be taken before that block ends. A model that fails to stage with a std::runtime_error is
 * reported and costs only its own scene.
 */
#include <cmath>
#include <limits>

#include "Platform/View/Views.hpp"
#include "PlumiCore/Mascot/BreakWords.hpp"
#include "PlumiCore/Mascot/DayKey.hpp"
#include "PlumiCore/Storage/Storage.hpp"
#include "Tamboro/Plumi/RevealCopy.hpp"
#include "Tamboro/App/ModelStaging.hpp"
#include "Tamboro/Tools/Previews/StillCapture.hpp"
#include "Tamboro/Tools/Web/WebImages.hpp"
#include "Tamboro/UI/BreakScreen/BreakView.hpp"
#include "Tamboro/UI/Crew/CollageView.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/MenuBar/FittingSize.hpp"
#include "Tamboro/UI/MenuBar/MenuView.hpp"
#include "Tamboro/UI/Notes/CountdownView.hpp"
#include "Tamboro/UI/Notes/HeadsUpView.hpp"
#include "Tamboro/UI/Welcome/WelcomeView.hpp"

namespace plumi::WebAssets {

namespace fs = std::filesystem;

namespace {

// One menu still. `tickOffset` counts from the end of the work interval: negative stops short of
// it, positive runs past it with the activity or typing in force.
struct MenuScene {
    const char* name;
    int tickOffset;
    std::optional<SmartActivity> activity;
    bool typing;
};

const std::vector<MenuScene>& menuScenes() {
    static const std::vector<MenuScene> scenes{
        {"menu", -1080, std::nullopt, false},
        {"menu-meeting", 240, SmartActivity::meeting("FaceTime"), false},
        {"menu-video", 180, SmartActivity::video("QuickTime Player"), false},
        {"menu-sharing", 240, SmartActivity::screenSharing("QuickTime Player"), false},
        {"menu-game", 240, SmartActivity::game("Hades"), false},
        {"menu-typing", 5, std::nullopt, true},
    };
    return scenes;
}

// Whole seconds of the work interval plus an offset, never below zero.
std::int64_t ticksFrom(const AppModel& model, double offset) {
    // With an interval of 1500 s, an offset of -1080 gives 420 ticks; with one of 600 s the sum is
    // -480 and the run is 0 ticks.
    return std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor(model.settings().workInterval + offset)));
}

class Shooter {
public:
    Shooter(const fs::path& folder, StillOutput& output, platform::ViewResources& resources)
        : folder_(folder), output_(output), resources_(resources) {}

    void snap(const platform::View& view, platform::Size size, const std::string& name, double settle, Time start,
              bool growsToSubject = false) {
        // The website shows the light look of every surface.
        const platform::View light = lightRoles(view).colorScheme(platform::ColorScheme::light);
        PreviewRenderer::snap(light, name, folder_,
                              {.size = size, .growsToSubject = growsToSubject, .settle = settle, .start = start},
                              output_, resources_);
    }

    // Measures under the light scheme and at the time the still is drawn with, so the size fits
    // what snap() renders.
    platform::Size fitting(const platform::View& view, Time now) {
        return fittingSize(view.colorScheme(platform::ColorScheme::light), resources_, {}, std::nullopt, now);
    }

private:
    // The path is a copy, but the output and resources are references: both must outlive the
    // shooter.
    fs::path folder_;
    StillOutput& output_;
    platform::ViewResources& resources_;
};

}  // namespace

void screens(const fs::path& folder, const Clock& clock, StillOutput& output, platform::ViewResources& resources) {
    const Calendar calendar = Calendar::current();
    Shooter shooter(folder, output, resources);
    // Models stay staged only inside this call; each scratch folder goes with its model.
    auto staged = [&](auto make) -> std::optional<StagedModel> {
        // Only std::runtime_error, which includes file system errors, is turned into a reported
        // problem; other exceptions leave screens() and end the whole run. Drawing happens outside
        // this guard.
        try {
            return make();
        } catch (const std::runtime_error& error) {
            output.problem(error.what());
            return std::nullopt;
        }
    };

    if (auto crew = staged([&] { return crewModel(clock.now(), calendar); })) {
        AppModel& m = *crew->model;
        const Time now = m.now();
        // Anchors the collage a month back: 15 May gives 15 April. Where the calendar has no
        // answer, it stays at now.
        const Time anchor = calendar.addingMonths(now, -1).value_or(now);
        CollageView collage(m, Recap::Period::month, anchor);
        // The page is laid out 1000 high, then cut to its top 712. Padding of 24 on each side
        // makes 560x712 into the 608x760 of the still, and it comes before the background so that
        // the margin is filled too.
        const platform::View page = collage.view()
                                        .frame(platform::FrameSpec{560, 1000, platform::Alignment::top()})
                                        .frame(platform::FrameSpec{560, 712, platform::Alignment::top()})
                                        .clipped()
                                        .padding(24)
                                        .background(platform::Fill(Role::page()));
        shooter.snap(page, {608, 760}, "crew-month", 1.5, now);
    }

    if (auto s = staged([&] { return model(2, 0, clock.now(), calendar); })) {
        AppModel& m = *s->model;
        // The next break a long one, due at the work interval.
        m.update([](PlumiSettings& settings) {
            settings.longBreaksEnabled = true;
            if (settings.eyeBreaksEnabled) settings.moveInterval = settings.workInterval;
        });
        ModelStaging(m).runForward(ticksFrom(m, -60));
        const platform::View headsUp = HeadsUpView{.model = &m, .showsButtons = false}.body();
        shooter.snap(headsUp, {410, 110}, "heads-up", 0.6, m.now());

        // Goes on with the same model, so the heads-up must be taken first: 60 s short of the
        // interval plus 55 more ticks leaves 5 s for the countdown.
        ModelStaging(m).runForward(55);
        const platform::View pill = CountdownView{.model = &m}.body().frame(platform::FlexFrameSpec{
            .maxWidth = std::numeric_limits<double>::infinity(), .alignment = platform::Alignment::leading()});
        // The pill runs wider than its still with our fonts.
        shooter.snap(pill, {184, 56}, "countdown", 0.6, m.now(), true);
    }

    if (auto s = staged([&] { return model(2, 4, clock.now(), calendar); })) {
        AppModel& m = *s->model;
        // The command path by hand: stamp the model's time, start the break on the engine, hand
        // the result to the model.
        m.setNow(clock.now());
        m.handle(m.engine().startBreak(BreakKind::short_, std::nullopt, m.now()));
        const BreakWords::Words signature = BreakWords::signature();
        // Set after the start, so the signature words stand whatever title and line the break
        // began with.
        ModelStaging(m).setBreakTitle(signature.title);
        ModelStaging(m).setBreakSubtitle(signature.line);
        shooter.snap(BreakView(m, true, std::make_shared<BreakStage>()).body(), {1440, 900}, "break-resting", 2.5,
                     m.now());
        // The still is taken by now; the break is ended and its screen closed so that the model is
        // not destroyed in mid-break.
        m.setNow(clock.now());
        m.handle(m.engine().endBreak(m.now()));
        m.closeBreakScreen();
    }

    if (auto s = staged([&] { return model(3, 4, clock.now(), calendar); })) {
        AppModel& m = *s->model;
        const Time now = m.now();
        // No break runs in the engine here: the record is made up for the celebration screen, and
        // its 45 s from start to end match the scheduled length of a completed break.
        const BreakRecord record{
            .id = Uuid::random(),
            .kind = BreakKind::short_,
            .outcome = BreakOutcome::completed,
            .start = now - 45,
            .end = now,
            .scheduledDuration = 45,
            .snoozes = 0,
            .honestlyRested = std::nullopt,
        };
        ModelStaging(m).setBreakScreen(breakscreen::Celebrating{record, revealAnnouncement(m.today())});
        shooter.snap(BreakView(m, true, std::make_shared<BreakStage>()).body(), {1440, 900}, "break-done", 1.4, now);
    }

    for (const MenuScene& scene : menuScenes()) {
        // A fresh model for each scene keeps one scene's activity, typing and elapsed time out of
        // the next.
        auto s = staged([&] { return model(3, 4, clock.now(), calendar); });
        if (!s) continue;
        AppModel& m = *s->model;
        ModelStaging(m).runForward(ticksFrom(m, scene.tickOffset), {.smart = scene.activity, .typing = scene.typing});
        const platform::View menu = MenuView{.model = &m}.body();
        shooter.snap(menu, shooter.fitting(menu, m.now()), scene.name, 0.6, m.now());
    }

    if (auto s = staged([&]() -> StagedModel {
            auto folder = std::make_unique<ScratchFolder>("plumi-web-");
            Storage storage(folder->path());
            const Time now = clock.now();
            const std::string key = DayKey::string(now, calendar);
            PlumiLife life;
            life.days.insert_or_assign(
                key, PlumiDay(key, PlumiBase::sakura, PlumiTraits::seeded(key), 0, 0, PlumiDay::currentSpriteVersion));
            life.welcomed = false;
            // Saved before the AppModel is made on the same folder, so the life is there for it to
            // load.
            storage.save(life);
            auto app = std::make_unique<AppModel>(Storage(folder->path()), AppModel::Services{.clock = clock.wall});
            // StagedModel declares the folder before the model, so the model is destroyed first,
            // while its folder still exists.
            return {std::move(folder), std::move(app)};
        })) {
        WelcomeView welcome(*s->model, false, [](bool) {});
        const platform::View page = welcome.body();
        shooter.snap(page, shooter.fitting(page, s->model->now()), "welcome", 0.6, s->model->now());
    }
}

}  // namespace plumi::WebAssets
