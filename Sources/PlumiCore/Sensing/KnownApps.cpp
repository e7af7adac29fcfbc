/*
 * Holds fixed tables that map app identifiers to display names, and the lookups over them. Each
 * table is built on first use and returned by reference, so callers share one copy. Meeting apps
 * are looked up against the set of running identifiers, recorders by a single identifier.
 */
#include "PlumiCore/Sensing/KnownApps.hpp"

#include <unordered_set>

namespace plumi::KnownApps {

const std::vector<Entry>& meetingApps() {
    // Several rows may share a name, because one app goes by different identifiers on different
    // platforms. Row order is also priority, as meetingAppAmong returns the first hit.
    static const std::vector<Entry> table{
        {"us.zoom.xos", "Zoom"},
        {"Zoom", "Zoom"},
        {"us.zoom.Zoom", "Zoom"},
        {"com.microsoft.teams2", "Teams"},
        {"com.microsoft.teams", "Teams"},
        {"teams-for-linux", "Teams"},
        {"com.github.IsmaelMartinez.teams_for_linux", "Teams"},
        {"com.apple.FaceTime", "FaceTime"},
        {"com.cisco.webexmeetingsapp", "Webex"},
        {"com.tinyspeck.slackmacgap", "Slack"},
        {"slack", "Slack"},
        {"com.slack.Slack", "Slack"},
        {"com.hnc.Discord", "Discord"},
        {"discord", "Discord"},
        {"com.discordapp.Discord", "Discord"},
    };
    return table;
}

std::optional<std::string> meetingAppAmong(const std::vector<std::string>& runningIDs) {
    const std::unordered_set<std::string> running(runningIDs.begin(), runningIDs.end());
    // Walking the table rather than runningIDs makes the answer independent of the order in which
    // processes are reported: with several meeting apps running, the earliest row wins.
    for (const auto& entry : meetingApps()) {
        // The match is exact and case-sensitive, which is why spellings that differ only slightly
        // need rows of their own.
        if (running.count(std::string(entry.id))) return std::string(entry.name);
    }
    return std::nullopt;
}

const std::vector<Entry>& recorders() {
    static const std::vector<Entry> table{
        {"com.obsproject.obs-studio", "OBS"},
        {"com.obsproject.Studio", "OBS"},
        {"com.loom.desktop", "Loom"},
        {"pl.maketheweb.cleanshotx", "CleanShot X"},
        {"com.timpler.screenstudio", "Screen Studio"},
        {"com.apple.QuickTimePlayerX", "QuickTime Player"},
        {"com.techsmith.camtasia2023", "Camtasia"},
        {"com.kap.app", "Kap"},
    };
    return table;
}

std::optional<std::string> recorderName(const std::string& id) {
    for (const auto& entry : recorders()) {
        // Exact comparison again; an identifier that merely extends a listed one gives nothing.
        if (entry.id == id) return std::string(entry.name);
    }
    return std::nullopt;
}

}  // namespace plumi::KnownApps
