/*
 * Turns the sensors' answers into one reason to hold breaks, or none. `poll` fills a fresh local
 * status, stores it in `status_`, and only then lets the settings' switches pick an activity, so a
 * game or a call shows in the status even when its switch is off. Between passes the object keeps
 * the last status, the user's ignore choice and the game cache. `refreshDictation` edits the
 * stored status in place.
 */
#include "PlumiCore/Sensing/SmartPauseRules.hpp"

#include <algorithm>

#include "PlumiCore/Sensing/AppBundle.hpp"
#include "PlumiCore/Sensing/KnownApps.hpp"
#include "PlumiCore/Sensing/TextRules.hpp"

namespace plumi {

// Neither argument is owned: both are kept by address and must outlive this object.
SmartPauseRules::SmartPauseRules(SmartPauseSensors& sensors, const CaptureReading* capture)
    : sensors_(sensors), capture_(capture) {}

bool SmartPauseRules::isDictationApp(const AppRef& app, const DetectorSettings& settings) const {
    return appnames::matchesList(app, settings.dictationApps) || app.isSystemDictation();
}

std::optional<SmartActivity> SmartPauseRules::poll(const DetectorSettings& settings, Time now) {
    DetectorStatus status;
    status.captureDetectionAvailable = sensors_.screenWatcherAvailable();

    const std::optional<FrontApp> front = sensors_.frontmostApp();
    if (front) {
        status.frontmostName = front->name;
        status.frontmostBundleID = front->bundleID;
    }

    std::vector<AppRef> callers;  // microphone users that are not dictation apps
    // No answer and an empty list differ: an empty list means nobody records, while no answer
    // leads to the device-wide check in the else branch.
    if (auto users = sensors_.microphoneApps()) {
        for (const auto& user : *users) {
            if (!isDictationApp(user, settings)) callers.push_back(user);
            // Dictation apps are listed here too, and several processes of one name appear once.
            if (std::find(status.microphoneApps.begin(), status.microphoneApps.end(), user.name) ==
                status.microphoneApps.end())
                status.microphoneApps.push_back(user.name);
        }
        // One caller is enough to end dictation: a dictation app and a call app recording together
        // give dictating = false and microphoneInUse = true.
        status.dictating = !users->empty() && callers.empty();
        status.microphoneInUse = !callers.empty();
    } else {
        // Without a list of users, dictation can't be told from a call, so a running microphone
        // counts as in use whoever records.
        status.microphoneInUse = sensors_.physicalMicrophoneRunning();
    }

    status.cameraInUse = sensors_.cameraInUse();

    if (!callers.empty()) {
        // The first caller in the platform's order gives the name. The table of call apps is asked
        // only when no caller is known but the microphone or camera is on; if it finds none, a
        // meeting can still be reported without a name.
        status.meetingApp = callers.front().name;
    } else if (status.microphoneInUse || status.cameraInUse) {
        status.meetingApp = KnownApps::meetingAppAmong(sensors_.runningApplicationIDs());
    }

    const std::optional<std::string> micApp = callers.empty() ? std::nullopt
                                                              : std::optional<std::string>(callers.front().name);
    readCapture(status, front, micApp, now);

    if (front) {
        if (auto game = gameName(front->pid)) {
            status.gameApp = game;
            status.gameFillsScreen = fillsAScreen(front->pid);
        }
    }

    // The first holder that is neither excluded nor a game names the video, and later ones are not
    // looked at. Skipped holders don't end the search.
    for (const auto& holder : sensors_.displaySleepHolders()) {
        if (appnames::matchesList(holder, settings.videoExcludedApps)) continue;
        // A game that keeps the display awake is not a video.
        if (gameName(holder.pid)) continue;
        status.videoApp = holder.name;
        if (front) {
            // A process id of 0 is one the platform could not tell: no match.
            const bool samePid = front->pid > 0 && front->pid == holder.pid;
            // An empty name would be a prefix of every name.
            const bool sameName = front->name && !front->name->empty() && !holder.name.empty() &&
                                  (sensing::startsWith(holder.name, *front->name) ||
                                   sensing::startsWith(*front->name, holder.name));
            // The prefix test runs both ways, so a front app "Player" matches a holder "Player
            // Helper" and the reverse, even when the process ids differ. Case matters.
            status.videoAppIsFrontmost = samePid || sameName;
        }
        break;
    }

    status_ = status;

    // The order of these tests is the priority, and the first match wins. A call with a shared
    // screen is reported as a meeting; with smartPauseMeetings off, the same status comes out as
    // screen sharing.
    if (settings.smartPauseMeetings && ((settings.meetingUsesMicrophone && status.microphoneInUse) ||
                                        (settings.meetingUsesCamera && status.cameraInUse)))
        return SmartActivity::meeting(status.meetingApp);
    if (settings.smartPauseScreenSharing && status.screenCaptured)
        return SmartActivity::screenSharing(status.captureApp);
    // Focus apps have no switch of their own: an empty list turns the rule off. The identifier
    // must match exactly, and it stands in when the app has no name.
    if (status.frontmostBundleID && std::find(settings.focusApps.begin(), settings.focusApps.end(),
                                              *status.frontmostBundleID) != settings.focusApps.end())
        return SmartActivity::focusApp(status.frontmostName.value_or(*status.frontmostBundleID));
    // A game in a small window is recorded in the status but holds nothing back.
    if (settings.smartPauseGames && status.gameApp && status.gameFillsScreen)
        return SmartActivity::game(*status.gameApp);
    if (settings.smartPauseVideo && status.videoApp && (!settings.videoFrontmostOnly || status.videoAppIsFrontmost))
        return SmartActivity::video(status.videoApp);
    return std::nullopt;
}

// Settles the capture fields of `status`. Each early return goes through `notCaptured`; reaching
// the end means that something watches the screen and that the log, if it names anyone, names a
// share.
void SmartPauseRules::readCapture(DetectorStatus& status, const std::optional<FrontApp>& front,
                                  const std::optional<std::string>& micApp, Time now) {
    // `forget` says whether the pass knows that no sharing capture goes on; only
    // then may the user's "don't wait for this share" be dropped. While the
    // reader settles or has no answer, nothing is known and the choice stands.
    const auto notCaptured = [&](bool forget) {
        if (forget) ignoreCurrentCapture_ = false;
        status.screenCaptured = false;
        status.captureIgnored = false;
        status.captureApp.reset();
    };

    if (!sensors_.screenWatcherAvailable()) return notCaptured(true);
    const std::optional<bool> watched = sensors_.screenWatched();
    if (!watched) return notCaptured(false);
    if (!*watched) return notCaptured(true);

    std::optional<std::vector<std::string>> latest;
    if (capture_) {
        // While the reader settles, its list is not read at all. From the settle time on, now ==
        // *settle included, it is.
        if (auto settle = capture_->settleUntil(); settle && now < *settle) return notCaptured(false);
        latest = capture_->latest();
    }

    // No list or an empty one does not contradict the watcher: the screen still counts as
    // captured, and the app's name is guessed below.
    if (latest && !latest->empty()) {
        auto share = std::find_if(latest->begin(), latest->end(), [](const std::string& id) {
            return CaptureAttribution::kind(id) == CaptureAttribution::Kind::share;
        });
        // One share among other captures is enough to count as sharing.
        if (share != latest->end()) {
            status.captureApp = captureName(*share);
        } else {
            auto chosen = std::find_if(latest->begin(), latest->end(), [](const std::string& id) {
                return CaptureAttribution::kind(id) == CaptureAttribution::Kind::remote;
            });
            // With no share in the list, a remote capture is preferred for the report, else the
            // first entry, which exists because the list is not empty.
            if (chosen == latest->end()) chosen = latest->begin();
            status.captureNotSharing = DetectorStatus::NotSharing{captureName(*chosen).value_or(*chosen),
                                                                  CaptureAttribution::kind(*chosen)};
            // `captureNotSharing` survives this call, which resets only the sharing fields. The
            // log has shown that no share goes on, so the ignore choice is dropped.
            return notCaptured(true);
        }
    }

    status.captureIgnored = ignoreCurrentCapture_;
    status.screenCaptured = !ignoreCurrentCapture_;
    // An ignored capture keeps the name found in the log and is not guessed.
    if (!status.captureIgnored && !status.captureApp) status.captureApp = guessCaptureApp(front, micApp);
}

// Tries the sources in turn: the fixed names, the running app, then the installed app. The result
// is empty when none knows the identifier, and callers choose their own substitute.
std::optional<std::string> SmartPauseRules::captureName(const std::string& identifier) {
    if (auto known = CaptureAttribution::knownName(identifier)) return known;
    if (auto running = sensors_.runningApplicationName(identifier)) return appnames::cleaned(*running);
    if (auto installed = sensors_.installedApplicationName(identifier)) {
        std::string name = *installed;
        // An installed app's name may carry the bundle suffix: "Notes.app" becomes "Notes". Each
        // round shortens the name, so the loop ends.
        for (std::size_t at; (at = name.find(".app")) != std::string::npos;) name.erase(at, 4);
        return appnames::cleaned(name);
    }
    return std::nullopt;
}

// Goes from the strongest hint to the weakest, and the first hit wins: a helper process, a
// recorder in front, a recorder merely running, the Screenshot toolbar, and last the app using the
// microphone, which may be none.
std::optional<std::string> SmartPauseRules::guessCaptureApp(const std::optional<FrontApp>& front,
                                                            const std::optional<std::string>& micApp) {
    const std::vector<std::string> names = sensors_.runningProcessNames();
    const auto running = [&](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    if (running("CptHost")) return "Zoom";
    if (front && front->bundleID) {
        if (auto name = KnownApps::recorderName(*front->bundleID)) return name;
    }
    for (const auto& id : sensors_.runningApplicationIDs()) {
        // Running in the background is no sign of recording for this app; only the front-app test
        // above can name it.
        if (id == KnownApps::quickTimePlayer) continue;
        if (auto name = KnownApps::recorderName(id)) return name;
    }
    if (running("screencaptureui")) return "the Screenshot toolbar";
    return micApp;
}

std::optional<std::string> SmartPauseRules::gameName(std::int32_t pid) {
    // An unreadable path becomes an empty string, which is cached like any other and matches again
    // while the path stays unreadable.
    const std::string executable = sensors_.executablePath(pid).value_or("");
    // The path check keeps a reused process id from inheriting an old answer.
    if (auto it = gameCache_.find(pid); it != gameCache_.end() && it->second.executable == executable)
        return it->second.game;

    const ApplicationFacts facts = sensors_.applicationFacts(pid, executable);
    // The game test sees the executable, the bundles derived from its path and the app's own
    // bundle, so a match on one of them can count.
    std::vector<std::string> paths{executable};
    for (auto& bundle : AppBundle::appPaths(executable)) paths.push_back(std::move(bundle));
    if (facts.bundlePath) paths.push_back(*facts.bundlePath);

    std::optional<std::string> game;
    if (GameDetection::isGame(facts.bundleID, facts.categories, paths)) {
        game = GameDetection::displayName(facts.localizedName ? facts.localizedName : sensors_.processName(pid));
    }
    // The check comes before the insert, so the cache holds at most 65 entries: the next new one
    // finds 65 > 64 and empties it first. Processes that are no game are cached too, which spares
    // them the lookup on each pass.
    if (gameCache_.size() > gameCacheLimit) gameCache_.clear();
    gameCache_[pid] = GameEntry{executable, game};
    return game;
}

// Without visible windows the answer is no, and the displays are not queried.
bool SmartPauseRules::fillsAScreen(std::int32_t pid) {
    const auto windows = sensors_.windowBounds(pid);
    if (windows.empty()) return false;
    return GameDetection::fillsADisplay(windows, sensors_.displays());
}

// Applies the same rule as `poll`: dictating needs at least one microphone user and no user
// outside the dictation apps. With no answer from the platform the stored value stands, whereas
// `poll` starts from a fresh status.
void SmartPauseRules::refreshDictation(const DetectorSettings& settings) {
    auto users = sensors_.microphoneApps();
    if (!users) return;
    if (users->empty()) {
        status_.dictating = false;
        return;
    }
    for (const auto& user : *users) {
        if (!isDictationApp(user, settings)) {
            status_.dictating = false;
            return;
        }
    }
    status_.dictating = true;
}

}  // namespace plumi
