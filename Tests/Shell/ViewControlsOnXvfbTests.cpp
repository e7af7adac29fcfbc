// The kit's controls in a real window, driven by pointer and key events of
// the private X server: a text field under an outline takes a click, typed
// text, a paste and a selection replace; a popover opens under its button;
// a tooltip shows after a hover; a scroll view stops at its content's end.

#include "GtkTesting.hpp"
#include "Platform/Host/ViewArea.hpp"
#include "Platform/Shell/AppWindow.hpp"
#include "Platform/View/ViewResources.hpp"
#include "Platform/View/Views.hpp"
#include "ShownView.hpp"

using namespace plumi;
using namespace plumi::platform;
using namespace shelltest;

#ifdef TAMBORO_HAVE_XTEST
namespace {

// Drives real controls with synthetic input and reads the result back from the test's own
// variables, the laid-out frames or GTK's widgets. The content closures capture locals, so what a
// control changes shows up in the next build of the view. Input travels over an X connection of
// its own and lands some time after it is sent, so a step that builds on an earlier one first
// turns the main loop until that one has taken effect. Four tests show the area through ShownView;
// the one on Tab needs an AppWindow for its header bar.
GtkWidget* visibleTooltip() {
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
        auto* widget = static_cast<GtkWidget*>(w->data);
        // The tooltip's window type is private to GTK, so it is known by name only. GTK keeps the
        // window after hiding it, so being listed does not mean being shown.
        if (g_str_equal(G_OBJECT_TYPE_NAME(widget), "GtkTooltipWindow") && gtk_widget_get_visible(widget))
            found = widget;
    }
    // The list belongs to the caller but the widgets in it do not, so the list alone is freed.
    g_list_free(windows);
    return found;
}

// Walks the widget and everything below it, joining label texts without a separator.
// gtk_container_forall also visits internal children, which a plain foreach would pass over. It
// takes a C function pointer, so the lambda captures nothing and the string travels as the user
// data.
void collectLabels(GtkWidget* widget, std::string& out) {
    if (GTK_IS_LABEL(widget)) out += gtk_label_get_text(GTK_LABEL(widget));
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(
            GTK_CONTAINER(widget),
            +[](GtkWidget* child, gpointer text) { collectLabels(child, *static_cast<std::string*>(text)); }, &out);
}

}  // namespace

TEST(ViewControlsOnXvfb, ATextFieldUnderItsOutlineTakesClicksTypingPasteAndSelection) {
    SHELL_NEEDS_GTK();
    SyntheticInput user;
    NEEDS_XTEST(user);
    // The field keeps its text here: changed writes it and the next build reads it back.
    std::string name;
    int submitted = 0;
    ViewArea area(
        [&] {
            // The outline is laid over the field, so it must let hits through, or the click would
            // stop at it and never focus the field. The "box" id names the whole 240 by 30 frame,
            // with 12 points of padding at either side of the text.
            const ViewShape shape = ViewShape::roundedRectangle(8);
            View field = TextField(TextFieldSpec{.id = "name",
                                                 .text = name,
                                                 .changed = [&](const std::string& t) { name = t; },
                                                 .placeholder = "Plumi",
                                                 .submitted = [&] { ++submitted; }});
            return field.padding(edgesHorizontal, 12)
                .frame(FrameSpec{.width = 240, .height = 30})
                .overlay(StrokeView(shape, ShapeStyle(Color::rgb(0x333333)), StrokeStyle{.width = 2}, true)
                             .allowsHitTesting(false))
                .id("box");
        },
        viewResources());
    ShownView shown(area, {320, 120});
    const Rect box = shown.frame("box");
    shown.click(user, {box.midX(), box.midY()});
    // Typed keys go to the focused control, so the focus has to be seen before the first letter.
    ASSERT_TRUE(spinUntil([&] { return area.interaction().focused == "name"; })) << "the click went elsewhere";

    user.type("mochi");
    ASSERT_TRUE(spinUntil([&] { return name == "mochi"; })) << name;

    // The leading space makes the result tell where the paste went: "mochi" and " bean" join only
    // with the caret at the end. The -1 lets GTK measure the string.
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), " bean", -1);
    user.key(XK_v, {XK_Control_L});
    ASSERT_TRUE(spinUntil([&] { return name == "mochi bean"; })) << name;

    // Shift-Home selects back to the start; typing replaces the selection.
    user.key(XK_Home, {XK_Shift_L});
    // The first "p" replaces all ten characters and the other two letters follow it.
    user.type("pip");
    ASSERT_TRUE(spinUntil([&] { return name == "pip"; })) << name;

    // A drag selects with the mouse: from the field's end to its start.
    auto [endX, y] = shown.screen({box.maxX() - 14, box.midY()});
    auto [startX, unused] = shown.screen({box.minX() + 10, box.midY()});
    (void)unused;
    // Each pause turns the main loop, so the press is handled before the moves and the drag passes
    // through a point halfway.
    user.move(endX, y);
    spinFor(0.05);
    user.button(1, true);
    spinFor(0.05);
    user.move((startX + endX) / 2, y);
    spinFor(0.05);
    user.move(startX, y);
    spinFor(0.05);
    user.button(1, false);
    spinFor(0.1);
    // One letter must replace all three; a character the drag had missed would still stand beside
    // the "z".
    user.type("z");
    ASSERT_TRUE(spinUntil([&] { return name == "z"; })) << name;

    user.key(XK_Return);
    EXPECT_TRUE(spinUntil([&] { return submitted == 1; }));
}

