/*
 * Answers the smart-pause questions about the desktop by combining /proc, desktop entries, X11,
 * the sound server, the bus inhibitors and a capture reading handed in by the owner. The
 * constructor builds only the sources the config turns on, so a null source pointer means "off"
 * and the methods that need it return nullopt or an empty list. With background queries on, the
 * sound server and the buses are asked through BackgroundQuery objects and the methods read the
 * latest answer; otherwise they ask directly. Pids found by different sources are turned into app
 * names and ids through the shared apps_ and entries_, which frontmostApp refreshes, so it belongs
 * first in a pass.
 */
#include "Tamboro/System/Sensing/LinuxSensors.hpp"

#include <unistd.h>

#include <algorithm>
#include <set>
#include <utility>

#include "Platform/Shell/SystemClock.hpp"
#include "PlumiCore/Sensing/AppBundle.hpp"
#include "PlumiCore/Sensing/GameDetection.hpp"

namespace plumi {

namespace {

// Sound servers and speech services that record as part of the system.
const std::set<std::string, std::less<>> audioSystem{"coreaudiod", "corespeechd",    "avconferenced", "pulseaudio",
                                                     "pipewire",   "pipewire-pulse", "wireplumber"};
// Owners whose keep-awake never means video: keep-awake tools and this app.
const std::set<std::string, std::less<>> ignoredKeepAwakeOwners{
    "caffeinate", "Amphetamine", "KeepingYouAwake", "Lungo", "Theine", "powerd", "coreaudiod", "Tamboro"};

// A folder list that is set but empty is still passed on as given; only an unset one selects the
// session's folders.
DesktopEntries entriesFor(const LinuxSensorsConfig& config) {
    if (config.applicationFolders) return DesktopEntries(*config.applicationFolders);
    return DesktopEntries::forSession();
}

}  // namespace

// Members initialise in the order the header declares them, so entriesFor must read config_, as
// the parameter has already been moved from, and proc_ and entries_ must stay declared before
// apps_ and camera_.
LinuxSensors::LinuxSensors(LinuxSensorsConfig config, const CaptureReading* capture)
    : config_(std::move(config)), capture_(capture), proc_(config_.procRoot), entries_(entriesFor(config_)),
      apps_(proc_, entries_), camera_(proc_, config_.devRoot) {
    // microphoneApps and displaySleepHolders compare against this pid to leave out the app's own
    // recording and inhibitors, so it has to be a real pid before either runs.
    if (config_.self == 0) config_.self = getpid();
    if (config_.usePulse) pulse_ = std::make_unique<PulseRecorders>(config_.pulseServer);
    if (config_.useX11) desktop_ = std::make_shared<X11Desktop>();
    if (config_.useBus) inhibitors_ = std::make_unique<Inhibitors>(config_.systemBusAddress, config_.useSessionBus);
    if (config_.backgroundQueries && pulse_) {
        // The closure holds a bare pointer, so pulse_ must not be replaced or reset while this
        // query exists.
        recordersQuery_ = std::make_unique<BackgroundQuery<std::optional<std::vector<AudioRecorder>>>>(
            [pulse = pulse_.get()] { return pulse->recorders(); });
    }
    if (config_.backgroundQueries && inhibitors_) {
        // The first question may take the whole first wait; later ones are
        // asked every poll and keep the short one.
        const int firstWait = static_cast<int>(config_.firstBusAnswerWait.count());
        // Builds one closure per service from a pointer to the method to ask. Each closure has its
        // own `first`, so each service gets the long wait once: with firstBusAnswerWait at 3000
        // ms, the first call may take 3000 ms and the next ones defaultTimeoutMs. The flag is
        // cleared before the call, so a first question that fails does not earn a second long
        // wait.
        const auto question = [inhibitors = inhibitors_.get(), firstWait](auto ask) {
            return [inhibitors, firstWait, ask, first = true]() mutable {
                const int wait = first ? firstWait : Inhibitors::defaultTimeoutMs;
                first = false;
                return (inhibitors->*ask)(wait);
            };
        };
        logindQuery_ = std::make_unique<InhibitorsQuery>(question(&Inhibitors::logindInhibitors));
        sessionManagerQuery_ = std::make_unique<InhibitorsQuery>(question(&Inhibitors::sessionManagerInhibitors));
    }
    // A call or a video already running when the app starts holds its first break.
    if (recordersQuery_) recordersQuery_->ask();
    // A service that is not on its bus is not asked here, and waitForFirstAnswers then leaves its
    // answer at the default true.
    if (logindQuery_ && inhibitors_->logindThere()) logindQuery_->ask();
    if (sessionManagerQuery_ && inhibitors_->sessionManagerThere()) sessionManagerQuery_->ask();
}

LinuxSensors::FirstAnswers LinuxSensors::waitForFirstAnswers(std::chrono::duration<double> timeout) {
    // One wait for all: they were asked at the same time.
    const platform::Deadline deadline(timeout.count());
    // Time left on the shared deadline, held at zero once it has passed. With a timeout of 2 s, a
    // sound server that takes 1.5 s leaves at most 0.5 s for the two buses together.
    const auto left = [&deadline] { return std::chrono::duration<double>(std::max(0.0, deadline.secondsLeft())); };
    FirstAnswers answers;
    if (recordersQuery_) {
        // Two levels of optional: the outer one is empty when no answer came within the wait, the
        // inner one when the question ended without a list. Only a list, even an empty one, counts
        // as an answer.
        const auto first = recordersQuery_->waitForAnswer(left());
        answers.soundServer = first && *first;
        // Turned away at once, rather than kept waiting: nothing to ask.
        answers.soundServerThere = !first || *first || pulse_->lastQuestionTimedOut();
    }
    // A call that gave up answered nothing, as did one still under way.
    if (logindQuery_ && inhibitors_->logindThere())
        answers.logind = logindQuery_->waitForAnswer(left()).value_or(std::nullopt).has_value();
    // value_or(std::nullopt) folds "no answer yet" and "the call failed" into one empty value, so
    // both read as false, while an empty list of inhibitors reads as true.
    if (sessionManagerQuery_ && inhibitors_->sessionManagerThere())
        answers.sessionManager = sessionManagerQuery_->waitForAnswer(left()).value_or(std::nullopt).has_value();
    return answers;
}

LinuxSensors::~LinuxSensors() = default;

std::optional<FrontApp> LinuxSensors::frontmostApp() {
    entries_.refreshIfChanged();  // the first question of every pass
    if (!desktop_) return std::nullopt;
    auto window = desktop_->activeWindow();
    if (!window) return std::nullopt;
    // The process is tried first and the window class only when the pid is missing or leads to no
    // desktop entry.
    const DesktopEntry* entry = window->pid > 0 ? apps_.entryFor(window->pid) : nullptr;
    if (!entry) entry = entries_.byWindowClass(window->windowClass);
    FrontApp front;
    front.pid = window->pid;
    // The name falls back from the desktop entry to the window class to the process name; bundleID
    // is set only when an entry was found.
    if (entry) {
        front.name = entry->name;
        front.bundleID = entry->id;
    } else if (!window->windowClass.empty()) {
        front.name = window->windowClass;
    } else {
        front.name = proc_.processName(window->pid);
    }
    return front;
}

// An empty list means the server answered and no app that counts is recording; nullopt means
// nobody knows. Callers must keep the two apart.
std::optional<std::vector<AppRef>> LinuxSensors::microphoneApps() {
    if (!pulse_) return std::nullopt;
    // Before the first answer the server reads as not answering.
    // A question the server would not be asked leaves the query's thread asleep.
    std::optional<std::vector<AudioRecorder>> recorders;
    if (!recordersQuery_) recorders = pulse_->recorders();
    else if (!pulse_->skipQuestion()) recorders = recordersQuery_->latest().value_or(std::nullopt);
    if (!recorders) return std::nullopt;
    std::vector<AppRef> apps;
    // Recorders are not merged: a process with two recording streams appears twice in the result.
    for (const auto& recorder : *recorders) {
        if (recorder.pid == config_.self) continue;
        AppRef app = apps_.describe(recorder.pid, recorder.applicationName.empty()
                                                      ? std::optional<std::string>(recorder.binary)
                                                      : std::optional<std::string>(recorder.applicationName));
        // Checked after describe, so the set is matched against the resolved app name and not the
        // name the stream gave.
        if (audioSystem.count(app.name)) continue;
        apps.push_back(std::move(app));
    }
    return apps;
}

// Looks under procRoot and not at pulse_, so it still answers when microphoneApps returns nullopt.
bool LinuxSensors::physicalMicrophoneRunning() { return alsaCaptureRunning((config_.procRoot / "asound").string()); }

bool LinuxSensors::cameraInUse() { return camera_.inUse(); }

bool LinuxSensors::screenWatcherAvailable() { return config_.captureAvailable; }

// False is a definite "nobody is watching", given only when the reading exists and its list is
// empty.
std::optional<bool> LinuxSensors::screenWatched() {
    if (!capture_) return std::nullopt;
    auto latest = capture_->latest();
    if (!latest) return std::nullopt;
    return !latest->empty();
}

std::optional<std::string> LinuxSensors::runningApplicationName(const std::string& id) {
    return apps_.runningApplicationName(id);
}

std::optional<std::string> LinuxSensors::installedApplicationName(const std::string& id) {
    return apps_.installedApplicationName(id);
}

std::vector<std::string> LinuxSensors::runningProcessNames() { return apps_.runningProcessNames(); }

std::vector<std::string> LinuxSensors::runningApplicationIDs() { return apps_.runningApplicationIDs(); }

// Zero or less stands for an unknown process; frontmostApp passes on a window's pid unchecked, so
// callers can hold one.
std::optional<std::string> LinuxSensors::executablePath(std::int32_t pid) {
    if (pid <= 0) return std::nullopt;
    return proc_.executablePath(pid);
}

std::optional<std::string> LinuxSensors::processName(std::int32_t pid) {
    if (pid <= 0) return std::nullopt;
    return proc_.processName(pid);
}

// The executable argument is ignored; the facts come from the pid alone.
ApplicationFacts LinuxSensors::applicationFacts(std::int32_t pid, const std::string&) {
    if (pid <= 0) return {};
    return apps_.applicationFacts(pid);
}

std::vector<GameDetection::Rect> LinuxSensors::windowBounds(std::int32_t pid) {
    if (!desktop_) return {};
    return desktop_->windowsOf(pid);
}

std::vector<GameDetection::Display> LinuxSensors::displays() {
    if (!desktop_) return {};
    return desktop_->monitors();
}

// Gathers inhibitors, keeps those whose reason reads as playback, names their owners, then drops
// ignored owners and repeats. The name has to be settled before the last two steps, since both use
// it.
std::vector<AppRef> LinuxSensors::displaySleepHolders() {
    std::vector<AppRef> holders;
    // Nobody to ask: the query's thread stays asleep.
    if (!inhibitors_ || !inhibitors_->anyoneToAsk()) return holders;
    std::set<std::string> seen;
    std::vector<IdleInhibitor> inhibitors;
    // Both bus queries are made together, so testing one tells whether background asking is on.
    // The direct call asks during this call.
    if (!logindQuery_) {
        inhibitors = inhibitors_->idleInhibitors();
    } else {
        // Each service's last answer; one not on its bus now is not asked.
        const std::pair<InhibitorsQuery*, bool> services[] = {
            {logindQuery_.get(), inhibitors_->logindThere()},
            {sessionManagerQuery_.get(), inhibitors_->sessionManagerThere()}};
        for (const auto& [query, there] : services) {
            if (!there) continue;
            // No answer yet and a failed answer both become an empty list. The last value_or
            // returns a temporary the loop keeps alive, so its items can be moved out.
            for (auto& inhibitor : query->latest().value_or(std::nullopt).value_or(std::vector<IdleInhibitor>{}))
                inhibitors.push_back(std::move(inhibitor));
        }
    }
    for (const auto& inhibitor : inhibitors) {
        if (inhibitor.pid == config_.self) continue;
        if (!VideoDetection::isPlayback(inhibitor.why)) continue;
        AppRef app;
        // A pid is used only if its executable can be read; otherwise the app id's desktop entry
        // names the owner, and failing that the inhibitor's own text.
        if (inhibitor.pid > 0 && proc_.executablePath(inhibitor.pid)) {
            app = apps_.describe(inhibitor.pid, inhibitor.who);
        } else if (const DesktopEntry* entry = inhibitor.appId ? entries_.byId(*inhibitor.appId) : nullptr) {
            // The pid is set to 0 even if one was reported, so repeats of this app are matched by
            // name below.
            app = AppRef{
                0, appnames::cleaned(entry->name), entry->id, {entry->id, AppBundle::productName(entry->name)}};
        } else {
            const std::string name = appnames::cleaned(inhibitor.who.empty() ? appnames::lastResort : inhibitor.who);
            app = AppRef{inhibitor.pid, name, inhibitor.appId, {}};
            if (inhibitor.appId) app.aliases.push_back(*inhibitor.appId);
            app.aliases.push_back(name);
        }
        if (ignoredKeepAwakeOwners.count(app.name)) continue;
        // One holder per process (or per app when the process is unknown).
        const std::string key = app.pid > 0 ? std::to_string(app.pid) : "app:" + app.name;
        // The first holder with a key wins. If logind and the session manager both report pid
        // 4200, the key "4200" is taken once and the second is dropped.
        if (!seen.insert(key).second) continue;
        holders.push_back(std::move(app));
    }
    return holders;
}

}  // namespace plumi
