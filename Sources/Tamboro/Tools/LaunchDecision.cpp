#include "Tamboro/Tools/LaunchDecision.hpp"

#include "Tamboro/Tools/StartOptions.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace plumi {

const char* const webAssetsDefaultEpoch = "2026-10-01";
const char* const appVersion = "1.0";

std::string usageText() {
    std::string text =
        "Usage: tamboro [option...]\n"
        "\n"
        "Start options (also sent to a copy that is already running):\n";
    constexpr std::size_t optionColumn = 27;
    for (const StartOptionInfo& info : startOptions()) {
        std::string left = info.name;
        if (*info.arguments != '\0') left += std::string(" ") + info.arguments;
        const std::size_t gap = left.size() < optionColumn ? optionColumn - left.size() : 3;
        text += "  " + left + std::string(gap, ' ') + info.summary + "\n";
        if (info.moreUsage) text += std::string(2 + optionColumn, ' ') + info.moreUsage + "\n";
    }
    text +=
        "\n"
        "Developer modes (each runs on its own, then exits):\n";
    // The summaries start in one column; a switch too long for it keeps
    // three spaces before its summary.
    constexpr std::size_t column = 37;
    for (const DeveloperModeInfo& info : developerModes()) {
        std::string left = info.name;
        if (*info.arguments != '\0') left += std::string(" ") + info.arguments;
        const std::size_t gap = left.size() < column ? column - left.size() : (left.size() == column ? 1 : 3);
        text += "  " + left + std::string(gap, ' ') + info.summary + "\n";
        if (info.moreUsage) text += std::string("  ") + info.moreUsage + "\n";
    }
    text +=
        "  --appearance light|dark|system       the look of the review modes\n"
        "\n"
        "PLUMI_DATA_DIR=folder runs Tamboro on another data folder.\n";
    return text;
}

const DeveloperModeInfo& developerMode(DeveloperMode mode) {
    for (const DeveloperModeInfo& info : developerModes())
        if (info.mode == mode) return info;
    return developerModes().back();
}

const char* switchName(DeveloperMode mode) { return developerMode(mode).name; }

