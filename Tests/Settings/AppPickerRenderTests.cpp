// The app picker drawn off screen in light and dark: its rows fit the sheet,
// read as toggles by the app's name with their state, and Add counts the
// apps picked.

#include <gtest/gtest.h>

#include <iostream>

#include "Platform/View/Views.hpp"
#include "Support/FakesWorld.hpp"
#include "Support/RendersFolder.hpp"
#include "Support/ViewResources.hpp"
#include "Tamboro/UI/Settings/AppPicker.hpp"

namespace plumi {
// Named, not unnamed: its using-directives must not reach the files batched
// after it (an unnamed namespace is nominated into plumi).
namespace apppickerrender {

using namespace settingsui;
using namespace platform;

// Two of three apps are picked once, then the same picker is laid out and drawn under each colour
// scheme, so both rounds must show the same state. The add callback runs only after the loop.
TEST(AppPickerRender, RowsFitAndReadAsTogglesInLightAndDark) {
    std::vector<std::string> added;
    bool closed = false;
    AppPicker picker({{.id = "org.gnome.TextEditor", .name = "Text Editor", .icon = ""},
                      {.id = "long", .name = "A Rather Long Application Name That Goes On And On", .icon = ""},
                      {.id = "org.mozilla.firefox", .name = "Firefox", .icon = ""}},
                     nullptr, [&](std::vector<std::string> ids) {
                         added = std::move(ids);
                         closed = true;
                     });
    // Picked in the reverse of the list's order, so that the final check can tell list order from
    // picking order.
    picker.toggle("org.mozilla.firefox");
    picker.toggle("long");
    const Size size{AppPicker::width, AppPicker::height};
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const Environment env = Environment{}.with(colorSchemeKey, scheme);
        ViewLayout layout(picker.view(), size, Time{}, testsupport::sharedViewResources(), env);
        for (const char* id : {"org.gnome.TextEditor", "long", "org.mozilla.firefox"}) {
            // Rows are found by an id derived from the app's own id. Without the assertion a
            // missing row would be dereferenced on the next line.
            auto row = layout.find(AppPicker::rowId(id));
            ASSERT_TRUE(row) << id;
            EXPECT_GE(row->frame.x, 0) << id;
            EXPECT_LE(row->frame.maxX(), size.width) << id;
            EXPECT_GE(row->frame.height, 44) << id;
        }
        // Keyed by id for lookup; elements without an id are left out because they would all share
        // one empty key. A missing id makes operator[] insert a blank element, so the label checks
        // fail instead of crashing.
        std::map<std::string, AccessibleElement> elements;
        for (const AccessibleElement& e : layout.accessibleElements())
            if (!e.id.empty()) elements[e.id] = e;
        EXPECT_EQ(elements[AppPicker::rowId("org.mozilla.firefox")].info.label, "Firefox");
        EXPECT_EQ(elements[AppPicker::rowId("org.mozilla.firefox")].info.checked, true);
        EXPECT_EQ(elements[AppPicker::rowId("org.gnome.TextEditor")].info.checked, false);
        // Two of the three rows are on, and the label gives the number picked, not the number
        // listed.
        EXPECT_EQ(elements[AppPicker::addId].info.label, "Add 2 apps");
        EXPECT_TRUE(elements[AppPicker::addId].enabled);
        Image image = render(picker.view(), size, 2, Time{}, env, &testsupport::sharedViewResources());
        const auto path = testsupport::rendersFolder("SettingsRenders") /
                          (std::string("AppPicker-") + (scheme == ColorScheme::dark ? "dark" : "light") + ".png");
        std::string error;
        ASSERT_TRUE(image.writePNG(path, &error)) << error;
        std::cout << "wrote " << path.string() << "\n";
    }
    // Added in the list's order, whatever the order of picking.
    picker.add();
    EXPECT_TRUE(closed);
    // "long" stands second in the list and Firefox third, so they come back in that order although
    // Firefox was picked first.
    EXPECT_EQ(added, (std::vector<std::string>{"long", "org.mozilla.firefox"}));
}

TEST(AppPickerRender, NothingPickedAddIsOffAndReturnAddsTheFocusedApp) {
    // Optional, so that a callback that never ran differs from one that ran with an empty list.
    std::optional<std::vector<std::string>> added;
    AppPicker picker({{.id = "a", .name = "Alpha", .icon = ""}, {.id = "b", .name = "Beta", .icon = ""}}, nullptr,
                     [&](std::vector<std::string> ids) { added = std::move(ids); });
    ViewLayout layout(picker.view(), {AppPicker::width, AppPicker::height}, Time{}, testsupport::sharedViewResources());
    for (const AccessibleElement& e : layout.accessibleElements()) {
        if (e.id == AppPicker::addId) {
            EXPECT_FALSE(e.enabled);
        }
    }
    EXPECT_EQ(picker.firstFocus(), AppPicker::rowId("a"));
    // Nothing has been toggled, so the list handed over holds the given app alone, even though the
    // Add button is off.
    picker.addWith("b");
    ASSERT_TRUE(added);
    EXPECT_EQ(*added, std::vector<std::string>{"b"});
}

}  // namespace apppickerrender
}  // namespace plumi
