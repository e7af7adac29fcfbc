#pragma once

// The microphone watcher, the screen-capture watcher and the one-shot
// diagnosis report: developer modes that poll a smart-pause detector of their
// own, beside a running copy of the app.

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Shell/ActivitySource.hpp"
#include "PlumiCore/Foundation/Clock.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Sensing/DetectorSettings.hpp"
#include "PlumiCore/Sensing/SmartPauseRules.hpp"

namespace plumi {

class CaptureLog;
class LinuxDetection;

// `--watch-mic SECONDS`: a line every 2 s with the microphone users, whether
// they dictate and what auto-pause says.
// Each reads `clock` for its times. Both wait (at most `firstAnswerWait`) for
// the first answers of the sound server and the keep-awake services before
// their first line, so that a call or a video already under way is on it.
int runWatchMic(double seconds, const DetectorSettings& settings, const Clock& clock, std::ostream& out = std::cout);
// `--watch-capture SECONDS`: starts the capture log and prints a line whenever
// what it and the detector say about screen capture changes (looked at every 0.25 s).
int runWatchCapture(double seconds, const DetectorSettings& settings, const Clock& clock,
                    std::ostream& out = std::cout);
// `--diagnose`: looks back once, waits (at most `firstAnswerWait`) for the
// first answers of the sound server and the keep-awake services, polls once
// and prints twelve lines. The idle time and the time since the last key
// press are read from `input` (opened just before) after the poll; without
// one the key-press line says "unavailable". Where no time can be read, the
// line says why after "unavailable".
int runDiagnose(const std::filesystem::path& dataFolder, const DetectorSettings& settings, const Clock& clock,
                std::ostream& out = std::cout, platform::ActivitySource* input = nullptr);
// The same report over the given detection (its sensors made just before).
int runDiagnose(LinuxDetection& detection, const std::filesystem::path& dataFolder, const DetectorSettings& settings,
                const Clock& clock, std::ostream& out, platform::ActivitySource* input);
// How long the report waits for the first answers: a server that takes
// longer is said not to have answered.
inline constexpr std::chrono::milliseconds firstAnswerWait{2000};

// The same modes, with the clock, the sleep and the time stamps passed in.
struct WatchClock {
    std::function<Time()> now;
    std::function<void(double)> sleep;
    std::function<std::string(Time)> stamp;
    // `clock`'s wall time, real sleeps, the locale's medium time style.
    static WatchClock of(const Clock& clock);
};

// The Wayland idle protocols: they tell a running app, not a one-off look.
bool idleSourceTellsOnlyWhileRunning(const std::string& source);
// "none" for no activity, else its title.
std::string activityText(const std::optional<SmartActivity>& activity);
// "unknown" before the log answered, "none" for an empty list, else the names.
std::string capturersText(const std::optional<std::vector<std::string>>& capturers);

void watchMicrophone(double seconds, SmartPauseRules& detector, const DetectorSettings& settings, std::ostream& out,
                     const WatchClock& clock);
void watchCapture(double seconds, SmartPauseRules& detector, CaptureLog& log, const DetectorSettings& settings,
                  std::ostream& out, const WatchClock& clock);

struct Diagnosis {
    std::string dataFolder;
    std::optional<double> idleSeconds;
    std::string idleNote;  // said after the time: why there is none
    std::optional<double> secondsSinceKeyPress;
    std::string keyPressNote;  // said after the time
    DetectorStatus status;
    std::optional<std::vector<std::string>> capturers;
    std::optional<SmartActivity> activity;
    // False when the question gave no first answer in time: its line says so.
    bool soundServerAnswered = true;
    bool soundServerThere = true;  // false: none could be reached, so none was waited for
    bool logindAnswered = true;
    bool sessionManagerAnswered = true;
};
void writeDiagnosis(std::ostream& out, const Diagnosis& diagnosis);

}  // namespace plumi
