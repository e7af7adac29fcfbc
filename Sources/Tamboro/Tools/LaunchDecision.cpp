#include "Tamboro/Tools/LaunchDecision.hpp"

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
    return "Usage: Tamboro [option...]\n"
           "\n"
           "Start options (also sent to a copy that is already running):\n"
           "  --open-settings            open the settings window\n"
           "  --open-collage             open the settings at this week's crew\n"
           "  --demo-break               show a 12-second preview break\n"
           "  --enable-launch-at-login   open Tamboro when you log in\n"
           "  --e2e-review [folder]      run the end-to-end review in the live app\n"
           "                             (not sent: the review needs a copy of its own)\n"
           "  --help                     show this help\n"
           "  --version                  show the version\n"
           "\n"
           "Developer modes (each runs on its own, then exits):\n"
           "  --sprite-sheet [folder]              sprite sheets of every flavor\n"
           "  --icon-options [folder]              app icon candidates\n"
           "  --app-icon [folder] [--check file] [--sync file]   the app icon set\n"
           "  --app-icon folder --png 16,24,...    the icon and tray icon as plain PNGs\n"
           "  --render-previews [folder]           stills of every surface\n"
           "  --ux-review [folder]                 the design review stills\n"
           "  --make-video timeline output         a promo video from a timeline\n"
           "  --landing-shots [folder]             landing page images\n"
           "  --web-assets [folder] [epoch] [days] the website's files\n"
           "  --share-clips [folder]               share export review clips\n"
           "  --nudge-clips [folder]               nudge videos\n"
           "  --motion-clips [folder] [only]       motion review clips\n"
           "  --nudge-cards [folder]               nudge card stills\n"
           "  --export-sounds [folder]             the sound cues as WAV files\n"
           "  --make-social timeline output        a social video from a timeline\n"
           "  --watch-mic [seconds]                print microphone use\n"
           "  --watch-capture [seconds]            print screen capture\n"
           "  --live-motion-probe [folder]         self-test of live motion\n"
           "  --looks-sheets [folder]              look sheets\n"
           "  --diagnose                           one report of what auto-pause sees\n"
           "  --appearance light|dark|system       the look of the review modes\n"
           "\n"
           "PLUMI_DATA_DIR=folder runs Tamboro on another data folder.\n";
}

const char* switchName(DeveloperMode mode) {
    static constexpr std::array<const char*, 19> names{
        "--sprite-sheet", "--icon-options", "--app-icon",      "--render-previews", "--ux-review",
        "--make-video",   "--landing-shots", "--web-assets",   "--share-clips",     "--nudge-clips",
        "--motion-clips", "--nudge-cards",  "--export-sounds", "--make-social",     "--watch-mic",
        "--watch-capture", "--live-motion-probe", "--looks-sheets", "--diagnose"};
    return names[static_cast<size_t>(mode)];
}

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

constexpr ModeSetup accessory{true, true, ModeSetup::Look::untouched};
constexpr ModeSetup accessoryLight{true, true, ModeSetup::Look::light};
constexpr ModeSetup accessoryReview{true, true, ModeSetup::Look::review};
constexpr ModeSetup lightOnly{true, false, ModeSetup::Look::light};

