// A component that reads as one element of its own (`accessibleAs`): what
// is inside is not read, a control inside lends it its id, focus and press,
// what a caller wraps around it does not rename it, and an element can
// carry another control's tap as a named action.

#include "ViewKitTestSupport.hpp"

using namespace plumi;
using namespace plumi::platform;
using namespace plumi::platform::testing;

namespace {

// Checks how a view tree is turned into the elements that a screen reader meets. The first test
// lays out small trees, flattens their elements into plain rows and compares these with a table.
// The second follows a named action from the element that offers it, through the id it carries, to
// the tap of a control that is not read itself. The tests look at the layout alone and draw
// nothing.
View tapper(const std::string& id, const std::string& text) {
    return Control(id, ControlActions{.onTap = [] {}}, [text](const ControlState&) { return View(Text(text)); });
}

// What an element reads as, in one line for the table.
struct Read {
    // The members are filled by position in the tables, so their order matters. A row that stops
    // early leaves the rest at the defaults, which means it also claims that the element is
    // neither pressable nor focusable.
    std::string id;
    AccessibleRole role = AccessibleRole::none;
    std::string label, value, hint, action;
    bool pressable = false, focusable = false;
    // Compares every member, so a wrong hint or focus flag fails a case just as a wrong label
    // does.
    friend bool operator==(const Read&, const Read&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Read& r) {
        return out << "{" << r.id << ", role " << static_cast<int>(r.role) << ", \"" << r.label << "\", \"" << r.value
                   << "\", \"" << r.hint << "\", \"" << r.action << "\", " << r.pressable << r.focusable << "}";
    }
};

std::vector<Read> reads(const View& tree) {
    std::vector<Read> out;
    // The elements keep the order in which the layout lists them, so a case with two elements also
    // fixes which of them comes first.
    for (const AccessibleElement& e : layOut(tree, {400, 400}).accessibleElements())
        out.push_back(
            {e.id, e.info.role, e.info.label, e.info.value, e.info.hint, e.info.actionName, e.pressable, e.focusable});
    return out;
}

}  // namespace

TEST(AccessibleComponent, ReadsAsOneElementWhateverItHoldsOrIsWrappedIn) {
    // No role is set here, and the first case still expects the element to read as a text.
    const AccessibilityInfo dots{.label = "3 of 6 revealed, next: rosy cheeks"};
    const AccessibilityInfo mascot{
        .role = AccessibleRole::button, .label = "Yuzu Plumi, 3 of 6 revealed", .hint = "Poke Plumi"};
    struct Case {
        const char* what;
        View tree;
        std::vector<Read> expected;
    };
    const std::vector<Case> cases{
        {"its texts are not read, its own label is",
         accessibleAs(HStack({box(8, 8), Text("next: rosy cheeks")}), dots),
         {{"", AccessibleRole::text, dots.label}}},
        {"a drawing with a role and no label is still one element",
         accessibleAs(box(100, 16), {.role = AccessibleRole::progressBar, .value = "120 percent"}),
         {{"", AccessibleRole::progressBar, "", "120 percent"}}},
        {"a control inside is the element: its id, press and focus",
         accessibleAs(tapper("plumi", "ignored"), mascot),
         {{"plumi", AccessibleRole::button, mascot.label, "", "Poke Plumi", "", true, true}}},
        {"a label put around it by a caller does not replace its own",
         accessibility(accessibleAs(tapper("plumi", ""), mascot), {.label = mascot.label + ", in the sidebar"}),
         {{"plumi", AccessibleRole::button, mascot.label, "", "Poke Plumi", "", true, true}}},
        {"inside a button it stands beside the button, which keeps its words",
         Button(
             "toast", [] {},
             VStack(
                 {accessibleAs(box(56, 56), {.role = AccessibleRole::image, .label = "Yuzu"}), Text("Welcome back")})),
         {{"toast", AccessibleRole::button, "Welcome back", "", "", "", true, true},
          {"", AccessibleRole::image, "Yuzu"}}},
        {"inside a control that names itself it is part of that name",
         Control(
             "day",
             ControlActions{.onTap = [] {}, .accessibility = {.role = AccessibleRole::listItem, .label = "Mon: Yuzu"}},
             [](const ControlState&) { return accessibleAs(box(56, 56), {.label = "Yuzu"}); }),
         {{"day", AccessibleRole::listItem, "Mon: Yuzu", "", "", "", true, true}}},
        {"inside an element that combines its texts it is one of them",
         accessibilityElement(VStack({accessibleAs(box(56, 56), {.label = "Yuzu"}), Text("Blink with Plumi")}),
                              AccessibleChildren::combine),
         {{"", AccessibleRole::text, "Yuzu, Blink with Plumi"}}},
        {"a hover help's area reads as a text with its help as the hint",
         accessibleAs(Control("streak", ControlActions{.help = "5 days in a row"},
                              [](const ControlState&) { return View(Text("5")); }),
                      {.label = "5-day streak"}),
         {{"streak", AccessibleRole::text, "5-day streak", "", "5 days in a row"}}},
    };
    // The description is printed with a failure, because the line number is the same for all the
    // cases.
    for (const Case& c : cases) EXPECT_EQ(reads(c.tree), c.expected) << c.what;
}

TEST(AccessibleComponent, AnElementCarriesAHiddenControlsTapAsANamedAction) {
    int closed = 0;
    // Ignoring its children keeps the button from being read, yet the control stays in the layout,
    // where its id can be found.
    const View close = accessibilityElement(Button(
                                                "card.close", [&closed] { ++closed; }, Text("x")),
                                            AccessibleChildren::ignore);
    // The texts are joined into the label, while the action is tied to the button by its id alone.
    // That id must match the one given to the button above.
    const View card = accessibilityElement(VStack({Text("Blink with Plumi"), close}), AccessibleChildren::combine,
                                           {.actionName = "Close", .actionControl = "card.close"});
    const ViewLayout layout = layOut(card, {300, 300});
    const auto elements = layout.accessibleElements();
    ASSERT_EQ(elements.size(), 1u) << "the close button is read on its own";
    EXPECT_EQ(elements[0].info.label, "Blink with Plumi");
    EXPECT_EQ(elements[0].info.actionName, "Close");
    // The card has no id of its own, so it takes that of the control whose tap it offers, and this
    // is what leads a press to the right place.
    EXPECT_EQ(elements[0].id, "card.close");
    EXPECT_TRUE(elements[0].pressable);
    EXPECT_FALSE(elements[0].focusable) << "the card is no stop of its own";
    // The action is the hidden control's tap.
    const auto control = layout.control(elements[0].id);
    // Each link is checked before it is followed, since calling an empty std::function would throw
    // instead of failing the test cleanly.
    ASSERT_TRUE(control && control->actions && control->actions->onTap);
    control->actions->onTap();
    // The counter is captured by reference, so it shows that the button's own closure ran, and ran
    // once.
    EXPECT_EQ(closed, 1);
}
