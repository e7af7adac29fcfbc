/*
 * Judges from identifiers, categories, paths and rectangles whether a process is a game, what to
 * call it, and whether a window fills a display. isGame weighs the evidence in a fixed order:
 * launchers and excluded paths veto, wine wrappers settle it, then declared categories outrank
 * store paths. categoriesFromDesktopEntry turns desktop entry categories into the strings
 * isGameCategory understands, so both kinds of platform share one rule. The display tests are
 * separate from that verdict. A small rule for keep-awake reasons that suggest media playback
 * closes the code.
 */
#include "PlumiCore/Sensing/GameDetection.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "PlumiCore/Sensing/TextRules.hpp"

namespace plumi::GameDetection {

namespace {

using sensing::contains;
using sensing::lowercased;

constexpr std::string_view categoryPrefix = "public.app-category.";
constexpr std::array<std::string_view, 4> launchers{"com.apple.games", "com.valvesoftware.steam",
                                                    "com.epicgames.epicgameslauncher", "com.gog.galaxy"};
constexpr std::array<std::string_view, 6> wineNames{"wine",       "wine64",    "wine-preloader", "wine64-preloader",
                                                    "wineloader", "wineserver"};
// Tools installed with a store, not games.
constexpr std::array<std::string_view, 3> excluding{"/epic games/launcher/", "/epic games/ue_",
                                                    "/epic games/twinmotion"};
struct Fragment {
    std::string_view text;
    Source source;
};
// The Whisky wrapper keeps its bottles' libraries in its own support folder,
// named for its bundle identifier com.isaacmarovitz.Whisky.
constexpr std::array<Fragment, 6> sourceFragments{{
    {"/steamapps/common/", Source::steam},
    {"/epic games/", Source::epic},
    {"/gog galaxy/games/", Source::gog},
    {"/gog games/", Source::gog},
    {"/crossover.app/contents/sharedsupport/", Source::crossOver},
    {"/com.isaacmarovitz.whisky/libraries/", Source::whisky},
}};

// Expects a path that is already lowercased, since the fragments are lower case and the search is
// exact.
bool isExcluded(const std::string& lowerPath) {
    return std::any_of(excluding.begin(), excluding.end(), [&](std::string_view f) { return contains(lowerPath, f); });
}

}  // namespace

const char* rawValue(Source source) {
    switch (source) {
        case Source::steam: return "steam";
        case Source::epic: return "epic";
        case Source::gog: return "gog";
        case Source::crossOver: return "crossOver";
        case Source::whisky: return "whisky";
    }
    return "steam";
}

std::optional<Source> sourceFrom(const std::string& raw) {
    // Reverses rawValue by trying each listed source, so the two directions cannot drift apart. A
    // new enum value must also join allSources to be found here.
    for (Source s : allSources) {
        if (raw == rawValue(s)) return s;
    }
    return std::nullopt;
}

bool isGameCategory(const std::optional<std::string>& category) {
    if (!category) return false;
    const std::string value = lowercased(sensing::trimmedWhitespace(*category));
    if (!sensing::startsWith(value, categoryPrefix)) return false;
    const std::string_view rest = std::string_view(value).substr(categoryPrefix.size());
    // "-games" has 6 characters, so the size test asks for a genre in front: "puzzle-games"
    // passes, a bare "-games" does not.
    return rest == "games" || (sensing::endsWith(rest, "-games") && rest.size() > 6);
}

bool isLauncher(const std::optional<std::string>& bundleID) {
    if (!bundleID) return false;
    const std::string id = lowercased(*bundleID);
    return std::find(launchers.begin(), launchers.end(), id) != launchers.end();
}

std::optional<Source> source(const std::string& path) {
    const std::string lower = lowercased(path);
    // Exclusions go first because their paths also contain a store fragment: "/epic
    // games/launcher/" would otherwise match "/epic games/".
    if (isExcluded(lower)) return std::nullopt;
    for (const auto& fragment : sourceFragments) {
        if (contains(lower, fragment.text)) return fragment.source;
    }
    return std::nullopt;
}

bool isGame(const std::optional<std::string>& bundleID, const std::vector<std::string>& categories,
            const std::vector<std::string>& paths) {
    if (isLauncher(bundleID)) return false;
    // A separate pass over all paths, so that an excluded path vetoes even when an earlier path
    // would have returned true in the loop below.
    for (const auto& path : paths) {
        if (isExcluded(lowercased(path))) return false;
    }
    bool anySource = false;
    for (const auto& path : paths) {
        if (auto s = source(path)) {
            anySource = true;
            // Everything that runs inside a wine wrapper is taken for a game.
            if (*s == Source::crossOver || *s == Source::whisky) return true;
        }
    }
    std::vector<std::string> kept;
    // Blank categories count as not declared; otherwise an empty string would keep a store path
    // from being enough.
    for (const auto& c : categories) {
        if (!sensing::trimmedWhitespace(c).empty()) kept.push_back(c);
    }
    // A store install path is enough only for an app that declares no category.
    if (kept.empty()) return anySource;
    // Once a category is declared the store path no longer counts: an app under
    // "/steamapps/common/" that declares only "public.app-category.utilities" is not a game.
    return std::any_of(kept.begin(), kept.end(), [](const std::string& c) { return isGameCategory(c); });
}

std::string displayName(const std::optional<std::string>& name) {
    std::string result = sensing::trimmedWhitespace(name.value_or(""));
    // The suffix is matched in any case but cut from the original spelling: "Foo.EXE" becomes
    // "Foo". A bare ".exe" ends up empty and falls to the unnamed text below.
    if (sensing::endsWith(lowercased(result), ".exe") && result.size() >= 4) result.resize(result.size() - 4);
    const std::string lower = lowercased(result);
    // A wine process name says nothing about the program it runs, so it is replaced like an empty
    // name.
    if (result.empty() || std::find(wineNames.begin(), wineNames.end(), lower) != wineNames.end()) return unnamed;
    return result;
}

bool fillsDisplay(const Rect& window, const std::vector<Display>& displays) {
    // The window is grown by the tolerance on each side, so an edge up to 2 units short of the
    // display still counts as covering it.
    const double left = window.x - tolerance;
    const double top = window.y - tolerance;
    const double right = window.x + window.width + tolerance;
    const double bottom = window.y + window.height + tolerance;
    for (const auto& display : displays) {
        const Rect& f = display.frame;
        // std::clamp hands NaN straight through, which would make the covered height NaN and skip
        // the display. Treating it as 0 demands full coverage instead.
        const double inset = std::isnan(display.topInset) ? 0.0 : display.topInset;
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires, even if a frame has a negative height.
        const double band = std::clamp(inset, 0.0, std::max(0.0, f.height));
        // A 1440 x 900 display with an inset of 30 leaves y 30 and height 870 to cover, so a
        // window below the band and one over the full display both pass.
        const Rect covered{f.x, f.y + band, f.width, f.height - band};
        // Without this, a display of no size, or one taken up wholly by its inset, could be
        // "filled" by a window that merely touches it.
        if (!(covered.width > 0 && covered.height > 0)) continue;
        if (covered.x >= left && covered.y >= top && covered.x + covered.width <= right &&
            covered.y + covered.height <= bottom)
            return true;
    }
    return false;
}

bool fillsADisplay(const std::vector<Rect>& windows, const std::vector<Display>& displays) {
    // One window has to cover a display by itself; two windows with half each do not add up.
    return std::any_of(windows.begin(), windows.end(), [&](const Rect& w) { return fillsDisplay(w, displays); });
}

std::vector<std::string> categoriesFromDesktopEntry(const std::vector<std::string>& desktopCategories) {
    std::vector<std::string> result;
    for (const auto& raw : desktopCategories) {
        const std::string category = sensing::trimmedWhitespace(raw);
        if (category.empty()) continue;
        // "Game" becomes "public.app-category.games", which isGameCategory accepts; "Utility"
        // becomes "public.app-category.utility". Categories that are not games are kept on
        // purpose, since isGame lets a declared category outrank a store path.
        result.push_back(std::string(categoryPrefix) + (category == "Game" ? "games" : lowercased(category)));
    }
    return result;
}

}  // namespace plumi::GameDetection

namespace plumi::VideoDetection {

bool isPlayback(const std::optional<std::string>& assertionName) {
    if (!assertionName) return false;
    const std::string lower = sensing::lowercased(*assertionName);
    // Plain substring tests on the lowercased reason, so "Video Wake Lock" matches and so does any
    // longer word that contains one of these.
    for (std::string_view word : {"video", "media", "tv", "player", "playback"}) {
        if (sensing::contains(lower, word)) return true;
    }
    return false;
}

}  // namespace plumi::VideoDetection
