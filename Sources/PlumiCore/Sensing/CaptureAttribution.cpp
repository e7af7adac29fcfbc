/*
 * Decodes log lines about sensor use into the identifiers that capture the screen, then classifies
 * those identifiers. A line passes through screenCapturers, which unwraps the JSON event, and then
 * screenCapturersInMessage, which reads the list behind the marker text. kind sorts one identifier
 * and onlyRemote builds on it to judge a whole list. Throughout, an absent result means the line
 * was not a usable attribution, while an empty list means that nothing captures the screen.
 */
#include "PlumiCore/Sensing/CaptureAttribution.hpp"

#include <array>
#include <map>

#include <nlohmann/json.hpp>

#include "PlumiCore/Sensing/TextRules.hpp"

namespace plumi::CaptureAttribution {

namespace {

constexpr std::array<std::string_view, 3> agents{"com.anthropic.claudefordesktop", "com.openai.codex",
                                                 "com.openai.chat"};
constexpr std::array<std::string_view, 2> remotes{"com.apple.screensharing.agent", "com.apple.RemoteDesktopAgent"};
constexpr std::string_view screenPrefix = "scr:";

// An identifier belongs to a listed app when it is the entry itself or one of
// the app's further processes, whose identifiers extend the entry by ".".
template <std::size_t N>
bool matches(const std::string& identifier, const std::array<std::string_view, N>& list) {
    for (std::string_view entry : list) {
        if (identifier == entry) return true;
        // The size test comes first because it keeps the index of the following character in
        // range. The dot check then stops "a.bc" from matching the entry "a.b".
        if (identifier.size() > entry.size() && sensing::startsWith(identifier, entry) &&
            identifier[entry.size()] == '.')
            return true;
    }
    return false;
}

std::optional<nlohmann::json> parsed(std::string_view text) {
    // With exceptions off, malformed text comes back as a discarded value instead of throwing, so
    // a truncated log line simply yields nothing.
    nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

}  // namespace

const char* word(Kind kind) {
    switch (kind) {
        case Kind::share: return "share";
        case Kind::agent: return "agent";
        case Kind::remote: return "remote";
    }
    return "share";
}

const std::string& logPredicate() {
    // Built once on first use, so the returned reference stays valid. It embeds linePrefix, which
    // keeps the log filter and the parser on the same marker text.
    static const std::string predicate =
        std::string("process == 'ControlCenter' AND subsystem == 'com.apple.controlcenter'") +
        " AND category == 'sensor-indicators' AND composedMessage BEGINSWITH '" + std::string(linePrefix) + "'";
    return predicate;
}

std::optional<std::vector<std::string>> screenCapturers(std::string_view logLine) {
    // Only lines with the marker pay for JSON decoding.
    if (!sensing::contains(logLine, linePrefix)) return std::nullopt;
    auto event = parsed(logLine);
    if (!event || !event->is_object()) return std::nullopt;
    auto message = event->find("eventMessage");
    if (message == event->end() || !message->is_string()) return std::nullopt;
    // The reference points into event, which outlives the call; the returned identifiers are
    // copies of their own.
    return screenCapturersInMessage(message->get_ref<const std::string&>());
}

std::optional<std::vector<std::string>> screenCapturersInMessage(std::string_view message) {
    if (!sensing::startsWith(message, linePrefix)) return std::nullopt;
    auto list = parsed(message.substr(linePrefix.size()));
    if (!list || !list->is_array()) return std::nullopt;
    // The whole array is checked before anything is collected, so one entry that is not a string
    // rejects the message rather than giving a partial list.
    for (const auto& entry : *list) {
        if (!entry.is_string()) return std::nullopt;
    }
    std::vector<std::string> result;
    for (const auto& entry : *list) {
        const auto& text = entry.get_ref<const std::string&>();
        // Entries for other sensors are dropped and the prefix is cut: "scr:a.b" becomes "a.b".
        // Order and duplicates are kept.
        if (sensing::startsWith(text, screenPrefix)) result.push_back(text.substr(screenPrefix.size()));
    }
    return result;
}

Kind kind(const std::string& identifier) {
    if (matches(identifier, agents)) return Kind::agent;
    if (matches(identifier, remotes)) return Kind::remote;
    // An identifier on neither list counts as a share, so a new or unknown capturer is treated as
    // real sharing.
    return Kind::share;
}

bool onlyRemote(const std::optional<std::vector<std::string>>& identifiers) {
    if (!identifiers || identifiers->empty()) return false;
    bool anyRemote = false, anyShare = false;
    for (const auto& id : *identifiers) {
        switch (kind(id)) {
            case Kind::remote: anyRemote = true; break;
            case Kind::share: anyShare = true; break;
            // Agents are neutral: remote plus agent gives true, agents alone give false, and one
            // share makes the answer false whatever else is listed.
            case Kind::agent: break;
        }
    }
    return anyRemote && !anyShare;
}

std::optional<std::string> knownName(const std::string& identifier) {
    static const std::map<std::string, std::string, std::less<>> names{
        {"com.apple.screensharing.agent", "Screen Sharing"},
        {"com.apple.RemoteDesktopAgent", "Remote Management"},
        {"com.apple.systemuiserver", "the Screenshot toolbar"},
        {"com.apple.screencaptureui", "the Screenshot toolbar"},
        {"us.zoom.xos", "Zoom"},
        {"com.anthropic.claudefordesktop", "Claude"},
        {"com.openai.codex", "ChatGPT"},
        {"com.openai.chat", "ChatGPT"},
    };
    // The lookup is exact, unlike kind: a further process such as "a.b.helper" does not inherit
    // the name of "a.b".
    auto it = names.find(identifier);
    if (it == names.end()) return std::nullopt;
    return it->second;
}

}  // namespace plumi::CaptureAttribution
