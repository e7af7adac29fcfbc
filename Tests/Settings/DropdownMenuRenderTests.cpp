// Every dropdown of the settings opened as a click opens it and drawn off
// screen: its menu is one column (each title at the same x, the check marks
// in a column of their own), as wide as its widest entry, inside the window,
// and nothing is drawn on its card but the entries and its dividers, whose
// hairlines span the column.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "Platform/View/Views.hpp"
#include "Support/HitTesting.hpp"
#include "Support/RendersFolder.hpp"
#include "Support/SettingsWindowFixture.hpp"
#include "Support/ViewResources.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Settings/SettingsKit.hpp"
#include "Tamboro/UI/Settings/SettingsMenu.hpp"
#include "Tamboro/UI/Settings/SettingsPageInfo.hpp"

namespace plumi {
namespace {

using platform::AccessibleElement;
using platform::AccessibleRole;
using platform::ColorScheme;
using platform::Environment;
using platform::Image;
using platform::Pixel;
using platform::Point;
using platform::Rect;
using platform::Size;
using platform::ViewLayout;
using settingsui::SettingsMenu;
using settingsui::SettingsWindow;

// Each channel may differ by up to 6, alpha included: 200 and 206 are near, 200 and 207 are not.
// Nearness does not chain, so compare each pixel with one fixed reference and not with its
// neighbour.
bool near(const Pixel& a, const Pixel& b) {
    return std::abs(a.red - b.red) <= 6 && std::abs(a.green - b.green) <= 6 && std::abs(a.blue - b.blue) <= 6 &&
           std::abs(a.alpha - b.alpha) <= 6;
}

// False for an empty list, so with nothing recorded no pixel is excused.
bool inside(const std::vector<Rect>& rects, double x, double y) {
    return std::any_of(rects.begin(), rects.end(), [&](const Rect& r) { return r.contains({x, y}); });
}

// For each page and colour scheme it first collects the ids of the enabled dropdowns, then opens
// them one at a time, checks the menu's geometry from the layout, and scans the rendered picture
// for pixels that neither an entry nor a divider accounts for.
TEST(DropdownMenuRender, EveryMenuIsOneColumnAsWideAsItsWidestEntryAndDrawsNothingElse) {
    testsupport::SettingsWindowFixture f;
    // Tall enough for every row of a page to show without scrolling.
    const Size size{SettingsWindow::width, 2600};
    // Both counters run over all pages and both schemes, so a dropdown seen in light and in dark
    // counts twice.
    int menus = 0, dividers = 0;
    for (SettingsPage page : settingsui::allSettingsPages) {
        f.window.setTab(settingsui::rawValue(page));
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            // The same environment goes to every layout and to the render below; frames taken
            // under one environment would not match pixels drawn under another.
            const Environment env =
                Environment{}.with(platform::colorSchemeKey, scheme).with(settingsui::settingsShowsAllKey, true);
            // The ids are copied out before anything is clicked, since the layout they come from
            // ends with this block and each click changes what the window shows.
            std::vector<std::string> dropdowns;
            {
                ViewLayout layout(f.window.view(), size, f.world.clock, testsupport::sharedViewResources(), env);
                for (const AccessibleElement& e : layout.accessibleElements())
                    if (e.info.role == AccessibleRole::comboBox && e.enabled) dropdowns.push_back(e.id);
            }
            for (const std::string& dropdown : dropdowns) {
                SCOPED_TRACE(dropdown);
                {
                    ViewLayout layout(f.window.view(), size, f.world.clock, testsupport::sharedViewResources(), env);
                    // The click changes the window's state, not this layout, which still describes
                    // the closed dropdown. It is dropped here and a new one is built to see the
                    // menu.
                    testsupport::clickThroughHitTest(layout, dropdown);
                }
                ViewLayout layout(f.window.view(), size, f.world.clock, testsupport::sharedViewResources(), env);
                const auto card = layout.find("settings.popover");
                ASSERT_TRUE(card) << "no menu opened";
                const Rect box = card->frame;
                const auto body = layout.find(dropdown + ".menu");
                // The menu's body is named after its dropdown, so finding it also proves that the
                // open card belongs to the dropdown clicked.
                ASSERT_TRUE(body);
                // Where the menu is drawn, inside its card.
                const Rect menu = body->visualFrame;
                ++menus;
                EXPECT_GE(box.minX(), 0);
                EXPECT_GE(box.minY(), 0);
                EXPECT_LE(box.maxX(), size.width) << "the menu is cut by the window's edge";
                EXPECT_LE(box.maxY(), size.height);

                std::vector<Rect> drawn;  // where the entries may draw: marks, titles, dividers
                // Set by the first entry; the others are held to it, so the test needs no fixed
                // position for the column.
                std::optional<double> titleX;
                double widest = 0;
                int entries = 0;
                // Entries are numbered from 0 without gaps, and the first number that has no
                // control ends the loop.
                for (int i = 0;; ++i) {
                    const std::string item = SettingsMenu::itemId(dropdown, i);
                    const auto row = layout.control(item);
                    if (!row) break;
                    ++entries;
                    const auto title = layout.find(item + ".title");
                    const auto mark = layout.find(item + ".mark");
                    ASSERT_TRUE(title && mark) << item;
                    if (!titleX) titleX = title->frame.minX();
                    EXPECT_NEAR(title->frame.minX(), *titleX, 0.01) << item << " does not line up";
                    EXPECT_LE(mark->frame.maxX(), title->frame.minX() + 0.01) << item << ": mark over the title";
                    // Titles must leave the row's trailing room free; the half point allows for
                    // rounding in text measurement.
                    EXPECT_LE(title->frame.maxX(), box.maxX() - SettingsMenu::rowTrailing + 0.5)
                        << item << " runs past the menu's edge";
                    EXPECT_GE(row->frame.minX(), box.minX());
                    EXPECT_LE(row->frame.maxX(), box.maxX() + 0.01);
                    widest = std::max(widest, title->frame.width);
                    // A negative inset grows the rectangle by 1.5 on each side, so a title 40 wide
                    // excuses 43 across. That takes in soft glyph edges that spill just past the
                    // frame.
                    drawn.push_back(title->visualFrame.insetBy(-1.5, -1.5));
                    drawn.push_back(mark->visualFrame.insetBy(-1.5, -1.5));
                }
                // Guards against the loop above ending at once, which would leave the alignment
                // checks passing with nothing compared.
                ASSERT_GT(entries, 1);
                // The menu is as wide as its widest entry with its room, and no wider.
                const double room = 2 * SettingsMenu::inset + SettingsMenu::rowLeading + SettingsMenu::checkColumn +
                                    SettingsMenu::rowTrailing;
                // The expected width is the widest title plus the fixed room on both sides and for
                // the check marks, but never below the minimum. A change to the row's paddings has
                // to show up in this sum as well.
                EXPECT_NEAR(body->frame.width, std::max(SettingsMenu::minWidth, widest + room), 0.5);
                // Size and environment are those of the layout, and pixels are read below at
                // layout coordinates without any conversion, so the two calls must stay in step.
                const Image image = platform::render(f.window.view(), size, 1, f.world.clock, env,
                                                     &testsupport::sharedViewResources());
                const std::string name = "DropdownMenu-" + dropdown +
                                         (scheme == ColorScheme::dark ? "-dark" : "-light");
                std::string error;
                // The picture is there for a person to look at when a message names it; the checks
                // read the image in memory.
                image.writePNG(testsupport::rendersFolder("SettingsRenders") / (name + ".png"), &error);
                // The card's own ground, read in the menu's padding.
                const Pixel ground = image.pixel(static_cast<int>(menu.minX() + 2), static_cast<int>(menu.midY()));
                // A divider's hairline: a whole row of one colour across the column.
                const auto hairline = [&](int y) {
                    const Pixel left = image.pixel(
                        static_cast<int>(menu.minX() + SettingsMenu::inset + SettingsMenu::rowLeading + 1), y);
                    const Pixel right = image.pixel(
                        static_cast<int>(menu.maxX() - SettingsMenu::inset - SettingsMenu::rowLeading - 2), y);
                    return !near(left, ground) && near(left, right);
                };
                int stray = 0;
                std::optional<Point> firstStray;
                // A square of 8 at each corner of the menu is left out of the scan, so whatever
                // the corners show is not taken for a stray.
                constexpr double corner = 8;
                // The scan starts and ends a pixel inside the menu, which keeps its outermost edge
                // out of the count.
                for (int y = static_cast<int>(menu.minY() + 1); y < static_cast<int>(menu.maxY() - 1); ++y) {
                    for (int x = static_cast<int>(menu.minX() + 1); x < static_cast<int>(menu.maxX() - 1); ++x) {
                        // The pixel's centre is tested, not its corner: pixel 10 is judged at
                        // 10.5.
                        const double px = x + 0.5, py = y + 0.5;
                        const bool nearCorner = (px < menu.minX() + corner || px > menu.maxX() - corner) &&
                                                (py < menu.minY() + corner || py > menu.maxY() - corner);
                        // The geometric tests come first because they read no pixels, and the
                        // hairline test last because it reads two more for each pixel that is not
                        // the ground's colour.
                        if (nearCorner || inside(drawn, px, py)) continue;
                        if (near(image.pixel(x, y), ground) || hairline(y)) continue;
                        // Rows are scanned from the top and each from the left, so this is the
                        // topmost stray pixel.
                        if (!firstStray) firstStray = Point{px, py};
                        ++stray;
                    }
                }
                // The message is built only when the check fails, and then at least one stray was
                // found, so firstStray is set when it is dereferenced.
                EXPECT_EQ(stray, 0) << "pixels drawn outside the entries, the first at " << firstStray->x << ","
                                    << firstStray->y << " (see " << name << ".png)";
                // Each divider is drawn: a hairline of one colour, not the
                // card's, from the entries' leading room to their trailing room.
                for (int i = 0;; ++i) {
                    // Dividers have numbers of their own, apart from the entries, again from 0
                    // without gaps. A menu without dividers leaves the loop at once and passes.
                    const auto divider = layout.find(SettingsMenu::dividerId(dropdown, i));
                    if (!divider) break;
                    ++dividers;
                    const Rect hair = divider->visualFrame;
                    EXPECT_NEAR(hair.minX(), menu.minX() + SettingsMenu::inset + SettingsMenu::rowLeading, 0.5);
                    EXPECT_NEAR(hair.maxX(), menu.maxX() - SettingsMenu::inset - SettingsMenu::rowLeading, 0.5);
                    // Truncated to the pixel row in which the hairline begins; all three samples
                    // are taken from that row.
                    const int y = static_cast<int>(hair.minY());
                    const Pixel middle = image.pixel(static_cast<int>(hair.midX()), y);
                    EXPECT_FALSE(near(middle, ground)) << "no hairline at y " << y << " (see " << name << ".png)";
                    // Sampled slightly inside either end, so that rounding to whole pixels cannot
                    // step off the line: with an end at 100 the pixel read is 98.
                    for (double x : {hair.minX() + 1, hair.maxX() - 2})
                        EXPECT_TRUE(near(image.pixel(static_cast<int>(x), y), middle))
                            << "the hairline does not reach x " << x << " (see " << name << ".png)";
                }
                // One window serves the whole test, so the popover must be closed before the next
                // dropdown is clicked, or the next round would begin with this menu still open.
                f.window.closePopover();
            }
        }
    }
    // Guards against a run that passes because few dropdowns were found; with both schemes
    // counted, five dropdowns give ten menus.
    EXPECT_GE(menus, 10) << "fewer dropdowns than the settings have";
    // Every chooser with a custom time or an off entry sets it apart.
    EXPECT_GE(dividers, 8) << "too few dividers drawn";
}

// The entry the keyboard is on (the chosen one, as the menu opens) is lit
// as the pointer lights one, as in GTK's menus; with the pointer on another
// entry, only that one is. The light shows on the menu's page ground in both
// looks.
TEST(DropdownMenuRender, TheKeyboardsEntryIsLitUnlessThePointerIsOnAnother) {
    testsupport::SettingsWindowFixture f;
    const std::string anchor = "test.dropdown";
    // Built directly, without a window; the anchor is the prefix from which the ids of the body
    // and the entries are made. The second entry is the chosen one, and the separator takes no
    // entry number.
    const SettingsMenu menu{
        .anchor = anchor,
        .entries = {
            {"10 min"}, {"20 min (recommended)", true}, {"30 min"}, settingsui::MenuEntry::separator(), {"custom…"}}};
    // The menu's body is drawn here without its popover card, so the page colour is laid behind it
    // to give the highlight a ground to stand out from.
    const platform::View view = menu.body().background(platform::Fill(platform::ShapeStyle(Role::page())));
    const Size size{240, 200};
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const std::string look = scheme == ColorScheme::dark ? "dark" : "light";
        SCOPED_TRACE(look);
        // Gives one truth value per entry for a focused and a hovered id, where an empty string
        // means none. Each call lays out and draws the menu anew with a state of its own, so
        // nothing carries over between the cases.
        const auto lit = [&](const std::string& focused, const std::string& hovered) {
            auto interaction = std::make_shared<platform::InteractionState>();
            interaction->focused = focused;
            interaction->hovered = hovered;
            // The state is cast to a pointer to const before it is stored, so the value's type is
            // spelled out rather than left to deduction from the mutable pointer.
            const Environment env = Environment{}
                                        .with(platform::interactionKey,
                                              std::shared_ptr<const platform::InteractionState>(interaction))
                                        .with(platform::colorSchemeKey, scheme);
            ViewLayout layout(view, size, f.world.clock, testsupport::sharedViewResources(), env);
            const Image image = platform::render(view, size, 1, f.world.clock, env,
                                                 &testsupport::sharedViewResources());
            std::string error;
            // Only the part after the last dot goes into the file name. For an empty id the search
            // finds nothing, npos plus one wraps to 0, and the name simply gets an empty part.
            image.writePNG(testsupport::rendersFolder("SettingsRenders") /
                               ("DropdownMenuLit-" + focused.substr(focused.find_last_of('.') + 1) + "-" +
                                hovered.substr(hovered.find_last_of('.') + 1) + "-" + look + ".png"),
                           &error);
            const auto body = layout.find(anchor + ".menu");
            EXPECT_TRUE(body);
            // A fatal assertion cannot be used in a lambda that returns a value, so the failure is
            // recorded above and an empty list returned, which also fails the caller's comparison.
            if (!body) return std::vector<bool>{};
            // The card's ground, read in the menu's padding.
            const auto ground = image.pixel(static_cast<int>(body->visualFrame.minX() + 2),
                                            static_cast<int>(body->visualFrame.minY() + 2));
            std::vector<bool> out;
            // Four, not five: the separator between "30 min" and "custom…" is not counted, so
            // "custom…" is entry 3.
            for (int i = 0; i < 4; ++i) {
                const auto row = layout.control(SettingsMenu::itemId(anchor, i));
                EXPECT_TRUE(row);
                if (!row) return out;
                // In the row's leading room, left of its check mark, and at its
                // far end: the highlight spans the menu.
                const bool start = !near(
                    image.pixel(static_cast<int>(row->frame.minX() + 4), static_cast<int>(row->frame.midY())), ground);
                const bool end = !near(
                    image.pixel(static_cast<int>(row->frame.maxX() - 4), static_cast<int>(row->frame.midY())), ground);
                // Both ends must agree, so a highlight that covers only part of the row fails here
                // instead of counting as lit.
                EXPECT_EQ(start, end) << "entry " << i << " is lit only in part";
                out.push_back(start);
            }
            return out;
        };
        // Entry 1 is the chosen one and entry 2 a neighbour, so the cases below can tell focus,
        // pointer and choice apart.
        const std::string chosen = SettingsMenu::itemId(anchor, 1), other = SettingsMenu::itemId(anchor, 2);
        // With neither focus nor pointer nothing is lit: being the chosen entry does not light it
        // by itself.
        EXPECT_EQ(lit("", ""), (std::vector<bool>{false, false, false, false}));
        EXPECT_EQ(lit(chosen, ""), (std::vector<bool>{false, true, false, false}));
        // With focus on one entry and the pointer on another, exactly one is lit, and it is the
        // pointer's.
        EXPECT_EQ(lit(chosen, other), (std::vector<bool>{false, false, true, false}));
        EXPECT_EQ(lit(chosen, chosen), (std::vector<bool>{false, true, false, false}));
        EXPECT_EQ(lit("", other), (std::vector<bool>{false, false, true, false}));
    }
}

