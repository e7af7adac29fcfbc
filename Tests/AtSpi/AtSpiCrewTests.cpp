#include <algorithm>
#include <ctime>

#include "AtSpi/AtSpiFinding.hpp"
#include "AtSpi/AtSpiListener.hpp"
#include "Support/PinnedClock.hpp"

// The crew page and its share sheet as a screen reader reads them: a day
// of the shelf says its date first, then its Plumi; the sheet's preview is
// one element named for what it shows, and a video being made reads as a
// named progress bar with its value. The sheet is reached as a user reaches
// it, by clicks of the real pointer.

using namespace atspitest;

namespace {

std::string todayAs(const char* format) {
    const std::time_t now = testsupport::pinnedNowSeconds();  // the app's clock too
    char text[64];
    std::strftime(text, sizeof text, format, std::localtime(&now));
    return text;
}

// Today's Plumi: a yuzu one, playful, three of its six steps shown.
std::string todaysPlumi() {
    const std::string day = todayAs("%F");
    return R"({")" + day + R"(":{"day":")" + day + R"(","base":"yuzu","rests":3,"traits":{"personality":"playful"}}})";
}

}  // namespace

TEST(AtSpiCrew, AShelfDayReadsItsDateThenItsPlumi) {
    ATSPI_IN_SESSION(200);
    App app({"--open-collage"}, true, todaysPlumi());
    Node root;
    ASSERT_NO_FATAL_FAILURE(showSettings(app, root));
    const std::string expected = todayAs("%A, %b %-d") + ": Yuzu Plumi, playful, 3 of 6 revealed";
    std::vector<std::string> plumis;
    const bool found = waitFor(
        [&] {
            plumis.clear();
            for (const Node& n : everything(root))
                if (n.has(ATSPI_STATE_SHOWING) && n.name().find("Plumi, ") != std::string::npos)
                    plumis.push_back(n.name());
            return std::find(plumis.begin(), plumis.end(), expected) != plumis.end();
        },
        20);
    std::string seen;
    for (const auto& name : plumis) seen += "\n  " + name;
    EXPECT_TRUE(found) << "no day reads \"" << expected << "\"; the Plumis read:" << seen;
}

TEST(AtSpiCrew, TheShareSheetNamesItsPreviewAndReadsTheVideosProgress) {
    ATSPI_IN_SESSION(300);
    TESTS_NEED(testsupport::findProgram("ffmpeg"), "ffmpeg (Debian package ffmpeg)");
    App app({"--open-collage"}, true, todaysPlumi());
    Node root;
    ASSERT_NO_FATAL_FAILURE(showSettings(app, root));

    // The crew page's Share… opens the sheet on a tall picture.
    ASSERT_NO_FATAL_FAILURE(pressShare(root));
    std::optional<Node> preview;
    ASSERT_TRUE(waitFor(
        [&] {
            preview = named(everything(root), "Preview of the picture");
            return preview.has_value();
        },
        30))
        << "the sheet shows no \"Preview of the picture\"";
    // One element: nothing of the card inside it is read on its own.
    EXPECT_EQ(preview->children().size(), 0u);
    EXPECT_FALSE(named(everything(root), "Plumis met")) << "the card's words are read past the preview";

    // The Video segment, clicked, names the preview for the video.
    const auto video = named(everything(root), ATSPI_ROLE_RADIO_BUTTON, "Video");
    ASSERT_TRUE(video);
    clickOn(*video);
    ASSERT_TRUE(waitFor([&] { return named(everything(root), "Preview of the video").has_value(); }, 20))
        << "the preview is not named for the video";
    EXPECT_FALSE(named(everything(root), "Preview of the picture"));

    // Copy makes the video: the progress bar reads its name and how far it
    // is. It shows only while the video is made, which on a loaded machine
    // can take less time than a walk of the whole tree: the bar is taken
    // from what the app tells as it shows and moves, as a screen reader
    // hears it, and from walks between.
    const auto copy = named(everything(root), ATSPI_ROLE_PUSH_BUTTON, "Copy");
    ASSERT_TRUE(copy);
    Listener told({"object:property-change:accessible-value", "object:state-changed:showing"});
    clickOn(*copy);
    std::optional<Node> bar;
    std::size_t read = 0;
    const auto isTheBar = [](const Node& n) {
        return n.role() == ATSPI_ROLE_PROGRESS_BAR && n.name() == "Making the video";
    };
    waitFor(
        [&] {
            for (; read < told.heard.size() && !bar; ++read)
                if (told.heard[read].source && isTheBar(told.heard[read].source)) bar = told.heard[read].source;
            if (!bar) bar = named(everything(root), ATSPI_ROLE_PROGRESS_BAR, "Making the video");
            return bar.has_value();
        },
        60);
    ASSERT_TRUE(bar) << "no progress bar named \"Making the video\" while the video is made";
    const auto value = valueOf(*bar);
    ASSERT_TRUE(value) << "the progress bar reads no value";
    EXPECT_EQ(value->minimum, 0);
    EXPECT_EQ(value->maximum, 100);
    EXPECT_GE(value->current, 0);
    EXPECT_LE(value->current, 100);
    // Its words: whole per cent, as "42 percent".
    const std::string text = bar->attribute("valuetext");
    const std::size_t digits = text.find_first_not_of("0123456789");
    EXPECT_TRUE(digits > 0 && digits != std::string::npos && text.substr(digits) == " percent")
        << "the progress reads \"" << text << "\"";
}
