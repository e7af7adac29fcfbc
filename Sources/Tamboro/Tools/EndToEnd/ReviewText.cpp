/*
 * Turns times, rectangles, windows and model values into the fixed wording of the review's log,
 * and works out its file names and output folder. Each function depends on its arguments alone, so
 * there is no state and no order of calls to keep. For a picture, windowLabel picks the name of a
 * window, snapshotFileName makes a file name of it, and uniqueFileName settles clashes within a
 * snapshot. The phase and break-screen texts are put together from the small helpers for breaks,
 * pauses and numbers.
 */
#include "Tamboro/Tools/EndToEnd/ReviewText.hpp"

#include "Tamboro/Tools/StartOptions.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace plumi::e2e {

namespace {

// `pattern` must take exactly one double. Output beyond 63 characters is cut off, not written past
// the buffer.
std::string format(const char* pattern, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

std::string whole(double value) { return std::to_string(clampedInt64(std::trunc(value))); }

// Plain decimal: whole numbers without a fraction, others as printf's %g would
// round them away, so with enough digits.
std::string plain(double value) {
    // 15.0 gives "15" and 12.5 gives "12.500". Infinity and NaN fail the first test and are left
    // to printf.
    if (std::isfinite(value) && value == std::trunc(value)) return whole(value);
    return format("%.3f", value);
}

std::string breakText(const ActiveBreak& b) {
    return std::string(rawValue(b.kind)) + ", started " + formatISO8601(b.startedAt) + ", " + plain(b.duration) + "s" +
           (b.awaitingEnd ? ", awaiting end" : "") + (b.isPreview() ? ", preview" : "");
}

std::string pauseText(const PauseReason& reason) {
    if (const auto* manual = std::get_if<pause::Manual>(&reason))
        return manual->until ? "manual until " + formatISO8601(*manual->until) : "manual";
    if (const auto* away = std::get_if<pause::Away>(&reason)) return "away since " + formatISO8601(away->since);
    // Whatever is neither manual nor away ends up here, so a new kind of pause needs its own test
    // above.
    return "offHours";
}

}  // namespace

// Padded to six characters so that the log lines up: 7.5 gives "   7.5s  " and 123.4 gives "
// 123.4s  ".
std::string logPrefix(double seconds) { return format("%6.1fs  ", seconds); }

std::string secondsText(double seconds) { return format("%.1fs", seconds); }

std::string rectText(const platform::Rect& r) {
    return std::string("(") + whole(r.x) + ", " + whole(r.y) + ") " + whole(r.width) + "\u00D7" + whole(r.height);
}

namespace {

// Roles the app gives a whole kind of window rather than one window: every
// app window carries "tamboro.window" (its presence in the task list
// follows them), the menu-bar panel and its dropdown "tamboro.popover...".
constexpr std::string_view kindRolePrefix = "tamboro.";
constexpr std::string_view popoverRole = "tamboro.popover";

}  // namespace

std::string windowLabel(const std::string& identifier, const std::string& className, const std::string& title) {
    // The popover role starts with "tamboro." as well, so it is a kind role and passes the next
    // test to become "menu". A window with the role "tamboro.window" takes its title, or "window"
    // if it has none.
    const bool kindRole = identifier.starts_with(kindRolePrefix);
    if (!identifier.empty() && !kindRole) return identifier;
    if (identifier.starts_with(popoverRole) || className.find("Popover") != std::string::npos) return "menu";
    if (!title.empty()) return title;
    // The kind's own word ("window") says more than the toolkit's class.
    if (kindRole) return identifier.substr(kindRolePrefix.size());
    return className;
}

std::string uniqueFileName(const std::string& file, const std::set<std::string>& taken) {
    if (!taken.contains(file)) return file;
    // Relies on `file` ending in ".png". With "a.png" and "a-2.png" taken, the result is
    // "a-3.png"; the caller has to add it to `taken` itself.
    const std::string stem = file.substr(0, file.size() - 4);  // without ".png"
    for (int n = 2;; ++n) {
        std::string candidate = stem + "-" + std::to_string(n) + ".png";
        if (!taken.contains(candidate)) return candidate;
    }
}

std::string snapshotFileName(const std::string& snapshot, const std::string& label) {
    std::string name = snapshot + "--";
    for (const char c : label) {
        // Compared as unsigned, or the bytes of a UTF-8 character could count as negative and turn
        // into dashes. "16-settings" with "Tamboro settings" gives
        // "16-settings--tamboro-settings.png".
        if (c == ' ' || c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) name += '-';
        else name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // A run of dots becomes one: no ".." anywhere in the name.
    std::string out;
    for (const char c : name) {
        if (c == '.' && !out.empty() && out.back() == '.') continue;
        out += c;
    }
    return out + ".png";
}

std::string phaseText(const Phase& phase) {
    if (const auto* onBreak = std::get_if<phase::OnBreak>(&phase))
        return "onBreak(" + breakText(onBreak->activeBreak) + ")";
    if (const auto* paused = std::get_if<phase::Paused>(&phase)) return "paused(" + pauseText(paused->reason) + ")";
    if (std::holds_alternative<phase::Working>(phase)) return "working";
    return "stopped";
}

std::string breakScreenText(const std::optional<BreakScreenPhase>& screen) {
    if (!screen) return "nil";
    if (const auto* c = std::get_if<breakscreen::Celebrating>(&*screen)) {
        const BreakRecord& r = c->record;
        // The length comes from the recorded start and end, not from the planned duration.
        return "celebrating(record: " + std::string(rawValue(r.kind)) + " " + rawValue(r.outcome) + " " +
               plain(r.end - r.start) +
               "s, announcement: " + (c->announcement ? "\"" + *c->announcement + "\"" : "nil") + ")";
    }
    if (std::holds_alternative<breakscreen::Resting>(*screen)) return "resting";
    return "previewDone";
}

const char* moodName(PlumiMood mood) {
    // The names follow the order of the enum's values. Too many fail to compile, but a missing one
    // leaves a null entry, so add a name along with each new mood.
    static constexpr std::array<const char*, plumiMoodCount> names{
        "idle",   "peek",    "demonstrate", "resting",  "celebrate",  "humming",   "snoozed",   "waiting", "talking",
        "pulled", "nodding", "sleeping",    "blinking", "stretching", "sittingUp", "breathing", "gazing"};
    const auto index = static_cast<std::size_t>(mood);
    return index < names.size() ? names[index] : "?";
}

bool asksForReview(const std::vector<std::string>& arguments) {
    // Skips the program's name, and steps over nothing when the list is empty.
    return std::find(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end(),
                     switchName(StartOption::e2eReview)) != arguments.end();
}

std::filesystem::path reviewFolder(const std::vector<std::string>& arguments) {
    const auto at = std::find(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end(),
                              switchName(StartOption::e2eReview));
    // The tests run in this order so that nothing is read past the end. "--e2e-review out" gives
    // "out"; a missing or empty argument, or one starting with "-", gives the default.
    if (at != arguments.end() && at + 1 != arguments.end() && !(at + 1)->empty() && (*(at + 1))[0] != '-')
        return *(at + 1);
    return "build/e2e";
}

}  // namespace plumi::e2e
