#include "Tamboro/System/Modes/SensingModes.hpp"

#include <unicode/datefmt.h>
#include <unicode/unistr.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>

#include "Platform/Shell/ActivitySource.hpp"
#include "Tamboro/System/Audio/PulseRecorders.hpp"
#include "Tamboro/System/Capture/CaptureLog.hpp"
#include "Tamboro/System/Modes/KeyPressTime.hpp"
#include "Tamboro/System/Sensing/LinuxDetection.hpp"

namespace plumi {

namespace {

constexpr double defaultWatchSeconds = 120;

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) {
        if (!text.empty()) text += ", ";
        text += name;
    }
    return text;
}

// A watch of NaN seconds is the default watch; a negative one watches nothing.
double watchSeconds(double seconds) { return std::isnan(seconds) ? defaultWatchSeconds : seconds; }

std::string seconds(const std::optional<double>& value) {
    if (!value || !std::isfinite(*value)) return "unavailable";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", *value);
    return buffer;
}

template <class Duration>
std::string waitText(Duration wait) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g s", std::chrono::duration<double>(wait).count());
    return buffer;
}

std::string waitText() { return waitText(firstAnswerWait); }

std::string soundServerNote(const Diagnosis& d) {
    if (!d.soundServerThere) return " (no sound server could be reached)";
    // The server's question gives up on its own, before the report's wait.
    if (!d.soundServerAnswered)
        return " (the sound server gave no answer within " + waitText(PulseRecorders::questionWait) + ")";
    return "";
}

// Names the services whose calls gave up, so that "none" is not read as
// their answer.
std::string keepAwakeNote(const Diagnosis& d) {
    const char* silent = !d.logindAnswered && !d.sessionManagerAnswered ? "logind and the session manager"
                         : !d.logindAnswered                            ? "logind"
                         : !d.sessionManagerAnswered                    ? "the session manager"
                                                                        : nullptr;
    return silent ? std::string(" (") + silent + " gave no answer within " + waitText() + ")" : "";
}

// The sound server and the buses are asked on threads of their own as the
// sensors are made: a first poll would read them before their first answers,
// and miss a call or a video already under way.
void waitForFirstAnswers(LinuxDetection& detector) { detector.sensors().waitForFirstAnswers(firstAnswerWait); }

}  // namespace

WatchClock WatchClock::of(const Clock& wall) {
    WatchClock clock;
    clock.now = wall.wall;
    clock.sleep = [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); };
    clock.stamp = [](Time t) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium));
        if (!format) return std::string();
        icu::UnicodeString text;
        format->format(t.unixSeconds() * 1000.0, text, status);
        std::string out;
        text.toUTF8String(out);
        return out;
    };
    return clock;
}

bool idleSourceTellsOnlyWhileRunning(const std::string& source) {
    return source == "ext-idle-notify-v1" || source == "org_kde_kwin_idle";
}

std::string activityText(const std::optional<SmartActivity>& activity) { return activity ? activity->title() : "none"; }

std::string capturersText(const std::optional<std::vector<std::string>>& capturers) {
    if (!capturers) return "unknown";
    if (capturers->empty()) return "none";
    return joined(*capturers);
}

void watchMicrophone(double seconds, SmartPauseRules& detector, const DetectorSettings& settings, std::ostream& out,
                     const WatchClock& clock) {
    const Time end = clock.now() + watchSeconds(seconds);
    while (clock.now() < end) {
        auto activity = detector.poll(settings, clock.now());
        const auto& status = detector.status();
        out << clock.stamp(clock.now()) << "  mic apps: [" << joined(status.microphoneApps)
            << "]  dictating: " << (status.dictating ? "true" : "false") << "  auto-pause: " << activityText(activity)
            << "\n"
            << std::flush;
        clock.sleep(2);
    }
}

void watchCapture(double seconds, SmartPauseRules& detector, CaptureLog& log, const DetectorSettings& settings,
                  std::ostream& out, const WatchClock& clock) {
    log.start();
    const Time end = clock.now() + watchSeconds(seconds);
    std::string last;
    while (clock.now() < end) {
        auto activity = detector.poll(settings, clock.now());
        const auto& status = detector.status();
        std::string line = "capturers: [" + capturersText(log.latest()) + "]  share: ";
        line += status.screenCaptured ? status.captureApp.value_or("unnamed") : "no";
        if (status.captureNotSharing) {
            line += "  not a share: " + status.captureNotSharing->app + " (" +
                    CaptureAttribution::word(status.captureNotSharing->kind) + ")";
        }
        line += "  auto-pause: " + activityText(activity);
        if (line != last) {
            out << clock.stamp(clock.now()) << "  " << line << "\n" << std::flush;
            last = line;
        }
        clock.sleep(0.25);
    }
    log.stop();
}

