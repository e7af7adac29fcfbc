#pragma once

// Turns the system's record of which apps capture the screen into a list of
// app identifiers, and sorts those identifiers: a real share or recording, an
// assistant that looks at the screen, or remote control of this computer.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plumi::CaptureAttribution {

enum class Kind { share, agent, remote };
const char* word(Kind kind);  // "share", "agent", "remote"

// The text every attribution message starts with (40 characters).
inline constexpr std::string_view linePrefix = "Active activity attributions changed to ";

// The log filter that selects attribution messages.
const std::string& logPredicate();

// One line of newline-delimited JSON log output: nothing when the line is not an
// attribution line, else the capturers in array order (possibly none).
std::optional<std::vector<std::string>> screenCapturers(std::string_view logLine);
// The same rule on an already extracted message.
std::optional<std::vector<std::string>> screenCapturersInMessage(std::string_view message);

Kind kind(const std::string& identifier);
// True when the list holds a remote-control identifier and no share.
bool onlyRemote(const std::optional<std::vector<std::string>>& identifiers);
// The display name of a well-known capturer (exact identifier), or nothing.
std::optional<std::string> knownName(const std::string& identifier);

}  // namespace plumi::CaptureAttribution
