/*
 * Pins down how games and video playback are recognised from plain values: category strings,
 * paths, application ids, window rectangles and free text. Most checks are tables whose rows sit
 * close to a boundary, so a loosened rule turns one row red. The category and path checks come
 * first, then the combined game decision that weighs them against each other, then the name shown
 * to the user and the test for a window filling a display.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PlumiCore/Sensing/GameDetection.hpp"

using namespace plumi;
using namespace plumi::GameDetection;

TEST(GameDetection, Categories) {
    // Outer spaces and letter case do not matter, but the full prefix does. A "-games" ending
    // needs a word before it, so "action-games" passes and a bare "-games" fails.
    struct Case {
        std::optional<std::string> category;
        bool game;
    } cases[] = {
        {"public.app-category.games", true},
        {"  PUBLIC.APP-CATEGORY.Games\n", true},
        {"public.app-category.action-games", true},
        {"public.app-category.-games", false},
        {"public.app-category.utilities", false},
        {"app-category.games", false},
        {std::nullopt, false},
    };
    for (const auto& c : cases) EXPECT_EQ(isGameCategory(c.category), c.game) << c.category.value_or("nil");
    // "Game" becomes the plural "games", other entries are put in lower case behind the prefix,
    // and the blank entry is dropped rather than turned into a bare prefix.
    EXPECT_EQ(categoriesFromDesktopEntry({"Game", "ActionGame", " ", "Utility"}),
              (std::vector<std::string>{"public.app-category.games", "public.app-category.actiongame",
                                        "public.app-category.utility"}));
}

TEST(GameDetection, SourcesAndLaunchers) {
    EXPECT_EQ(source("/home/u/.local/share/Steam/steamapps/common/Hades/Hades"), Source::steam);
    EXPECT_EQ(source("/Users/u/Epic Games/Fortnite/x"), Source::epic);
    EXPECT_EQ(source("/Users/u/EPIC GAMES/Launcher/x"), std::nullopt);
    // Lying under the store's folder is not enough: the Fortnite path above counts, this engine
    // folder does not.
    EXPECT_EQ(source("/x/Epic Games/UE_5.3/Engine"), std::nullopt);
    EXPECT_EQ(source("/x/GOG Galaxy/Games/Witcher"), Source::gog);
    EXPECT_EQ(source("/x/GOG Games/Witcher"), Source::gog);
    EXPECT_EQ(source("/Applications/CrossOver.app/Contents/SharedSupport/CrossOver/bin/wine64-preloader"),
              Source::crossOver);
    EXPECT_EQ(source("/Users/u/Library/Application Support/com.isaacmarovitz.Whisky/Libraries/Wine/bin/wine64"),
              Source::whisky);
    EXPECT_EQ(source("/usr/bin/firefox"), std::nullopt);
    for (const char* id :
         {"com.apple.games", "com.valvesoftware.steam", "com.epicgames.EpicGamesLauncher", "com.gog.galaxy"})
        EXPECT_TRUE(isLauncher(std::string(id))) << id;
    EXPECT_FALSE(isLauncher(std::nullopt));
    // Unlike categories, source names are matched with exact case.
    EXPECT_EQ(sourceFrom("crossOver"), Source::crossOver);
    EXPECT_EQ(sourceFrom("CrossOver"), std::nullopt);
}

TEST(GameDetection, GameTest) {
    const std::string steam = "/home/u/.steam/steamapps/common/Hades/Hades.app";
    // The rows fix which evidence wins. A launcher id beats both a game category and a game path.
    // A utilities category overrules a Steam path, yet not a Wine wrapper path. A blank category
    // counts as none, so the Steam path still decides.
    struct Case {
        const char* why;
        std::optional<std::string> id;
        std::vector<std::string> categories;
        std::vector<std::string> paths;
        bool game;
    } cases[] = {
        {"steam path, no category", std::nullopt, {}, {steam}, true},
        {"steam path, blank category", std::nullopt, {"  "}, {steam}, true},
        {"steam path, utilities category", std::nullopt, {"public.app-category.utilities"}, {steam}, false},
        {"game category anywhere", "com.x", {"public.app-category.games"}, {"/usr/bin/x"}, true},
        {"launcher is never a game", "com.valvesoftware.steam", {"public.app-category.games"}, {steam}, false},
        {"epic launcher folder excluded",
         std::nullopt,
         {"public.app-category.games"},
         {"/x/Epic Games/Launcher/y"},
         false},
        {"wine wrapper wins over a category",
         std::nullopt,
         {"public.app-category.utilities"},
         {"/Applications/CrossOver.app/Contents/SharedSupport/CrossOver/bin/wine64-preloader"},
         true},
        {"nothing at all", std::nullopt, {}, {"/usr/bin/vim"}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(isGame(c.id, c.categories, c.paths), c.game) << c.why;
}

TEST(GameDetection, DisplayNames) {
    // Outer spaces and an ".exe" ending in either case are removed. If nothing is left, or the
    // name is a Wine helper's, the generic "a game" is used; "exe" has no dot and stays.
    struct Case {
        std::optional<std::string> in;
        const char* out;
    } cases[] = {
        {" Hades ", "Hades"},     {"Game.EXE", "Game"}, {"wine64-preloader", "a game"},
        {"WINESERVER", "a game"}, {".exe", "a game"},   {std::nullopt, "a game"},
        {"", "a game"},           {"exe", "exe"},
    };
    for (const auto& c : cases) EXPECT_EQ(displayName(c.in), c.out) << c.in.value_or("nil");
}

TEST(GameDetection, FillsADisplay) {
    const Display main{{0, 0, 1440, 900}, 0};
    // Sits to the right of the main display, with a 32 point band at its top that a window may
    // leave uncovered: 32 + 950 reaches the bottom at 982.
    const Display notched{{1440, 0, 1512, 982}, 32};
    struct Case {
        const char* why;
        Rect window;
        bool fills;
    } cases[] = {
        {"exact", {0, 0, 1440, 900}, true},
        {"1 point smaller each side", {1, 1, 1438, 898}, true},
        {"3 points smaller on the left", {3, 0, 1437, 900}, false},
        {"below the notch band", {1440, 32, 1512, 950}, true},
        {"starts 35 below the top of the notched display", {1440, 35, 1512, 947}, false},
        {"half a screen", {0, 0, 720, 900}, false},
        {"bigger than the display", {-100, -100, 2000, 2000}, true},
    };
    // A gap of 1 point at an edge is accepted and one of 3 is not; {1440, 35, 1512, 947} fails
    // because its top is 3 below the band.
    for (const auto& c : cases) EXPECT_EQ(fillsDisplay(c.window, {main, notched}), c.fills) << c.why;
    EXPECT_FALSE(fillsDisplay({0, 0, 1440, 900}, {}));
    // An inset taller than the display leaves nothing to cover: never filled.
    EXPECT_FALSE(fillsDisplay({0, 0, 100, 100}, {{{0, 0, 100, 100}, 500}}));
    // An inset that is not a number is treated as no inset, so it cannot make the comparison fail.
    EXPECT_TRUE(fillsDisplay({0, 0, 100, 100}, {{{0, 0, 100, 100}, std::numeric_limits<double>::quiet_NaN()}}));
    // One matching window is enough, even behind a small one in the list.
    EXPECT_TRUE(fillsADisplay({{0, 0, 10, 10}, {0, 0, 1440, 900}}, {main}));
    EXPECT_FALSE(fillsADisplay({}, {main}));
}

TEST(VideoDetection, PlaybackWords) {
    EXPECT_TRUE(VideoDetection::isPlayback("Playing VIDEO"));
    EXPECT_TRUE(VideoDetection::isPlayback("WebRTC has active PeerConnections media"));
    EXPECT_TRUE(VideoDetection::isPlayback("Apple TV"));
    EXPECT_FALSE(VideoDetection::isPlayback("Download in progress"));
    EXPECT_FALSE(VideoDetection::isPlayback(std::nullopt));
}
