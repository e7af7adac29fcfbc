#include "Tamboro/Tools/Probe/LiveMotionProbe.hpp"

#include <glib.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <memory>
#include <system_error>

#include "Platform/Shell/MainLoop.hpp"
#include "Platform/View/ViewLayout.hpp"
#include "Platform/View/Views.hpp"
#include "PlumiCore/Storage/Storage.hpp"
#include "Tamboro/App/AppModel.hpp"
#include "Tamboro/App/ModelStaging.hpp"
#include "Tamboro/Plumi/PlumiView.hpp"
#include "Tamboro/Tools/Art/SpriteSheet.hpp"
#include "Tamboro/Tools/Previews/ScratchData.hpp"
#include "Tamboro/Tools/Probe/ProbeReport.hpp"
#include "Tamboro/UI/Design/NoteStage.hpp"
#include "Tamboro/UI/Notes/FloatingPanel.hpp"
#include "Tamboro/UI/Notes/GtkNoteDesk.hpp"
#include "Tamboro/UI/Notes/HeadsUpView.hpp"
#include "Tamboro/UI/Notes/ReminderView.hpp"

namespace plumi {

using platform::View;
namespace fs = std::filesystem;

namespace LiveMotionProbe {

namespace {

// Far outside every screen: the panels draw, nobody sees them.
constexpr platform::Point offScreen{-30000, -30000};
constexpr double sampleRate = 60;
// The answer's fold (0.3254 s) and a quarter of a second more.
constexpr double answerWindow = 0.5753881644962973;

// Serves the main loop (drawing, frame clocks, timers, delayed work) until
// the desk's monotonic `deadline`; a deadline already past serves what is ready.
void spinUntil(NoteDesk& desk, double deadline) {
    const double left = deadline - desk.monotonic();
    if (!(left > 0)) {
        g_main_context_iteration(nullptr, FALSE);
        return;
    }
    bool done = false;
    const auto ms = static_cast<guint>(std::min(std::ceil(left * 1000), 3.6e6));
    g_timeout_add_full(
        G_PRIORITY_DEFAULT, ms,
        +[](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &done, nullptr);
    while (!done) g_main_context_iteration(nullptr, TRUE);
}

void spinFor(NoteDesk& desk, double seconds) { spinUntil(desk, desk.monotonic() + seconds); }

// The processor time this process used so far, user and system, in seconds.
double processorTime() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::optional<fs::path> frameFile(const std::optional<fs::path>& folder, int number) {
    if (!folder) return std::nullopt;
    char name[32];
    std::snprintf(name, sizeof name, "f%03d.png", number);
    return *folder / name;
}

// A note panel of that content size, set up like every note's, showing
// `content` far off screen.
std::shared_ptr<FloatingPanel> probePanel(NoteDesk& desk, platform::Size size, std::function<View()> content) {
    auto panel = FloatingPanel::make(desk, size, "");
    panel->setContent(std::move(content));
    panel->setFrameOrigin(offScreen);
    panel->setAlpha(1);
    panel->show();
    return panel;
}

std::optional<Pixels> capture(const FloatingPanel& panel, const std::optional<fs::path>& file) {
    return snapshot(panel.window().lastDrawing(), file);
}

// Captures a panel on the 1/60-s ticks of a window of `seconds`, never
// catching up on ticks a slow capture missed. Numbered files carry on from
// phase to phase.
struct Sampler {
    NoteDesk& desk;
    const FloatingPanel& panel;
    std::optional<fs::path> folder;
    int counter = 0;

    template <class Record>
    void run(double seconds, Record record) {
        const double start = desk.monotonic();
        double n = 1;
        while (desk.monotonic() - start < seconds) {
            spinUntil(desk, start + n / sampleRate);
            n = std::floor((desk.monotonic() - start) * sampleRate) + 1;
            auto pixels = capture(panel, frameFile(folder, counter));
            if (!pixels) continue;
            ++counter;
            record(std::move(*pixels));
        }
    }
};

// What a nudge card's entrance asks of its check.
struct NudgeTiming {
    NoteEntrance entrance = NoteEntrance::slap;
    double bottomInset = 0;
    double landing = 0.7885798562410924;
    double dismissal = 0.4;
    double peel = 0.65;
};

NudgeTiming timingFor(const std::optional<Toast::FollowAlong>& follow) {
    if (!follow) return {};
    if (std::holds_alternative<Toast::Blinks>(*follow))
        return {.entrance = NoteEntrance::eye,
                .bottomInset = 0,
                .landing = 0.5555976157081777,
                .dismissal = 0.49,
                .peel = 0.74};
    if (std::holds_alternative<Toast::Steps>(*follow))
        return {.entrance = NoteEntrance::hang, .bottomInset = 52, .landing = 0.4, .dismissal = 0.4, .peel = 0.65};
    return {.entrance = NoteEntrance::settle};
}

// One nudge card: lands, runs its follow-along, peels while its panel is
// dismissed after a delay, as the app shows it.
bool probeNudge(NoteDesk& desk, const std::string& name, const Toast& toast, const PlumiDay& day,
                const std::optional<fs::path>& frames, std::ostream& out) {
    const NudgeTiming timing = timingFor(toast.followAlong);
    auto presence = std::make_shared<NotePresence>(desk.now(), false, timing.entrance);
    const ReminderView view{.toast = toast,
                            .day = day,
                            .scale = 1,
                            .reach = nullptr,
                            .onClose = [] {},
                            .appeared = presence->arrived(),
                            .plumi = std::make_shared<PlumiViewState>([&desk] { return desk.now(); })};
    std::shared_ptr<const NotePresence> stagePresence = presence;
    const double inset = timing.bottomInset;
    auto panel = probePanel(desk, {368, 174 + inset}, [view, stagePresence, inset] {
        return noteStage(stagePresence, platform::UnitPoint{0.5, 90.0 / 146.0}, false,
                         view.body().frame(platform::FrameSpec{ReminderView::width, ReminderView::height}))
            .padding(platform::EdgeInsets{0, 0, inset, 0});
    });

    NudgeRun run;
    std::optional<Pixels> previous;
    const auto into = [&](std::vector<Frame>& list) {
        return [&](Pixels pixels) {
            Frame f{.t = desk.now() - presence->arrived(),
                    .card = pixels.card(104, 303),
                    .changed = previous && previous->bytes != pixels.bytes,
                    .visible = panel->isVisible()};
            previous = std::move(pixels);
            list.push_back(f);
        };
    };
    Sampler sampler{desk, *panel, frames};
    sampler.run(timing.landing, into(run.landing));
    sampler.run(1.5, into(run.steps));
    presence->leave(desk.now());
    panel->invalidate();
    panel->dismiss(timing.dismissal);
    run.leaveT = desk.now() - presence->arrived();
    sampler.run(timing.peel, into(run.peel));

    const bool passed = reportNudge(name, run, out);
    panel->hide();
    return passed;
}

// The engine ticked, one simulated second apart, to a minute before its
// first break; the events go nowhere.
void stageMinuteBeforeBreak(AppModel& model) {
    const double interval = model.settings().workInterval;
    const double ticks = std::isfinite(interval) ? std::trunc(interval) - 60 : 0;
    ModelStaging(model).runForward(static_cast<std::int64_t>(std::clamp(ticks, 0.0, 1e6)));
}

// The heads-up note of a staged model folds into a snooze answer.
bool probeHeadsUpAnswer(NoteDesk& desk, const std::optional<fs::path>& frames, std::ostream& out) {
    std::optional<ScratchFolder> scratch;
    try {
        scratch.emplace("plumi-probe-");
    } catch (const std::exception&) {
        return false;
    }
    AppModel model(Storage(scratch->path()), AppModel::Services{.clock = [&desk] { return desk.now(); }});
    model.update([](PlumiSettings& s) {
        s.breakSoundsEnabled = false;
        s.alertSoundsEnabled = false;
    });
    stageMinuteBeforeBreak(model);

    auto answer = std::make_shared<HeadsUpAnswer>();
    auto presence = std::make_shared<const NotePresence>(HeadsUpAnswer::distantPast(), false, NoteEntrance::slap);
    HeadsUpView view;
    view.model = &model;
    view.answer = answer;
    view.showsButtons = true;
    view.plumi = std::make_shared<PlumiViewState>([&desk] { return desk.now(); });
    auto panel = probePanel(desk, {438, 160}, [view, presence] {
        return noteStage(presence, platform::UnitPoint::top(), true,
                         view.body().frame(
                             platform::FrameSpec{HeadsUpView::width, HeadsUpView::height, platform::Alignment::top()}));
    });
    std::weak_ptr<FloatingPanel> weakPanel = panel;
    answer->onChange = [weakPanel] {
        if (auto p = weakPanel.lock()) p->invalidate();
    };

    spinFor(desk, 0.5);
    auto first = capture(*panel, frameFile(frames, 0));
    if (!first) {
        panel->hide();
        return false;
    }
    const Card before = first->card(44, 362.5);
    answer->set(Toast::snoozed(300), desk.now());
    std::vector<Card> cards;
    Sampler sampler{desk, *panel, frames, 1};
    sampler.run(answerWindow, [&](Pixels pixels) { cards.push_back(pixels.card(44, 362.5)); });
    panel->hide();
    if (cards.empty()) return false;
    return reportHeadsUp(before, cards, out);
}

// How many of ten captures, a tenth of a second apart, changed; a capture
// that is missing compares with nothing.
Moving moving(NoteDesk& desk, const FloatingPanel& panel) {
    Moving m{.changed = 0, .of = 10, .compared = 0};
    auto previous = capture(panel, std::nullopt);
    for (int i = 0; i < m.of; ++i) {
        spinFor(desk, 0.1);
        auto current = capture(panel, std::nullopt);
        if (previous && current) {
            ++m.compared;
            if (previous->bytes != current->bytes) ++m.changed;
        }
        previous = std::move(current);
    }
    return m;
}

// The share of one core the whole process used over `seconds` of the loop.
double cpu(NoteDesk& desk, double seconds) {
    const double before = processorTime();
    spinFor(desk, seconds);
    return (processorTime() - before) / seconds;
}

// An idle mascot moves while its panel is up, and rests once it is out.
bool probeHiddenPlumi(NoteDesk& desk, const PlumiDay& day, std::ostream& out) {
    const PlumiViewInputs inputs{.day = day,
                                 .mood = PlumiMood::idle,
                                 .reaction = std::nullopt,
                                 .pokable = false,
                                 .gaze = std::nullopt,
                                 .calm = false};
    auto state = std::make_shared<PlumiViewState>([&desk] { return desk.now(); });
    auto panel = probePanel(desk, {160, 160}, [inputs, state] {
        return View(PlumiView(inputs, state))
            .frame(platform::FrameSpec{96.0, 96.0})
            .frame(platform::FrameSpec{160.0, 160.0});
    });
    spinFor(desk, 0.3);
    const Moving shown = moving(desk, *panel);
    const double shownShare = cpu(desk, 2);
    panel->hide();
    spinFor(desk, 0.3);
    const Moving hidden = moving(desk, *panel);
    const double hiddenShare = cpu(desk, 2);
    return reportHiddenPlumi(shown, hidden, shownShare, hiddenShare, out);
}

std::optional<fs::path> subfolder(const std::optional<fs::path>& frames, const std::string& name) {
    if (!frames) return std::nullopt;
    fs::path folder = *frames / name;
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    return folder;
}

}  // namespace

bool run(NoteDesk& desk, platform::ViewResources& resources, const std::optional<fs::path>& frames, std::ostream& out) {
    // Every check shows the first showcase mascot.
    const PlumiDay day = SpriteSheet::showcase().front();
    const std::pair<std::string, Toast> nudges[] = {
        {"blink", Toast::blink(1, day)}, {"sit-up", Toast::posture(1, day)}, {"breathe", Toast::breath(1, day)}};

    // The first drawing of a card loads fonts and symbols: not on the clock.
    const ReminderView warmUp{
        .toast = nudges[0].second, .day = day, .appeared = desk.now(), .plumi = std::make_shared<PlumiViewState>()};
    (void)platform::render(warmUp.body(), {ReminderView::width, ReminderView::height}, 1, desk.now(), {}, &resources);

    bool passed = true;
    for (const auto& [name, toast] : nudges)
        passed = probeNudge(desk, name, toast, day, subfolder(frames, name), out) && passed;
    passed = probeHeadsUpAnswer(desk, subfolder(frames, "heads-up-answer"), out) && passed;
    passed = probeHiddenPlumi(desk, day, out) && passed;
    out << summaryLine(passed) << "\n";
    out.flush();
    return passed;
}

}  // namespace LiveMotionProbe

int runLiveMotionProbe(const std::optional<std::string>& folder, const Clock& clock) {
    // A self-test nobody follows with a screen reader: without the bridge it
    // starts no accessibility bus daemons, and none stalls its first frames.
    g_setenv("NO_AT_BRIDGE", "1", TRUE);
    if (!platform::connectDisplay()) {
        std::cerr << "live motion: no display to show the notes on\n";
        return 1;
    }
    GtkNoteDesk desk(nullptr, nullptr, clock);
    std::optional<fs::path> frames;
    if (folder) frames = fs::path(*folder);
    return LiveMotionProbe::run(desk, desk.resources(), frames, std::cout) ? 0 : 1;
}

}  // namespace plumi