TEST(ViewControlsOnXvfb, APopoverOpensUnderItsButtonAndAClickOutsideDismissesIt) {
    SHELL_NEEDS_GTK();
    SyntheticInput user;
    NEEDS_XTEST(user);
    bool open = false;
    ViewArea area(
        [&] {
            // The fixed spacer keeps the button off the top edge, and the free one below leaves
            // room for the popover.
            View root = VStack({Spacer().frame(FrameSpec{.height = 80}),
                                Button(
                                    "menu", [&] { open = true; }, Text("Choose").padding(6)),
                                Spacer()})
                            .frame(FrameSpec{.width = 400, .height = 400});
            if (!open) return root;
            // The popover is part of the tree only while open is true, so dismissing it means
            // clearing the flag and building again.
            return root.overlay(Popover(PopoverSpec{.anchor = "menu", .id = "pop", .dismiss = [&] { open = false; }},
                                        Fill(Color::rgb(0xFFFFFF)).frame(FrameSpec{160, 120}).id("pop.content")));
        },
        viewResources());
    ShownView shown(area, {400, 400});
    const Rect menu = shown.frame("menu");
    shown.click(user, {menu.midX(), menu.midY()});
    // The button's action sets open before the popover has been laid out, so the wait also asks
    // for a frame with a width.
    ASSERT_TRUE(spinUntil([&] { return open && shown.frame("pop.content").width > 0; }));
    const Rect content = shown.frame("pop.content");
    // The left edges line up exactly, while the gap below the button may be anything between 0 and
    // 10 points.
    EXPECT_EQ(content.x, menu.x);
    EXPECT_GT(content.y, menu.maxY());
    EXPECT_LT(content.y, menu.maxY() + 10);
    // This point is 20 points in from the right and bottom edges and must stay clear of the
    // popover's content.
    shown.click(user, {380, 380});
    EXPECT_TRUE(spinUntil([&] { return !open; }));
}

TEST(ViewControlsOnXvfb, TabGoesFromTheViewsControlsToTheHeaderBarsMenuButtonAndBack) {
    SHELL_NEEDS_GTK();
    SyntheticInput user;
    NEEDS_XTEST(user);
    // The window is handed references to presence and menus, so both are declared first and
    // outlive it.
    AppPresence presence;
    const MenuBarModel menus{{"Tamboro", {MenuItemSpec{.title = "Quit Tamboro", .action = [] {}}}}};
    AppWindow window("Tamboro settings", presence, &menus);
    ViewArea area(
        [] {
            return HStack({Button(
                               "first", [] {}, Text("First").padding(6)),
                           Button(
                               "last", [] {}, Text("Last").padding(6))})
                .frame(FrameSpec{.width = 300, .height = 120});
        },
        viewResources());
    area.setSize({300, 120});
    gtk_box_pack_start(window.content(), area.widget(), TRUE, TRUE, 0);
    window.present();
    ASSERT_TRUE(spinUntil([&] { return area.drawCount() > 0; }));
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window.window()));
    // X sends synthetic keys to the window with the input focus, so it is given outright, once a
    // draw has shown the window to be up.
    XSetInputFocus(GDK_WINDOW_XDISPLAY(gdk), GDK_WINDOW_XID(gdk), RevertToParent, CurrentTime);
    // The keys come over another connection; the sync makes the server handle the focus change
    // before them.
    gdk_display_sync(gdk_window_get_display(gdk));
    GtkWidget* button = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(gtk_window_get_titlebar(window.window())));
    for (GList* l = children; l != nullptr; l = l->next)
        if (GTK_IS_MENU_BUTTON(l->data)) button = GTK_WIDGET(l->data);
    g_list_free(children);
    ASSERT_NE(button, nullptr);

    // Where the keys are: a control of the view, or the menu button.
    const auto at = [&]() -> std::string {
        if (gtk_window_get_focus(window.window()) == button) return "menu button";
        return gtk_widget_has_focus(area.widget()) ? area.interaction().focused : "?";
    };
    // One key at a time, each seen to land before the next.
    const auto press = [&](KeySym key, std::initializer_list<KeySym> held, const std::string& to) {
        const std::string from = at();
        user.key(key, held);
        return spinUntil([&] { return at() != from; }) && at() == to;
    };
    ASSERT_TRUE(spinUntil([&] { return gtk_widget_has_focus(area.widget()); }));
    EXPECT_TRUE(press(XK_Tab, {}, "first")) << at();
    EXPECT_TRUE(press(XK_Tab, {}, "last")) << at();
    EXPECT_TRUE(press(XK_Tab, {}, "menu button")) << at();
    // GTK's focus and the area's own are kept apart, so the area has to clear its control when the
    // focus moves to the header bar.
    EXPECT_TRUE(area.interaction().focused.empty()) << "the view still shows a control focused";
    EXPECT_TRUE(press(XK_Tab, {}, "first")) << at();
    EXPECT_TRUE(area.interaction().focusVisible) << "the control came back without its ring";
    // Going backwards, the area is entered at its end: from "first" to the menu button, then to
    // "last".
    EXPECT_TRUE(press(XK_Tab, {XK_Shift_L}, "menu button")) << at();
    EXPECT_TRUE(press(XK_Tab, {XK_Shift_L}, "last")) << at();
    // Leaves the focus on the menu button, where the Space below has to land.
    EXPECT_TRUE(press(XK_Tab, {}, "menu button")) << at();
    // The button opens its menu from the keyboard, as GTK's do.
    GtkWidget* menu = GTK_WIDGET(gtk_menu_button_get_popup(GTK_MENU_BUTTON(button)));
    user.key(XK_space);
    EXPECT_TRUE(spinUntil([&] { return gtk_widget_get_visible(menu); })) << "Space did not open the menu";
    user.key(XK_Escape);
    EXPECT_TRUE(spinUntil([&] { return !gtk_widget_get_visible(menu); }));
    window.close();
}

