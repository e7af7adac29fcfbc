/*
 * Renders the app's main surfaces to PNG stills from a throwaway data folder. exportPreviews()
 * first writes settings and history into that folder, then builds the model that the views read,
 * so the order of seeding and building matters. Surfaces without a fixed size are measured by
 * ownSize() before they are drawn; the break stills come last because they put the model into a
 * running break. Problems with the folders are gathered in one StillOutput, which also yields the
 * exit status.
 */
#include "Tamboro/Tools/Previews/PreviewExport.hpp"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "Platform/View/Views.hpp"
#include "Tamboro/App/AppModel.hpp"
#include "Tamboro/App/Toast.hpp"
#include "Tamboro/Tools/Previews/ScratchData.hpp"
#include "Tamboro/Tools/Previews/StillCapture.hpp"
#include "Tamboro/UI/BreakScreen/BreakView.hpp"
#include "Tamboro/UI/Crew/ShareCards.hpp"
#include "Tamboro/UI/Crew/StoryPanel.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/MenuBar/FittingSize.hpp"
#include "Tamboro/UI/MenuBar/MenuView.hpp"
#include "Tamboro/UI/Notes/HeadsUpView.hpp"
#include "Tamboro/UI/Notes/ToastView.hpp"

namespace plumi::PreviewRenderer {

namespace fs = std::filesystem;

namespace {

// The scratch model of the tools: the folder's storage, no presenters, no
// sensors, no login item, keep-awake or screen lock (inert services); it
// reads the mode's clock.
std::unique_ptr<AppModel> stagedModel(const fs::path& folder, const Clock& clock) {
    return std::make_unique<AppModel>(Storage(folder), AppModel::Services{.clock = clock.wall});
}

// A translucent mid grey, 30 % opaque, behind the notes' stills.
const platform::ViewColor& noteGround() {
    static const platform::ViewColor gray{platform::Color{0.5, 0.5, 0.5, 1}.withOpacity(0.3)};
    return gray;
}

// The texts are held in locals because the duration is worked out from the same words the toast
// shows. The id is new on every call.
Toast sampleToast() {
    const std::string title = "Blink with Plumi", subtitle = "A few slow, full blinks.";
    return Toast{
        .id = Uuid::random(),
        .title = title,
        .subtitle = subtitle,
        .mood = PlumiMood::blinking,
        .duration = Toast::readingTime(title, subtitle),
        .action = std::nullopt,
        .placement = Toast::Placement::top,
        .followAlong = std::nullopt,
        .closable = false,
    };
}

// The most recent fully revealed day: day keys sort in date order.
std::optional<PlumiDay> storyDay(const PlumiLife& life) {
    // No early exit: each later match replaces the one before, so the last in key order wins.
    // seedHistory() gives yesterday six completed breaks and today three, so the two days fall on
    // different sides of a limit of six.
    std::optional<PlumiDay> found;
    for (const auto& [key, day] : life.days)
        if (day.rests >= 6) found = day;
    return found;
}

// The size the view takes in the light look, used as the size of its still. Without `width` the
// view is free in both directions; with it the height is the one that fits that width.
platform::Size ownSize(const platform::View& view, platform::ViewResources& resources, Time now,
                       std::optional<double> width = std::nullopt) {
    return fittingSize(lightRoles(view).colorScheme(platform::ColorScheme::light), resources, {}, width, now);
}

}  // namespace

int exportPreviews(const fs::path& folder, const Clock& clock, std::ostream* out, std::ostream* err) {
    StillOutput output(out, err);
    // A failure here is only reported and the run goes on, while a missing scratch folder ends it:
    // without one there is no data to draw.
    makeOutputFolder(folder, output);
    std::optional<ScratchFolder> scratch = openScratch("plumi-preview-", output);
    if (!scratch) return output.exitStatus();
    {
        // This model serves only to store the settings in the scratch folder; it goes away at the
        // end of the block, and no still is drawn from it.
        auto first = stagedModel(scratch->path(), clock);
        first->update([](PlumiSettings& s) {
            s.breakSoundsEnabled = false;
            s.alertSoundsEnabled = false;
            s.breakScreenStyle = BreakScreenStyle::gradient;
        });
        seedHistory(scratch->path(), clock.now(), Calendar::current());
    }
    // Built after the seeding, so that it opens a folder which already holds the settings and the
    // history. The views below keep a plain pointer or reference to it, so it has to outlive every
    // still.
    auto model = stagedModel(scratch->path(), clock);
    // One set of resources serves both measuring and drawing.
    platform::ViewResources resources(clock);
    const Time now = clock.now();
    const Calendar calendar = Calendar::current();

    // Stills for a developer to look over, drawn from scratch data: written
    // for speed, not size.
    auto still = [&](const platform::View& view, platform::Size size, const char* name) {
        // The clock is asked again for each still instead of reusing `now`: the break starts at a
        // later reading, and its stills must not be drawn at a moment before it began.
        save(view, size, name, folder, clock.now(), output, resources, platform::PngCompression::quick);
    };

    const platform::View menu = MenuView{.model = model.get()}.body();
    // The ground is added before measuring, so the size belongs to the very view that is drawn.
    const platform::View menuOnGround = menu.background(platform::Fill(Role::page()));
    still(menuOnGround, ownSize(menuOnGround, resources, now), "menu");

    const platform::View headsUp = HeadsUpView{.model = model.get(), .showsButtons = true}.body();
    // The frame and the still take the same two constants; they have to change together, as do the
    // 380 by 96 of the toast.
    still(headsUp.frame(platform::FrameSpec{HeadsUpView::width, HeadsUpView::height})
              .background(platform::Fill(noteGround())),
          {HeadsUpView::width, HeadsUpView::height}, "heads-up");

    const platform::View toast = ToastView{.toast = sampleToast(), .day = model->today(), .onTap = [] {}}.body();
    still(toast.frame(platform::FrameSpec{380, 96}).background(platform::Fill(noteGround())), {380, 96}, "toast");

    // The week is the one seven days back (604800 s), so it is a finished week, while the month is
    // the current one. The seeded days reach twelve days back, so last week holds some of them
    // whichever weekday the tool runs on.
    for (const auto& [period, date, name] : {std::tuple{Recap::Period::week, clock.now() - 604800, "collage-week"},
                                             std::tuple{Recap::Period::month, clock.now(), "collage-month"}}) {
        const Recap recap = Recap::containing(date, period, model->life(), model->history().summaries(), calendar);
        const platform::View card = RecapShareCard{recap, ShareMoment::still(), now, calendar}.view();
        still(card, ownSize(card, resources, now), name);
    }

    // Without a day that qualifies the story still is left out, and that does not count as a
    // problem.
    if (const auto day = storyDay(model->life())) {
        const platform::View story =
            StoryPanel{.model = model.get(), .day = day, .wide = false, .calm = false, .periodIsEmpty = false}
                .view()
                .frame(platform::FrameSpec{260, std::nullopt})
                .background(platform::Fill(Role::page()));
        // The same 260 as in the frame above, so the height is measured for text wrapped at the
        // width it is drawn with.
        still(story, ownSize(story, resources, now, 260), "story");
    }

    // A short break of the settings' length, starting now; the model has no
    // presenters, so it lives in the model's state only.
    model->update([](PlumiSettings& s) {
        s.breakSoundsEnabled = false;
        s.breakScreenStyle = BreakScreenStyle::gradient;
    });
    const Time breakStart = clock.now();
    // The model's time and the engine's start are the same reading, so the break stands at its
    // very beginning. The engine's answer has to go through handle() for the model to take up the
    // break.
    model->setNow(breakStart);
    model->handle(model->engine().startBreak(BreakKind::short_, std::nullopt, breakStart));
    // Both break views share this stage; they differ in the flag and the size of the still.
    const auto stage = std::make_shared<BreakStage>();
    still(BreakView(*model, true, stage).body(), {1280, 800}, "break-resting");
    still(BreakView(*model, false, stage).body(), {800, 500}, "break-secondary");

    // Comes before the status is read, so that a folder which stays behind still turns it into 1.
    removeScratch(*scratch, output);
    return output.exitStatus();
}

}  // namespace plumi::PreviewRenderer
