// The sidebar's status line in its column: whole, in at most two lines, and
// never with a short last word alone on the second line.

#include <gtest/gtest.h>

#include "Platform/View/Views.hpp"
#include "Support/ViewResources.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"
#include "Tamboro/UI/Settings/SettingsSidebar.hpp"
#include "Tamboro/UI/Settings/SettingsWindow.hpp"

namespace plumi {
namespace {

using namespace platform;

// The status line's column: the sidebar less its padding and the status
// block's.
constexpr double column = settingsui::SettingsWindow::sidebarWidth - 2 * 12 - 2 * 8;

ViewLayout laidOut(const View& view, double width) {
    return ViewLayout(VStack(VStackSpec{.alignment = HAlign::leading}, {view, Spacer()}), {width, 300}, Time{800000000},
                      testsupport::sharedViewResources(), {});
}

TEST(SidebarStatusLine, ShowsTheWholeLineAndNeverLeavesItsLastWordAlone) {
    const char* lines[] = {
        "Away \u00B7 paused with 18:36 to go",
        "Away \u00B7 paused with 8:05 to go",
        "On a break \u00B7 4:59 left",
        "Previewing a break \u00B7 nothing is counted",
        "Not waiting till your next break \u00B7 long break in 12:34",
        "Short break in 18:36",
    };
    for (const std::string line : lines) {
        SCOPED_TRACE(line);
        const ViewLayout layout = laidOut(settingsui::sidebarStatusLine(line), column);
        const auto texts = layout.texts();
        ASSERT_FALSE(texts.empty());
        // The text as the model says it, uncut.
        const InspectedText& shown = texts.front();
        EXPECT_EQ(shown.text, line);
        EXPECT_FALSE(shown.truncated);
        EXPECT_LE(shown.lines, 2);
        EXPECT_LE(shown.frame.width, column + 0.5);
        if (shown.lines < 2) continue;
        // A first line as wide as all but the last word means that word
        // stands alone below it.
        const std::string allButLast = line.substr(0, line.rfind(' '));
        const double allButLastWidth =
            laidOut(typeStyle(Text(allButLast), TypeToken::caption).fixedSize(), 2000).texts().front().frame.width;
        EXPECT_LT(shown.frame.width, allButLastWidth) << "the last word stands alone";
    }
}

TEST(SidebarStatusLine, AScreenReaderReadsTheLineOnce) {
    const ViewLayout layout = laidOut(settingsui::sidebarStatusLine("Away \u00B7 paused with 18:36 to go"), column);
    int read = 0;
    for (const auto& e : layout.accessibleElements()) read += e.info.label == "Away \u00B7 paused with 18:36 to go";
    EXPECT_EQ(read, 1);
}

}  // namespace
}  // namespace plumi