TEST(ViewControlsOnXvfb, HelpShowsAsATooltipAfterTheHoverDelay) {
    SHELL_NEEDS_GTK();
    SyntheticInput user;
    NEEDS_XTEST(user);
    ViewArea area(
        [] {
            return Control("skip", ControlActions{.onTap = [] {}, .help = "Skip this break"}, [](const ControlState&) {
                return Fill(Color::rgb(0x3366CC)).frame(FrameSpec{80, 40});
            });
        },
        viewResources());
    ShownView shown(area, {200, 120});
    const Rect skip = shown.frame("skip");
    ASSERT_GT(skip.width, 0);
    // The second position is 5 points further on, so the pointer also moves within the control
    // after entering it.
    shown.hover(user, {skip.midX() - 5, skip.midY()});
    shown.hover(user, {skip.midX(), skip.midY()});
    GtkWidget* tip = nullptr;
    // The tooltip comes only after a delay, hence the longer limit. The condition also stores the
    // widget for reading its labels.
    ASSERT_TRUE(spinUntil([&] { return (tip = visibleTooltip()) != nullptr; }, 10)) << "no tooltip";
    std::string text;
    collectLabels(tip, text);
    EXPECT_EQ(text, "Skip this break");
    // Away from the control the tooltip goes.
    shown.hover(user, {190, 110});
    // The hidden tooltip window may live on, so the wait is for none to be visible.
    EXPECT_TRUE(spinUntil([] { return visibleTooltip() == nullptr; }, 10));
}

TEST(ViewControlsOnXvfb, TheWheelScrollsAScrollViewToItsContentsEndAndNoFurther) {
    SHELL_NEEDS_GTK();
    SyntheticInput user;
    NEEDS_XTEST(user);
    ViewArea area(
        [] {
            std::vector<View> rows;
            // Thirty rows of 40 points without spacing make 1200, so row 29 ends at 1200 at first
            // and at 300 once scrolled by the full 900.
            for (int i = 0; i < 30; ++i)
                rows.push_back(Fill(Color::rgb(i % 2 ? 0xDDDDDD : 0x999999))
                                   .frame(FrameSpec{.height = 40})
                                   .id("row" + std::to_string(i)));
            return ScrollView(ScrollViewSpec{.id = "list"}, VStack(VStackSpec{.spacing = 0}, std::move(rows)));
        },
        viewResources());
    ShownView shown(area, {200, 300});
    // Wheel events go to what lies under the pointer, so it has to be over the list first.
    shown.hover(user, {100, 150});
    // 1200 pt of rows in 300 pt: the wheel stops with the last row at the bottom.
    for (int i = 0; i < 40; ++i) {
        user.button(5, true);
        user.button(5, false);
    }
    ASSERT_TRUE(spinUntil([&] { return shown.frame("row29").maxY() == 300; })) << shown.frame("row29").maxY();
    for (int i = 0; i < 5; ++i) {
        user.button(5, true);
        user.button(5, false);
    }
    // One notch back comes after those on the same connection: the last row
    // ends one notch below the bottom only if they moved nothing.
    user.button(4, true);
    user.button(4, false);
    // One notch up takes the offset from 900 to 900 less a step, so the last row ends at 300 plus
    // that step. Had the extra notches been stored up, it would still end at 300 or short of this.
    EXPECT_TRUE(spinUntil([&] { return shown.frame("row29").maxY() == 300 + ViewHost::wheelStep; }))
        << shown.frame("row29").maxY();
}

#endif