namespace {

using Args = std::vector<std::string>;

bool beginsWithDashes(const std::string& s) { return s.rfind("--", 0) == 0; }

std::optional<size_t> position(const Args& args, const std::string& flag) {
    auto it = std::find(args.begin(), args.end(), flag);
    if (it == args.end()) return std::nullopt;
    return static_cast<size_t>(it - args.begin());
}

// The element `offset` places after the switch; a guarded value refuses another flag.
std::optional<std::string> value(const Args& args, size_t at, size_t offset, bool guarded = false) {
    if (at + offset >= args.size()) return std::nullopt;
    const std::string& v = args[at + offset];
    if (guarded && beginsWithDashes(v)) return std::nullopt;
    return v;
}

std::optional<std::string> documentAfter(const Args& args, const char* flag) {
    auto at = position(args, flag);
    if (!at) return std::nullopt;
    return value(args, *at, 1);
}

std::optional<double> decimal(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    double v = 0;
    auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
    if (ec != std::errc() || ptr != text->data() + text->size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<std::int64_t> wholeNumber(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    std::int64_t v = 0;
    const char* first = text->data();
    if (*first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, text->data() + text->size(), v);
    if (ec != std::errc() || ptr != text->data() + text->size() || first == text->data() + text->size())
        return std::nullopt;
    return v;
}

constexpr double longestWatch = 86400;

// How many values after the switch the mode reads (an absent one reads none).
size_t valuesRead(const DeveloperModeInfo& info, const Args& args, size_t at) {
    const auto present = [&](size_t offset, bool guarded) { return value(args, at, offset, guarded).has_value(); };
    switch (info.reads) {
        case ModeArguments::none: return 0;
        case ModeArguments::folder:
        case ModeArguments::folderOrNothing:
        case ModeArguments::seconds: return present(1, false) ? 1 : 0;
        case ModeArguments::guardedFolder:
        case ModeArguments::appIcon: return present(1, true) ? 1 : 0;
        case ModeArguments::timelineAndOutput: return 2;
        case ModeArguments::webAssets: return present(3, false) ? 3 : present(2, false) ? 2 : present(1, false);
        case ModeArguments::folderAndOnly: return !present(1, true) ? 0 : present(2, true) ? 2 : 1;
    }
    return 0;
}

// A switch on the line that no mode and no option of the mode knows: it
// would be passed over in silence, so the mode refuses it instead.
std::optional<std::string> unknownSwitch(const DeveloperModeInfo& info, const Args& args, size_t at) {
    const size_t own = valuesRead(info, args, at);
    for (size_t i = 1; i < args.size(); ++i) {
        if (i >= at && i <= at + own) continue;
        const std::string& a = args[i];
        if (a.empty() || a[0] != '-') continue;
        if (a == "--appearance") {
            ++i;  // its value, read before the modes
            continue;
        }
        if (info.reads == ModeArguments::appIcon && (a == "--check" || a == "--sync" || a == "--png")) {
            ++i;
            continue;
        }
        const auto& modes = developerModes();
        if (std::any_of(modes.begin(), modes.end(), [&](const DeveloperModeInfo& m) { return a == m.name; })) continue;
        return a;
    }
    return std::nullopt;
}

// Tests one switch; nothing when it is absent (or, for the two video modes,
// when it lacks its two values and is passed over).
std::optional<LaunchDecision> test(const DeveloperModeInfo& info, const Args& args, Appearance appearance) {
    auto at = position(args, info.name);
    if (!at) return std::nullopt;
    const size_t p = *at;
    ModeRun run;
    run.mode = info.mode;
    run.reviewAppearance = appearance;
    auto folder = [&](bool guarded) { run.folder = value(args, p, 1, guarded).value_or(info.defaultFolder); };
    switch (info.reads) {
        case ModeArguments::none: break;
        case ModeArguments::folder: folder(false); break;
        case ModeArguments::guardedFolder: folder(true); break;
        case ModeArguments::folderOrNothing: run.folder = value(args, p, 1); break;
        case ModeArguments::appIcon:
            folder(true);
            run.checkFile = documentAfter(args, "--check");
            run.syncFile = documentAfter(args, "--sync");
            run.pngSides = documentAfter(args, "--png");
            // Asked to sync but given nothing to sync: a plain export would
            // read as a sync that worked.
            if (position(args, "--sync") && !run.syncFile)
                return Refusal{2, "--sync takes the icon document to bring in step, such as Resources/AppIcon.icon"};
            break;
        case ModeArguments::timelineAndOutput: {
            auto timeline = value(args, p, 1), output = value(args, p, 2);
            if (!timeline || !output) return std::nullopt;
            run.folder = timeline;
            run.second = output;
            break;
        }
        case ModeArguments::webAssets:
            folder(false);
            run.second = value(args, p, 2).value_or(webAssetsDefaultEpoch);
            if (const auto days = value(args, p, 3)) {
                const auto count = wholeNumber(days);
                if (!count) return Refusal{2, "--web-assets takes a number of days from 0 to 36500, not " + *days};
                run.days = *count;
            }
            break;
        case ModeArguments::folderAndOnly:
            folder(true);
            run.second = value(args, p, 2, true);
            break;
        case ModeArguments::seconds:
            if (const auto given = value(args, p, 1)) {
                // A day at most: a watch that never ends is no answer either.
                const auto seconds = decimal(given);
                if (!seconds || *seconds < 0 || *seconds > longestWatch)
                    return Refusal{2, std::string(info.name) + " takes a number of seconds from 0 to " +
                                          std::to_string(static_cast<int>(longestWatch)) + ", not " + *given};
                run.seconds = *seconds;
            }
            break;
    }
    if (const auto stray = unknownSwitch(info, args, p))
        return Refusal{2, std::string(info.name) + " doesn't take " + *stray};
    return run;
}

std::string lowercased(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

LaunchDecision decideLaunch(const Args& args) {
    // Asking for help or the version never starts anything.
    if (position(args, switchName(StartOption::help))) return Answer{usageText()};
    if (position(args, switchName(StartOption::version))) return Answer{std::string("Tamboro ") + appVersion + "\n"};

    for (const DeveloperModeInfo& info : developerModes())
        if (info.beforeAppearance)
            if (auto run = test(info, args, Appearance::light)) return *run;

    Appearance appearance = Appearance::light;
    if (auto at = position(args, "--appearance")) {
        if (auto v = value(args, *at, 1)) {
            auto parsed = appearanceFrom(lowercased(*v));
            if (!parsed) return Refusal{2, "--appearance takes light, dark or system"};
            appearance = *parsed;
        }
    }
    for (const DeveloperModeInfo& info : developerModes())
        if (!info.beforeAppearance)
            if (auto run = test(info, args, appearance)) return *run;

    const auto startOptionNamed = [](const std::string& a) {
        const auto options = startOptions();
        return std::any_of(options.begin(), options.end(),
                           [&](const StartOptionInfo& info) { return info.starts && a == info.name; });
    };
    NormalStart start;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A single dash ("-h", "-open-settings") is no option of ours either.
        if (a.empty() || a[0] != '-') continue;
        if (!startOptionNamed(a)) return Refusal{64, "Unknown option " + a + ", so Tamboro isn't starting."};
        start.options.push_back(a);
    }
    return start;
}

}  // namespace plumi
