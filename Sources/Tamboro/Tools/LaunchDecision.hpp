#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "PlumiCore/Settings/SettingsEnums.hpp"
#include "Tamboro/System/Modes/DeveloperMode.hpp"

namespace plumi {

// Every developer mode, in the order the entry tests their switches: the
// rows of the tools with those the system and the crew add (see
// DeveloperModes.cpp).
std::span<const DeveloperModeInfo> developerModes();
const char* switchName(DeveloperMode mode);
const DeveloperModeInfo& developerMode(DeveloperMode mode);

// A start that stops before anything happened: the message goes to standard error.
struct Refusal {
    int status = 64;
    std::string message;  // without the line break
};

// A normal start; the delegate reads its options from the arguments itself.
struct NormalStart {
    std::vector<std::string> options;
};

// A start that only answers: the text (with its line breaks) goes to
// standard output and the process exits with status 0 ("--help", "--version").
struct Answer {
    std::string text;
};

using LaunchDecision = std::variant<ModeRun, Refusal, NormalStart, Answer>;

// The version this build calls itself.
extern const char* const appVersion;

// The short usage "--help" prints: the start options and the developer
// switches, one line each.
std::string usageText();

// Reads the command line (element 0 is the program) the way the entry does:
// "--help" and "--version" anywhere answer at once. A developer switch runs
// its mode when it is the only one and every other word is one of its
// values or a switch it takes with a good value; two modes, a stray word or
// a bad value (an empty path among them) refuse with status 2, naming it. A
// mode that lacks a value it cannot go without ("--make-video" with one
// file) does not run, and its switch is then refused as an unknown option.
// Otherwise `--appearance` is
// checked, then any unknown option ("--" or a single "-") refuses a normal
// start.
LaunchDecision decideLaunch(const std::vector<std::string>& arguments);

// The default epoch text of the web-asset export.
extern const char* const webAssetsDefaultEpoch;

}  // namespace plumi
