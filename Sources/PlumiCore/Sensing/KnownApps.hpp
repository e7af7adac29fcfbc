#pragma once

// Tables of well-known apps the detector names: call apps and screen
// recorders. Each app is listed under its macOS bundle identifier and the
// desktop entry ids it installs under on Linux.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plumi::KnownApps {

struct Entry {
    std::string_view id;
    std::string_view name;
};

// Call apps; the order decides which name is reported when several run.
const std::vector<Entry>& meetingApps();
// The first call app of the table among the running application ids.
std::optional<std::string> meetingAppAmong(const std::vector<std::string>& runningIDs);

// Well-known screen recorders.
const std::vector<Entry>& recorders();
std::optional<std::string> recorderName(const std::string& id);

// The QuickTime player records only while it is in front.
inline constexpr std::string_view quickTimePlayer = "com.apple.QuickTimePlayerX";

}  // namespace plumi::KnownApps
