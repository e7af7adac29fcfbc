#include "Tamboro/Tools/LaunchDecision.hpp"

#include "Tamboro/Tools/Art/AppIconArt.hpp"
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

std::optional<size_t> position(const Args& args, const std::string& flag) {
    auto it = std::find(args.begin(), args.end(), flag);
    if (it == args.end()) return std::nullopt;
    return static_cast<size_t>(it - args.begin());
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

std::string lowercased(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool isModeSwitch(const std::string& word) {
    const auto modes = developerModes();
    return std::any_of(modes.begin(), modes.end(), [&](const DeveloperModeInfo& m) { return word == m.name; });
}

// How many words after its switch a mode reads, at most.
size_t mostValues(ModeArguments reads) {
    switch (reads) {
        case ModeArguments::none: return 0;
        case ModeArguments::folder:
        case ModeArguments::guardedFolder:
        case ModeArguments::folderOrNothing:
        case ModeArguments::appIcon:
        case ModeArguments::seconds: return 1;
        case ModeArguments::timelineAndOutput:
        case ModeArguments::folderAndOnly: return 2;
        case ModeArguments::webAssets: return 3;
    }
    return 0;
}

// Whether `word` is the mode's value at `index`. A path or a name never
// begins with a dash, so a misspelt switch is not taken for a folder to
// write into; a number may ("-5" is refused as a number, not as a switch).
bool isValue(ModeArguments reads, size_t index, const std::string& word) {
    const bool number = reads == ModeArguments::seconds || (reads == ModeArguments::webAssets && index == 2);
    if (number) return word.rfind("--", 0) != 0;
    return word.empty() || word[0] != '-';
}

// What the mode's value at `index` names, for a refusal of an empty word:
// an empty path would be the working folder, written into unasked.
const char* whatValueIs(ModeArguments reads, size_t index) {
    switch (reads) {
        case ModeArguments::none:
        case ModeArguments::seconds: return nullptr;  // numbers are checked as numbers
        case ModeArguments::folder:
        case ModeArguments::guardedFolder:
        case ModeArguments::folderOrNothing:
        case ModeArguments::appIcon: return "a folder to write into";
        case ModeArguments::timelineAndOutput: return index == 0 ? "a timeline file" : "the video file to write";
        case ModeArguments::folderAndOnly: return index == 0 ? "a folder to write into" : "the name of a clip";
        case ModeArguments::webAssets: return index == 0 ? "a folder to write into" : nullptr;  // the epoch is a text
    }
    return nullptr;
}

// A mode that needs all its values (a timeline and an output) and lacks
// one does not run: its switch is then an option a normal start refuses.
bool runs(const DeveloperModeInfo& info, const Args& args, size_t at) {
    if (info.reads != ModeArguments::timelineAndOutput) return true;
    size_t given = 0;
    while (given < 2 && at + 1 + given < args.size() && isValue(info.reads, given, args[at + 1 + given])) ++given;
    return given == 2;
}

// The value a switch of its own takes (`--appearance`, `--check` ...): the
// next word, unless that is a switch.
std::optional<std::string> valueAfter(const Args& args, size_t at) {
    if (at + 1 >= args.size() || !isValue(ModeArguments::folder, 0, args[at + 1])) return std::nullopt;
    return args[at + 1];
}

// The one mode whose switch stands at `at`, read strictly: every other word
// of the line must be one of its values or a switch it takes with its
// value, else nothing runs and the word is named.
LaunchDecision readMode(const DeveloperModeInfo& info, const Args& args, size_t at) {
    ModeRun run;
    run.mode = info.mode;
    const std::string name = info.name;
    std::vector<std::string> values;
    std::vector<std::string> seen;
    Appearance appearance = Appearance::light;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (i == at) {
            while (values.size() < mostValues(info.reads) && i + 1 < args.size() &&
                   isValue(info.reads, values.size(), args[i + 1]))
                values.push_back(args[++i]);
            continue;
        }
        const bool iconOption = info.reads == ModeArguments::appIcon &&
                                (word == "--check" || word == "--sync" || word == "--png");
        if (word != "--appearance" && !iconOption) return Refusal{2, (name + " doesn't take ").append(word)};
        if (std::find(seen.begin(), seen.end(), word) != seen.end()) return Refusal{2, word + " is given twice"};
        seen.push_back(word);
        const auto value = valueAfter(args, i);
        if (word == "--appearance") {
            const auto parsed = value ? appearanceFrom(lowercased(*value)) : std::nullopt;
            if (!parsed) return Refusal{2, "--appearance takes light, dark or system"};
            appearance = *parsed;
        } else if (!value) {
            // Asked to check or sync but given nothing: a plain export
            // would read as a check or sync that worked.
            if (word == "--sync")
                return Refusal{2, "--sync takes the icon document to bring in step, such as Resources/AppIcon.icon"};
            if (word == "--check") return Refusal{2, "--check takes the icon document to compare with"};
            return Refusal{2, "--png takes the sides to draw, such as 16,24,32"};
        } else if (value->empty() && word != "--png") {
            // An empty path would be the working folder.
            return Refusal{2, word + " takes an icon document, not \"\""};
        } else if (word == "--check") {
            run.checkFile = value;
        } else if (word == "--sync") {
            run.syncFile = value;
        } else if (!AppIconArt::plainSides(*value)) {
            // Refused before anything is drawn, like the other bad values.
            return Refusal{2, AppIconArt::sidesRefusal(*value)};
        } else {
            run.pngSides = value;
        }
        ++i;
    }
    for (size_t index = 0; index < values.size(); ++index) {
        if (!values[index].empty()) continue;
        if (const char* what = whatValueIs(info.reads, index))
            return Refusal{2, name + " takes " + what + ", not \"\""};
    }
    // The modes that draw in one look of their own take no review look.
    run.reviewAppearance = info.beforeAppearance ? Appearance::light : appearance;
    const auto valueAt = [&](size_t index) {
        return index < values.size() ? std::optional<std::string>(values[index]) : std::nullopt;
    };
    const auto orDefault = [&](size_t index) {
        return valueAt(index)       ? valueAt(index)
               : info.defaultFolder ? std::optional<std::string>(info.defaultFolder)
                                    : std::nullopt;
    };
    switch (info.reads) {
        case ModeArguments::none: break;
        case ModeArguments::folder:
        case ModeArguments::guardedFolder:
        case ModeArguments::appIcon: run.folder = orDefault(0); break;
        case ModeArguments::folderOrNothing: run.folder = valueAt(0); break;
        case ModeArguments::timelineAndOutput:
            // Both are there: a switch without them does not come here.
            run.folder = valueAt(0);
            run.second = valueAt(1);
            break;
        case ModeArguments::webAssets:
            run.folder = orDefault(0);
            run.second = valueAt(1).value_or(webAssetsDefaultEpoch);
            if (const auto days = valueAt(2)) {
                const auto count = wholeNumber(days);
                if (!count) return Refusal{2, "--web-assets takes a number of days from 0 to 36500, not " + *days};
                run.days = *count;
            }
            break;
        case ModeArguments::folderAndOnly:
            run.folder = orDefault(0);
            run.second = valueAt(1);
            break;
        case ModeArguments::seconds:
            if (const auto given = valueAt(0)) {
                // A day at most: a watch that never ends is no answer either.
                const auto seconds = decimal(given);
                if (!seconds || *seconds < 0 || *seconds > longestWatch)
                    return Refusal{2, name + " takes a number of seconds from 0 to " +
                                          std::to_string(static_cast<int>(longestWatch)) + ", not " + *given};
                run.seconds = *seconds;
            }
            break;
    }
    return run;
}

}  // namespace