// Tests one switch; nothing when it is absent (or, for the two video modes,
// when it lacks its two values and is passed over).
std::optional<LaunchDecision> test(DeveloperMode mode, const Args& args, Appearance appearance) {
    auto at = position(args, switchName(mode));
    if (!at) return std::nullopt;
    const size_t p = *at;
    ModeRun run;
    run.mode = mode;
    run.reviewAppearance = appearance;
    auto folder = [&](const char* fallback, bool guarded = false) {
        run.folder = value(args, p, 1, guarded).value_or(fallback);
    };
    switch (mode) {
        case DeveloperMode::spriteSheet: folder("build/sprites"); break;
        case DeveloperMode::iconOptions: folder("build/icon-options"); break;
        case DeveloperMode::appIcon:
            folder("build/app-icon", true);
            run.checkFile = documentAfter(args, "--check");
            run.syncFile = documentAfter(args, "--sync");
            run.pngSides = documentAfter(args, "--png");
            // Asked to sync but given nothing to sync: a plain export would
            // read as a sync that worked.
            if (position(args, "--sync") && !run.syncFile)
                return Refusal{2, "--sync takes the icon document to bring in step, such as Resources/AppIcon.icon"};
            break;
        case DeveloperMode::renderPreviews:
            run.setup = lightOnly;
            folder("build/previews");
            break;
        case DeveloperMode::uxReview:
            run.setup = accessoryReview;
            folder("build/ux", true);
            break;
        case DeveloperMode::makeVideo:
        case DeveloperMode::makeSocial: {
            auto timeline = value(args, p, 1), output = value(args, p, 2);
            if (!timeline || !output) return std::nullopt;
            run.setup = accessoryLight;
            run.folder = timeline;
            run.second = output;
            break;
        }
        case DeveloperMode::landingShots:
            run.setup = accessoryLight;
            folder("build/landing-kit/images");
            break;
        case DeveloperMode::webAssets:
            run.setup = accessoryLight;
            folder("build/web-assets");
            run.second = value(args, p, 2).value_or(webAssetsDefaultEpoch);
            if (const auto days = value(args, p, 3)) {
                const auto count = wholeNumber(days);
                if (!count) return Refusal{2, "--web-assets takes a number of days from 0 to 36500, not " + *days};
                run.days = *count;
            }
            break;
        case DeveloperMode::shareClips:
            run.setup = accessoryLight;
            folder("build/share");
            break;
        case DeveloperMode::nudgeClips:
            run.setup = accessoryReview;
            folder("build/nudges");
            break;
        case DeveloperMode::motionClips:
            run.setup = accessoryReview;
            folder("build/motion", true);
            run.second = value(args, p, 2, true);
            break;
        case DeveloperMode::nudgeCards:
            run.setup = accessoryReview;
            folder("build/nudge-cards");
            break;
        case DeveloperMode::exportSounds: folder("build/sounds"); break;
        case DeveloperMode::watchMic:
        case DeveloperMode::watchCapture: run.seconds = decimal(value(args, p, 1)).value_or(120); break;
        case DeveloperMode::liveMotionProbe:
            run.setup = accessory;
            run.folder = value(args, p, 1);
            break;
        case DeveloperMode::looksSheets:
            run.setup = accessory;
            folder("build/looks");
            break;
        case DeveloperMode::diagnose: break;
    }
    return run;
}

std::string lowercased(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

LaunchDecision decideLaunch(const Args& args) {
    // Asking for help or the version never starts anything.
    if (position(args, "--help")) return Answer{usageText()};
    if (position(args, "--version")) return Answer{std::string("Tamboro ") + appVersion + "\n"};

    constexpr int firstGroup = 4;  // the modes tested before --appearance is read
    for (int i = 0; i < firstGroup; ++i)
        if (auto run = test(static_cast<DeveloperMode>(i), args, Appearance::light)) return *run;

    Appearance appearance = Appearance::light;
    if (auto at = position(args, "--appearance")) {
        if (auto v = value(args, *at, 1)) {
            auto parsed = appearanceFrom(lowercased(*v));
            if (!parsed) return Refusal{2, "--appearance takes light, dark or system"};
            appearance = *parsed;
        }
    }
    for (int i = firstGroup; i <= static_cast<int>(DeveloperMode::diagnose); ++i)
        if (auto run = test(static_cast<DeveloperMode>(i), args, appearance)) return *run;

    static const std::array<std::string, 5> appOptions{"--demo-break", "--open-settings", "--open-collage",
                                                       "--enable-launch-at-login", "--e2e-review"};
    NormalStart start;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A single dash ("-h", "-open-settings") is no option of ours either.
        if (a.empty() || a[0] != '-') continue;
        if (std::find(appOptions.begin(), appOptions.end(), a) == appOptions.end())
            return Refusal{64, "Unknown option " + a + ", so Tamboro isn't starting."};
        start.options.push_back(a);
    }
    return start;
}

}  // namespace plumi