void writeDiagnosis(std::ostream& out, const Diagnosis& d) {
    const DetectorStatus& s = d.status;
    out << "data folder:      " << d.dataFolder << "\n";
    out << "idle seconds:     " << seconds(d.idleSeconds) << d.idleNote << "\n";
    out << "since key press:  " << seconds(d.secondsSinceKeyPress) << d.keyPressNote << "\n";
    out << "microphone:       " << (s.microphoneInUse ? "in use" : "idle") << "  apps: " << joined(s.microphoneApps)
        << (s.dictating ? " (dictation)" : "") << soundServerNote(d) << "\n";
    out << "screen capture:   ";
    if (!s.captureDetectionAvailable) {
        out << "unavailable";
    } else if (s.screenCaptured) {
        out << "detected (" << s.captureApp.value_or("unknown app") << ")";
    } else if (s.captureNotSharing) {
        out << "not a share (" << s.captureNotSharing->app << ", "
            << CaptureAttribution::word(s.captureNotSharing->kind) << ")";
    } else {
        out << "not detected";
    }
    out << "\n";
    out << "capturers (log):  " << capturersText(d.capturers) << "\n";
    out << "camera:           " << (s.cameraInUse ? "in use" : "idle") << "\n";
    out << "meeting app:      " << s.meetingApp.value_or("none running") << "\n";
    out << "video/keep-awake: " << s.videoApp.value_or("none") << (s.videoAppIsFrontmost ? " (frontmost)" : "")
        << keepAwakeNote(d) << "\n";
    out << "game in front:    ";
    if (s.gameApp) {
        out << *s.gameApp << " (" << (s.gameFillsScreen ? "fills the screen" : "in a window") << ")";
    } else {
        out << "none";
    }
    out << "\n";
    out << "frontmost app:    " << s.frontmostName.value_or("?") << " [" << s.frontmostBundleID.value_or("?") << "]\n";
    out << "auto-pause now:  " << activityText(d.activity) << "\n";
    out << std::flush;
}

int runWatchMic(double seconds, const DetectorSettings& settings, const Clock& clock, std::ostream& out) {
    LinuxDetection detector(clock, firstAnswerWait);  // its capture log is never started here
    if (watchSeconds(seconds) > 0) waitForFirstAnswers(detector);
    watchMicrophone(seconds, detector.rules(), settings, out, WatchClock::of(clock));
    return 0;
}

int runWatchCapture(double seconds, const DetectorSettings& settings, const Clock& clock, std::ostream& out) {
    LinuxDetection detector(clock, firstAnswerWait);
    if (watchSeconds(seconds) > 0) waitForFirstAnswers(detector);
    watchCapture(seconds, detector.rules(), detector.captureLog(), settings, out, WatchClock::of(clock));
    return 0;
}

int runDiagnose(const std::filesystem::path& dataFolder, const DetectorSettings& settings, const Clock& clock,
                std::ostream& out, platform::ActivitySource* input) {
    LinuxDetection detector(clock, firstAnswerWait);
    return runDiagnose(detector, dataFolder, settings, clock, out, input);
}

int runDiagnose(LinuxDetection& detector, const std::filesystem::path& dataFolder, const DetectorSettings& settings,
                const Clock& clock, std::ostream& out, platform::ActivitySource* input) {
    const Time began = clock.now();
    detector.captureLog().lookBackNow();
    Diagnosis diagnosis;
    diagnosis.dataFolder = dataFolder.string();
    // The sound server and the buses are asked on threads of their own: one
    // poll would read them before their first answers, and report a call or
    // a video already under way as nothing.
    const LinuxSensors::FirstAnswers answers = detector.sensors().waitForFirstAnswers(firstAnswerWait);
    diagnosis.soundServerAnswered = answers.soundServer;
    diagnosis.soundServerThere = answers.soundServerThere;
    diagnosis.logindAnswered = answers.logind;
    diagnosis.sessionManagerAnswered = answers.sessionManager;
    diagnosis.activity = detector.poll(settings);
    diagnosis.status = detector.status();
    diagnosis.capturers = detector.captureLog().latest();
    // The same source the app reads, chosen the same way: the caller's,
    // opened before the report began so that it hears key presses, or one
    // of its own for the idle time alone.
    std::unique_ptr<platform::ActivitySource> opened;
    platform::ActivitySource* source = input;
    if (!source) {
        opened = platform::openActivitySource(clock.monotonic);
        source = opened.get();
    }
    const platform::ActivityReading reading = source->read();
    const std::string sourceName = source->sourceName();
    if (sourceName == "none") {
        // Nothing tells the idle time: a 0.0 would read as someone at the keys.
        const std::string why = source->whyNone();
        diagnosis.idleNote = " (" + (why.empty() ? std::string("no idle source in this session") : why) + ")";
    } else if (idleSourceTellsOnlyWhileRunning(sourceName)) {
        // These protocols only say when the user went idle after the app
        // asked, so a one-off look has no idle time to show.
        diagnosis.idleNote = " (" + sourceName + " tells the idle time only to an app that keeps running)";
    } else {
        diagnosis.idleSeconds = reading.idleSeconds;
    }
    if (input) {
        const KeyPressTime keyPress = keyPressTime(*input, reading, clock.now() - began);
        diagnosis.secondsSinceKeyPress = keyPress.seconds;
        diagnosis.keyPressNote = keyPress.note;
    }
    writeDiagnosis(out, diagnosis);
    return 0;
}

}  // namespace plumi