LaunchDecision decideLaunch(const Args& args) {
    // Asking for help or the version never starts anything.
    if (position(args, switchName(StartOption::help))) return Answer{usageText()};
    if (position(args, switchName(StartOption::version))) return Answer{std::string("Tamboro ") + appVersion + "\n"};

    // One developer mode at most: of two, one would run and the other be
    // dropped without a word.
    std::optional<size_t> modeAt;
    for (size_t i = 1; i < args.size(); ++i) {
        if (!isModeSwitch(args[i])) continue;
        if (modeAt) return Refusal{2, args[*modeAt] + " and " + args[i] + " are two developer modes; give one"};
        modeAt = i;
    }
    if (modeAt) {
        const auto modes = developerModes();
        const auto info = std::find_if(modes.begin(), modes.end(),
                                       [&](const DeveloperModeInfo& m) { return args[*modeAt] == m.name; });
        // A mode without the values it needs is passed over: the start
        // goes on, and the option check below names its switch.
        if (runs(*info, args, *modeAt)) return readMode(*info, args, *modeAt);
    }

    if (auto at = position(args, "--appearance")) {
        if (*at + 1 < args.size() && !appearanceFrom(lowercased(args[*at + 1])))
            return Refusal{2, "--appearance takes light, dark or system"};
    }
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