// A dropdown's menu is called what the dropdown is, for a screen reader.
TEST(DropdownMenuRender, TheMenuIsCalledWhatItsDropdownIs) {
    testsupport::SettingsWindowFixture f;
    const Size size{SettingsWindow::width, 2600};
    f.window.setTab(settingsui::rawValue(SettingsPage::breaks));
    const Environment env = Environment{}.with(settingsui::settingsShowsAllKey, true);
    // Holds a copy of the element, because its label is compared after the layout it came from is
    // gone.
    std::optional<AccessibleElement> dropdown;
    {
        ViewLayout layout(f.window.view(), size, f.world.clock, testsupport::sharedViewResources(), env);
        // Takes the first enabled combo box and skips the rest.
        for (const AccessibleElement& e : layout.accessibleElements())
            if (e.info.role == AccessibleRole::comboBox && e.enabled && !dropdown) dropdown = e;
        ASSERT_TRUE(dropdown) << "the Breaks page has no dropdown";
        ASSERT_FALSE(dropdown->info.label.empty());
        testsupport::clickThroughHitTest(layout, dropdown->id);
    }
    // A new layout, since the one above was built before the click and has no menu in it.
    ViewLayout layout(f.window.view(), size, f.world.clock, testsupport::sharedViewResources(), env);
    std::vector<std::string> menus;
    for (const AccessibleElement& e : layout.accessibleElements())
        if (e.info.role == AccessibleRole::menu) menus.push_back(e.info.label);
    // Comparing whole lists checks the count too: no menu, or a second one, fails just as a wrong
    // label does.
    EXPECT_EQ(menus, std::vector<std::string>{dropdown->info.label});
}

