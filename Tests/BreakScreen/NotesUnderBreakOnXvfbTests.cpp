// A note that comes while the break screen is up stays under it: it shows
// only once the break's exit begins, on a private Xvfb server. Compositors
// stack a note's popup window above every full-screen window, so the note
// must wait rather than rely on stacking.

#include <gtest/gtest.h>

#include "../Shell/ShellTesting.hpp"
#include "LiveBreak.hpp"
#include "Platform/Host/HostWindow.hpp"
#include "Support/GtkWindows.hpp"
#include "Platform/Shell/SystemClock.hpp"
#include "Tamboro/UI/Notes/GtkNoteDesk.hpp"
#include "Tamboro/UI/Notes/ToastPresenter.hpp"

#include <gtk/gtk.h>

using namespace plumi;

TEST(NotesUnderBreakOnXvfb, AToastDuringABreakWaitsUntilTheBreakLeaves) {
    SHELL_NEEDS_DISPLAY();
    ASSERT_TRUE(platform::startWindowing());
    breaktest::LiveBreak live([](PlumiSettings& s) {
        s.showBreakOnAllScreens = true;
        s.hideRemindersFromScreenRecordings = false;
    });
    ASSERT_TRUE(shelltest::spinUntil([] { return testsupport::mappedWindowWithRole("break-screen") != nullptr; }, 10));

    GtkNoteDesk desk(
        {}, [](const std::string&) {}, platform::systemClock());
    ToastPresenter toasts(live.model(), desk);
    Toast toast;
    toast.title = "Someone new is here";
    toast.duration = 30;
    toasts.show(toast);
    // The window check, 1.5 s after the break showed, comes well after the
    // toast would have mapped.
    ASSERT_TRUE(shelltest::spinUntil([&] { return live.log().find("break on") != std::string::npos; }, 10));
    EXPECT_EQ(testsupport::mappedWindowWithRole("toast"), nullptr) << "the toast showed above the break";

    live.skip();
    EXPECT_TRUE(shelltest::spinUntil([] { return testsupport::mappedWindowWithRole("toast") != nullptr; }, 10))
        << "the toast never showed after the break";
}
