#pragma once

// Is a process a game, what is it called, and does one of its windows fill a
// display. Pure rules; the platform supplies paths, categories and rectangles.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace plumi::GameDetection {

enum class Source { steam, epic, gog, crossOver, whisky };
inline constexpr std::array<Source, 5> allSources{Source::steam, Source::epic, Source::gog, Source::crossOver,
                                                  Source::whisky};
const char* rawValue(Source source);
std::optional<Source> sourceFrom(const std::string& raw);

// A rectangle in global display coordinates, origin at the top left, y down.
struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Display {
    Rect frame;
    double topInset = 0;  // the band at the top a window need not cover
    friend bool operator==(const Display&, const Display&) = default;
};

inline constexpr const char* unnamed = "a game";
inline constexpr double tolerance = 2.0;

bool isGameCategory(const std::optional<std::string>& category);
bool isLauncher(const std::optional<std::string>& bundleID);
std::optional<Source> source(const std::string& path);
bool isGame(const std::optional<std::string>& bundleID, const std::vector<std::string>& categories,
            const std::vector<std::string>& paths);
std::string displayName(const std::optional<std::string>& name);
bool fillsDisplay(const Rect& window, const std::vector<Display>& displays);
bool fillsADisplay(const std::vector<Rect>& windows, const std::vector<Display>& displays);

// Desktop entries declare main categories ("Game", "Utility" ...); they map onto
// the category strings above, "Game" being the game category.
std::vector<std::string> categoriesFromDesktopEntry(const std::vector<std::string>& desktopCategories);

}  // namespace plumi::GameDetection

namespace plumi::VideoDetection {

// A display-keep-awake reason that means media playback.
bool isPlayback(const std::optional<std::string>& assertionName);

}  // namespace plumi::VideoDetection