// The custom interval's stepper, opened from its dropdown's "custom…" as a
// click opens it, keeps a desktop popover's margin inside its card: neither
// "−" nor "set" touches the card's edge.
TEST(DropdownMenuRender, TheCustomIntervalPopoverKeepsItsButtonsOffTheCardsEdge) {
    testsupport::SettingsWindowFixture f;
    const Size size{SettingsWindow::width, 1200};
    f.window.setTab(settingsui::rawValue(SettingsPage::breaks));
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const std::string look = scheme == ColorScheme::dark ? "dark" : "light";
        SCOPED_TRACE(look);
        const Environment env = Environment{}.with(platform::colorSchemeKey, scheme);
        // Declared outside the block because the stepper's ids are built from this one after both
        // layouts are gone.
        std::string dropdown;
        {
            ViewLayout layout(f.window.view(), size, f.world.clock, testsupport::sharedViewResources(), env);
            for (const AccessibleElement& e : layout.accessibleElements())
                if (e.info.role == AccessibleRole::comboBox && dropdown.empty()) dropdown = e.id;
            ASSERT_FALSE(dropdown.empty());
            testsupport::clickThroughHitTest(layout, dropdown);
        }
        {
            // This layout shows the open menu; clicking its "custom…" entry puts the stepper in
            // the popover.
            ViewLayout layout(f.window.view(), size, f.world.clock, testsupport::sharedViewResources(), env);
            std::string custom;
            // The entry is found by role and label, not by number, so adding intervals to the menu
            // does not break the test.
            for (const AccessibleElement& e : layout.accessibleElements())
                if (e.info.role == AccessibleRole::menuItem && e.info.label == "custom\u2026") custom = e.id;
            ASSERT_FALSE(custom.empty()) << dropdown << " offers no custom\u2026";
            testsupport::clickThroughHitTest(layout, custom);
        }
        ViewLayout layout(f.window.view(), size, f.world.clock, testsupport::sharedViewResources(), env);
        const auto card = layout.find("settings.popover");
        // Both buttons carry the dropdown's id as their prefix, so a stepper opened for another
        // dropdown would not be found.
        const auto less = layout.control(dropdown + ".custom.less");
        const auto set = layout.control(dropdown + ".custom.set");
        ASSERT_TRUE(card && less && set) << "no stepper opened";
        const Image image = platform::render(f.window.view(), size, 1, f.world.clock, env,
                                             &testsupport::sharedViewResources());
        std::string error;
        image.writePNG(testsupport::rendersFolder("SettingsRenders") / ("CustomIntervalPopover-" + look + ".png"),
                       &error);
        // The stepper's own 4 pt, then the popover's margin.
        const double room = 4 + settingsui::CustomTime::popoverMargin;
        const Rect box = card->frame;
        EXPECT_GE(less->frame.minX() - box.minX(), room - 0.5) << "\u2212 sits on the card's edge";
        EXPECT_GE(box.maxX() - set->frame.maxX(), room - 0.5) << "set sits on the card's edge";
        EXPECT_GE(box.maxY() - set->frame.maxY(), room - 0.5) << "set touches the card's bottom";
        // The top is held to the full room, without the half point allowed on the other sides.
        EXPECT_GE(less->frame.minY() - box.minY(), room) << "the stepper sits on the card's top";
        // Between the card's edge and "−" lies the card's ground, and the
        // button's own outline starts past it.
        const Pixel ground = image.pixel(static_cast<int>(box.minX() + 6), static_cast<int>(less->frame.midY()));
        EXPECT_TRUE(
            near(image.pixel(static_cast<int>(less->frame.minX() - 2), static_cast<int>(less->frame.midY())), ground))
            << "the card's edge runs into \u2212 (see CustomIntervalPopover-" << look << ".png)";
        // Closed so that the dark round starts from a closed dropdown, as the light one did.
        f.window.closePopover();
    }
}

}  // namespace
}  // namespace plumi
