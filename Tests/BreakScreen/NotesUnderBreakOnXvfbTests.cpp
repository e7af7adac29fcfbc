// A note that comes while the break screen is up stays under it: it shows
// only once the break's exit begins, on a private Xvfb server. Compositors
// stack a note's popup window above every full-screen window, so the note
// must wait rather than rely on stacking.

#include <gtest/gtest.h>

#include "../Shell/ShellTesting.hpp"
#include "LiveBreak.hpp"
#include "Platform/Host/HostWindow.hpp"
#include "Platform/Shell/SystemClock.hpp"
#include "Tamboro/UI/Notes/GtkNoteDesk.hpp"
#include "Tamboro/UI/Notes/ToastPresenter.hpp"

#include <gtk/gtk.h>

using namespace plumi;

namespace {

GtkWidget* mappedWithRole(const char* role) {
    GList* all = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* l = all; l; l = l->next) {
        const char* r = gtk_window_get_role(GTK_WINDOW(l->data));
        if (r && std::string(r) == role && gtk_widget_get_mapped(GTK_WIDGET(l->data))) found = GTK_WIDGET(l->data);
    }
    g_list_free(all);
    return found;
}

}  // namespace

TEST(NotesUnderBreakOnXvfb, AToastDuringABreakWaitsUntilTheBreakLeaves) {
    SHELL_NEEDS_DISPLAY();
    ASSERT_TRUE(platform::startWindowing());
    breaktest::LiveBreak live([](PlumiSettings& s) {
        s.showBreakOnAllScreens = true;
        s.hideRemindersFromScreenRecordings = false;
    });
    ASSERT_TRUE(shelltest::spinUntil([] { return mappedWithRole("break-screen") != nullptr; }, 10));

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
    EXPECT_EQ(mappedWithRole("toast"), nullptr) << "the toast showed above the break";

    live.skip();
    EXPECT_TRUE(shelltest::spinUntil([] { return mappedWithRole("toast") != nullptr; }, 10))
        << "the toast never showed after the break";
}
