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

using LaunchDecision = std::variant<ModeRun, Refusal, NormalStart>;

// Reads the command line (element 0 is the program) the way the entry does.
// The developer switches are tested in the table's order, each wherever it
// stands, and the first one present runs its mode; words around it are not
// looked at. The look (`--appearance`) is read after the switches that draw
// in one look of their own, so a bad look stops every later mode and a normal
// start with status 2. A mode that needs two files and lacks one is passed
// over. Otherwise every word that begins with "--" must be one of the start
// options, or the start is refused with status 64; other words are ignored.
// A value is taken as it stands, but an empty word is never a folder to write
// into: it would write into the working folder.
LaunchDecision decideLaunch(const std::vector<std::string>& arguments);

// The default epoch text of the web-asset export.
extern const char* const webAssetsDefaultEpoch;

}  // namespace plumi
