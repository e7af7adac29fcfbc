#include "Tamboro/Tools/LaunchDecision.hpp"

#include "Tamboro/Tools/Art/AppIconArt.hpp"
#include "Tamboro/Tools/StartOptions.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

namespace plumi {

const char* const webAssetsDefaultEpoch = "2026-10-01";

const DeveloperModeInfo& developerMode(DeveloperMode mode) {
    for (const DeveloperModeInfo& info : developerModes())
        if (info.mode == mode) return info;
    return developerModes().back();
}

const char* switchName(DeveloperMode mode) { return developerMode(mode).name; }

namespace {

using Args = std::vector<std::string>;

// A value the line does not give, or gives in a form the mode cannot read.
constexpr double defaultWatchSeconds = 120;
constexpr std::int64_t defaultScheduleDays = 120;

// The switch's first place on the line, the program itself left out.
std::optional<size_t> position(const Args& args, const std::string& flag) {
    if (args.empty()) return std::nullopt;
    const auto it = std::find(args.begin() + 1, args.end(), flag);
    if (it == args.end()) return std::nullopt;
    return static_cast<size_t>(it - args.begin());
}

// The word `offset` places after `at`, whatever it is, when the line has one.
std::optional<std::string> after(const Args& args, size_t at, size_t offset) {
    if (at + offset >= args.size()) return std::nullopt;
    return args[at + offset];
}

bool isFlag(const std::string& word) { return word.starts_with("--"); }

// A guarded value is never a flag: the default stands instead.
std::optional<std::string> guarded(std::optional<std::string> value) {
    if (value && isFlag(*value)) return std::nullopt;
    return value;
}

// The word after a flag's first place ("--check file"), if any.
std::optional<std::string> document(const Args& args, const std::string& flag) {
    const auto at = position(args, flag);
    return at ? after(args, *at, 1) : std::nullopt;
}

// A leading plus sign reads as a number reads it: "+7" is 7.
std::string_view withoutPlus(const std::string& text) {
    std::string_view digits = text;
    if (digits.starts_with('+') && !digits.substr(1).starts_with('-')) digits.remove_prefix(1);
    return digits;
}

std::optional<double> decimal(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const std::string_view digits = withoutPlus(*text);
    double v = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<std::int64_t> wholeNumber(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const std::string_view digits = withoutPlus(*text);
    std::int64_t v = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size()) return std::nullopt;
    return v;
}

std::string lowercased(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Whether the mode's first value is a folder it writes into.
bool writesIntoFolder(ModeArguments reads) {
    return reads != ModeArguments::none && reads != ModeArguments::timelineAndOutput && reads != ModeArguments::seconds;
}

// The mode of `info` when its switch is on the line, with the values the
// line gives it; nothing when the switch is absent or passed over.
std::optional<LaunchDecision> readMode(const DeveloperModeInfo& info, const Args& args, Appearance look) {
    const auto at = position(args, info.name);
    if (!at) return std::nullopt;
    const auto value = [&](size_t offset) { return after(args, *at, offset); };
    ModeRun run{.mode = info.mode, .reviewAppearance = look};
    switch (info.reads) {
        case ModeArguments::none: break;
        case ModeArguments::folder:
        case ModeArguments::folderOrNothing: run.folder = value(1); break;
        case ModeArguments::guardedFolder: run.folder = guarded(value(1)); break;
        case ModeArguments::appIcon:
            run.folder = guarded(value(1));
            run.checkFile = document(args, "--check");
            run.syncFile = document(args, "--sync");
            // Plain PNGs for the install: sides that cannot be drawn are
            // refused before anything is.
            if (position(args, "--png")) {
                const auto sides = document(args, "--png");
                if (!sides) return Refusal{2, "--png takes the sides to draw, such as 16,24,32"};
                if (!AppIconArt::plainSides(*sides)) return Refusal{2, AppIconArt::sidesRefusal(*sides)};
                run.pngSides = sides;
            }
            break;
        case ModeArguments::timelineAndOutput:
            if (!value(2)) return std::nullopt;
            run.folder = value(1);
            run.second = value(2);
            break;
        case ModeArguments::webAssets:
            run.folder = value(1);
            run.second = value(2).value_or(webAssetsDefaultEpoch);
            run.days = wholeNumber(value(3)).value_or(defaultScheduleDays);
            break;
        case ModeArguments::folderAndOnly:
            run.folder = guarded(value(1));
            run.second = guarded(value(2));
            break;
        case ModeArguments::seconds: run.seconds = decimal(value(1)).value_or(defaultWatchSeconds); break;
    }
    // An empty word names no folder: taken as one it would be the working
    // folder, and the mode would replace files there that nobody named.
    if (writesIntoFolder(info.reads) && run.folder && run.folder->empty())
        return Refusal{2, std::string(info.name) + " takes a folder to write into, not \"\""};
    if (!run.folder && info.defaultFolder) run.folder = info.defaultFolder;
    return run;
}

bool isStartOption(const std::string& word) {
    const auto options = startOptions();
    return std::any_of(options.begin(), options.end(), [&](const StartOptionInfo& info) { return word == info.name; });
}

}  // namespace

LaunchDecision decideLaunch(const Args& args) {
    const auto modes = developerModes();
    // The modes that draw in one look of their own come before the look.
    for (const DeveloperModeInfo& info : modes)
        if (info.beforeAppearance)
            if (auto decision = readMode(info, args, Appearance::light)) return std::move(*decision);

    // Read on a normal start too: a bad look stops it before the option check.
    Appearance look = Appearance::light;
    if (const auto at = position(args, "--appearance")) {
        if (const auto given = after(args, *at, 1)) {
            const auto parsed = appearanceFrom(lowercased(*given));
            if (!parsed) return Refusal{2, "--appearance takes light, dark or system"};
            look = *parsed;
        }
    }
    for (const DeveloperModeInfo& info : modes)
        if (!info.beforeAppearance)
            if (auto decision = readMode(info, args, look)) return std::move(*decision);

    // Only the start options may begin with "--"; the first other one is
    // named. Other words are ignored, so a start option's value passes.
    NormalStart start;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (!isFlag(word)) continue;
        if (!isStartOption(word)) return Refusal{64, "Unknown option " + word + ", so Tamboro isn't starting."};
        start.options.push_back(word);
    }
    return start;
}

}  // namespace plumi
