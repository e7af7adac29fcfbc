// The kit's input controls without a display: text editing rules, the
// scroll view's limits and scroll-to-child, popover placement, and the
// accessibility elements a laid-out tree exposes.

#include "ViewKitTestSupport.hpp"

#include "Platform/View/TextEditing.hpp"

using namespace plumi;
using namespace plumi::platform;
using namespace plumi::platform::testing;

namespace {

// Checks text editing, popover placement, scrolling and accessibility without opening a window.
// Tables of cases drive the text editing and placement checks on plain values. The other tests
// build a view tree, lay it out at a fixed size and read the resulting layout: the frames by id,
// the controls and scroll targets at a point, and the list of accessible elements. A layout is a
// picture of one moment, so after a wheel turn or a new scroll request the scrolling tests lay out
// another frame, and a store shared between frames carries the position over.
struct EditCase {
    const char* name;
    TextEditing start;
    std::function<void(TextEditing&)> act;
    std::string text;
    // Counted in bytes, not characters: the end of the eleven characters of "héllo wörld" is 13,
    // as é and ö take two each.
    std::size_t caret;
    // The end of the selection that stays put while shift moves the caret. It equals the caret
    // when nothing is selected, so a case that collapses or replaces a selection expects the same
    // number twice.
    std::size_t anchor;
};

}  // namespace

TEST(TextEditing, KeysEditTheTextAroundCaretAndSelection) {
    // "héllo wörld": é and ö are two bytes each.
    const std::string hello = "h\xC3\xA9llo w\xC3\xB6rld";
    // In the accented string é fills bytes 1 and 2. Backspace from 3 must therefore land on 1, and
    // a caret at 2 stands inside the character and snaps back to 1. Word steps leave the space
    // alone: control-backspace from 7 in "one two" keeps "one ", and control-right from 0 stops at
    // 3. Positions past the end are brought in before an edit, so inserting "c" into "ab" with the
    // caret at 9 appends it and leaves the caret at 3.
    const std::vector<EditCase> cases{
        {"typing inserts at the caret", {"ab", 1, 1}, [](auto& e) { e.insert("X"); }, "aXb", 2, 2},
        {"typing replaces the selection", {"abcd", 3, 1}, [](auto& e) { e.insert("Z"); }, "aZd", 2, 2},
        {"line breaks become spaces, controls vanish",
         {"", 0, 0},
         [](auto& e) {
             // The literal is split because a \x escape takes in every hex digit that follows:
             // joined, "\x01c" would be the one character 0x1C and the c would be lost. The
             // newline turns into a space and the control character goes, which leaves four bytes.
             e.insert(
                 "a\nb\x01"
                 "c");
         },
         "a bc",
         4,
         4},
        {"backspace takes a whole character",
         {hello, 3, 3},
         [](auto& e) { e.deleteBackward(); },
         "hllo w\xC3\xB6rld",
         1,
         1},
        {"backspace takes the selection", {"abcd", 1, 3}, [](auto& e) { e.deleteBackward(); }, "ad", 1, 1},
        {"control-backspace takes the word", {"one two", 7, 7}, [](auto& e) { e.deleteBackward(true); }, "one ", 4, 4},
        {"delete takes the next character",
         {hello, 1, 1},
         [](auto& e) { e.deleteForward(); },
         "hllo w\xC3\xB6rld",
         1,
         1},
        {"backspace at the start does nothing", {"ab", 0, 0}, [](auto& e) { e.deleteBackward(); }, "ab", 0, 0},
        {"left steps over a two-byte character", {hello, 3, 3}, [](auto& e) { e.moveLeft(false); }, hello, 1, 1},
        {"shift-left grows the selection",
         {"abc", 3, 3},
         [](auto& e) {
             // Two steps take the caret from 3 to 1 while the anchor stays at 3; a single step
             // would not show that a second one extends the same selection.
             e.moveLeft(true);
             e.moveLeft(true);
         },
         "abc",
         1,
         3},
        {"left collapses a selection to its start", {"abcd", 3, 1}, [](auto& e) { e.moveLeft(false); }, "abcd", 1, 1},
        {"control-right jumps a word", {"one two", 0, 0}, [](auto& e) { e.moveRight(false, true); }, "one two", 3, 3},
        {"shift-home selects to the start", {"abc", 2, 2}, [](auto& e) { e.moveToStart(true); }, "abc", 0, 2},
        {"end moves past the last character", {hello, 0, 0}, [](auto& e) { e.moveToEnd(false); }, hello, 13, 13},
        {"select all", {"abc", 1, 1}, [](auto& e) { e.selectAll(); }, "abc", 3, 0},
        {"a caret inside a character snaps back", {hello, 2, 2}, [](auto& e) { e.clamp(); }, hello, 1, 1},
        {"a caret past the end comes back", {"ab", 9, 7}, [](auto& e) { e.insert("c"); }, "abc", 3, 3},
    };
    for (const EditCase& c : cases) {
        // The action edits in place and the table is const, so each case works on its own copy.
        TextEditing e = c.start;
        c.act(e);
        EXPECT_EQ(e.text, c.text) << c.name;
        EXPECT_EQ(e.caret, c.caret) << c.name;
        EXPECT_EQ(e.anchor, c.anchor) << c.name;
    }
}

TEST(Popover, OpensBelowItsControlAndFlipsAboveAtTheEdge) {
    const Rect bounds{0, 0, 800, 600};
    struct Case {
        const char* name;
        Rect anchor;
        Size size;
        Rect expected;
    };
    // The popover keeps 6 pt from its anchor, and y grows downwards. Below: 100 + 30 + 6 = 136.
    // Near the bottom, 536 + 150 would pass 600, so it goes above: 500 - 6 - 150 = 344. At the
    // trailing edge x becomes 800 - 200 = 600. At 580 pt tall it fits neither below 286 nor above
    // 244, so it is pushed up until its end meets the bounds: 600 - 580 = 20.
    const std::vector<Case> cases{
        {"below, leading edges lined up", {100, 100, 80, 30}, {200, 150}, {100, 136, 200, 150}},
        {"flipped above near the bottom", {100, 500, 80, 30}, {200, 150}, {100, 344, 200, 150}},
        {"moved in from the trailing edge", {700, 100, 80, 30}, {200, 150}, {600, 136, 200, 150}},
        {"too tall for either side: kept inside", {100, 250, 80, 30}, {200, 580}, {100, 20, 200, 580}},
    };
    for (const Case& c : cases) EXPECT_EQ(popoverFrame(c.anchor, c.size, bounds), c.expected) << c.name;
}

TEST(Popover, ContentSitsUnderTheAnchorInTheSameTreeAndOutsideDismisses) {
    int dismissed = 0;
    // The fixed spacer puts the button near the middle of the 400 pt height, so the 50 pt content
    // has room below it and does not flip. The popover finds the button by the id given as its
    // anchor.
    View root = VStack({Spacer().frame(FrameSpec{.height = 200}),
                        Button(
                            "menu", [] {}, box(60, 20)),
                        Spacer()})
                    .frame(FrameSpec{.width = 400, .height = 400})
                    .overlay(Popover(PopoverSpec{.anchor = "menu", .id = "pop", .dismiss = [&] { ++dismissed; }},
                                     box(100, 50).id("pop.content")));
    ViewLayout layout = layOut(root, {400, 400});
    const Rect menu = layout.control("menu")->frame;
    const Rect content = frameOf(layout, "pop.content");
    EXPECT_EQ(content.x, menu.x);
    // The same 6 pt gap as in the placement table, here measured on a laid-out tree.
    EXPECT_EQ(content.y, menu.maxY() + 6);
    // The menu is covered now: a click there is outside the content.
    auto hit = layout.controlAt({menu.midX(), menu.midY()});
    // Stops the test here when nothing is hit, since the next lines dereference the result.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->id, "pop.outside");
    // Runs the action directly, as no host is there to turn a click into a tap.
    hit->actions->onTap();
    EXPECT_EQ(dismissed, 1);
}

namespace {

// A column of 20 rows of 50 pt in a 200 pt scroll view, drawn by a host's
// state store so the position lasts from frame to frame.
struct ScrollRig {
    // Holds the scroll position between frames. Layouts are given its address through the
    // environment, so it has to outlive the frames that use it.
    ViewStateStore store;
    // Stays set until a test replaces it, so later frames carry the same request again; the
    // once-per-request check relies on this.
    std::optional<ScrollRequest> request;
    View view() const {
        std::vector<View> rows;
        // Row n starts at 50 * n in the content, which holds only because the stack around the
        // rows has no spacing.
        for (int i = 0; i < 20; ++i) rows.push_back(box(100, 50).id("row" + std::to_string(i)));
        return ScrollView(ScrollViewSpec{.id = "list", .scrollTo = request},
                          VStack(VStackSpec{.spacing = 0}, std::move(rows)));
    }
    ViewLayout frame() {
        ViewLayout layout = layOut(view(), {100, 200}, Environment().with(viewStateKey, &store));
        // Closes the frame once layout has used the store, so this must come after layOut.
        store.endFrame();
        return layout;
    }
    // Turns the wheel over the view, as the host does; true when it moved.
    bool wheel(const ViewLayout& layout, double dy) {
        // The middle of the 100 by 200 pt view.
        auto targets = layout.scrollTargetsAt({50, 100});
        // With no target under the point the answer is false and front() is not reached. A
        // positive dy moves towards the end of the content.
        return !targets.empty() && (*targets.front())(0, dy);
    }
};

}  // namespace

TEST(ScrollView, TheWheelMovesTheContentAndStopsAtItsEnds) {
    ScrollRig rig;
    ViewLayout first = rig.frame();
    EXPECT_EQ(frameOf(first, "row0").y, 0);
    EXPECT_FALSE(rig.wheel(first, -40)) << "already at the top";
    EXPECT_TRUE(rig.wheel(first, 120));
    // Needs a fresh frame: the layout that took the wheel still holds the old positions.
    EXPECT_EQ(frameOf(rig.frame(), "row0").y, -120);
    // 1000 pt of content in 200 pt: 800 pt of travel and no more.
    ViewLayout moved = rig.frame();
    EXPECT_TRUE(rig.wheel(moved, 5000));
    ViewLayout end = rig.frame();
    // The last row spans 950 to 1000, so at the largest offset of 800 it ends exactly at the
    // view's lower edge.
    EXPECT_EQ(frameOf(end, "row19").maxY(), 200);
    EXPECT_FALSE(rig.wheel(end, 40)) << "already at the end";
    // A click reaches only what shows inside the scroll view.
    EXPECT_TRUE(end.scrollTargetsAt({50, 250}).empty());
}

TEST(ScrollView, ScrollsAChildToTheAnchorOncePerRequest) {
    ScrollRig rig;
    rig.request = ScrollRequest{"row10", UnitPoint::center(), 1};
    ViewLayout layout = rig.frame();
    // Row 10 (500...550) centred in 200 pt: offset 425.
    EXPECT_EQ(frameOf(layout, "row10").y, 75);
    // From 425 back to 400, which puts row 10 at 100. Had the next frame carried out the request
    // again, the row would be back at 75.
    ASSERT_TRUE(rig.wheel(layout, -25));
    EXPECT_EQ(frameOf(rig.frame(), "row10").y, 100) << "the same request is not carried out again";
    rig.request = ScrollRequest{"row19", UnitPoint::top(), 2};
    // Row 19 at the top would need an offset of 950. The limit is 800, so the row stops at 950 -
    // 800 = 150.
    EXPECT_EQ(frameOf(rig.frame(), "row19").y, 150) << "as far as the end allows";
    EXPECT_EQ(ScrollView::maximumOffset(1000, 200), 800);
    // Content shorter than the view has no travel, rather than a negative one.
    EXPECT_EQ(ScrollView::maximumOffset(100, 200), 0);
}

TEST(Accessibility, ControlsAndTextsExposeRoleLabelValueAndHint) {
    // The toggle gets its role and value from its own actions, and its label and hint from the
    // wrapper; the checks below expect all four on one element.
    View tree = VStack({
        Text("Breaks"),
        accessibility(
            Control("sounds",
                    ControlActions{.onTap = [] {}, .accessibility = {.role = AccessibleRole::toggle, .value = "on"}},
                    [](const ControlState&) { return box(40, 24); }),
            {.label = "Play sounds", .hint = "At the start and end of a break"}),
        Button(
            "save", [] {}, Text("Save")),
        TextField(TextFieldSpec{.id = "name", .text = "Mochi", .placeholder = "Plumi"}),
    });
    const auto elements = layOut(tree, {300, 300}).accessibleElements();
    // Four elements for four children: the button's inner text is not listed beside it. The
    // assertion also guards the indexing that follows.
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_EQ(elements[0].info.role, AccessibleRole::text);
    EXPECT_EQ(elements[0].info.label, "Breaks");
    EXPECT_EQ(elements[1].id, "sounds");
    EXPECT_EQ(elements[1].info.role, AccessibleRole::toggle);
    EXPECT_EQ(elements[1].info.label, "Play sounds");
    EXPECT_EQ(elements[1].info.value, "on");
    EXPECT_EQ(elements[1].info.hint, "At the start and end of a break");
    EXPECT_TRUE(elements[1].pressable);
    EXPECT_EQ(elements[2].info.role, AccessibleRole::button);
    EXPECT_EQ(elements[2].info.label, "Save") << "a button is named by its text";
    EXPECT_EQ(elements[3].info.role, AccessibleRole::textField);
    // The placeholder names the field, while the typed text is its value.
    EXPECT_EQ(elements[3].info.label, "Plumi");
    EXPECT_EQ(elements[3].info.value, "Mochi");
    EXPECT_TRUE(elements[3].focusable);
}

// A countdown made one element keeps the role, value and number it is given;
// a copy kept hidden for its size is not read at all.
TEST(Accessibility, AnElementKeepsItsNumberAndAHiddenCopyIsNotRead) {
    const AccessibleRange range{.minimum = 0, .maximum = 60, .current = 42, .step = 1};
    // Combining makes the text inside part of this element, so it adds no entry of its own to the
    // list.
    const View countdown = accessibilityElement(
        Text("0:42"), AccessibleChildren::combine,
        {.role = AccessibleRole::timer, .label = "Time left", .value = "0:42", .range = range});
    const View hidden = Button(
        "copy.skip", [] {}, Text("Skip"));
    // Both a control and a plain text are hidden here, as either could put an element in the list;
    // only the countdown may remain.
    const auto elements =
        layOut(VStack({countdown, hidden.hidden(), Text("Rest your eyes").hidden()}), {300, 300}).accessibleElements();
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].info.role, AccessibleRole::timer);
    EXPECT_EQ(elements[0].info.label, "Time left");
    EXPECT_EQ(elements[0].info.value, "0:42");
    EXPECT_EQ(elements[0].info.range, range);
}

// A menu holds its items and a group the controls inside it; what stands
// beside them, and a menu inside a group, are counted from where they land
// in the list.
TEST(Accessibility, AMenuHoldsItsItemsAndAGroupItsControls) {
    const auto item = [](const std::string& id) {
        return Button(
            id, [] {}, Text(id));
    };
    // Containing, unlike combining, lists the group itself and then its children as separate
    // elements.
    const View menu = accessibilityElement(VStack({item("a"), item("b")}), AccessibleChildren::contain,
                                           {.role = AccessibleRole::menu});
    const View tree = VStack(
        {item("before"),
         accessibilityElement(VStack({item("inner"), menu}), AccessibleChildren::contain, {.label = "Row"}),
         item("after")});
    const auto elements = layOut(tree, {300, 300}).accessibleElements();
    std::vector<std::pair<std::string, int>> seen;
    // The container is the index of the holding element in the whole list, or -1 at the top level.
    // An element without an id is shown by its label, and the menu has neither, hence the empty
    // name.
    for (const auto& e : elements) seen.emplace_back(e.id.empty() ? e.info.label : e.id, e.container);
    // before, the row, inner and the menu (no name) in the row, a and b in the menu, after.
    const std::vector<std::pair<std::string, int>> expected{{"before", -1}, {"Row", -1}, {"inner", 1}, {"", 1},
                                                            {"a", 3},       {"b", 3},    {"after", -1}};
    EXPECT_EQ(seen, expected);
    // The comparison above lets the test go on after a failure, so the size is asserted before
    // indexing.
    ASSERT_EQ(elements.size(), 7u);
    EXPECT_EQ(elements[3].info.role, AccessibleRole::menu);
}

TEST(Accessibility, WhatOpensSomethingReadsExpandedExactlyWhileItIsOpen) {
    const auto control = [](const std::string& id, AccessibilityInfo info) {
        return Control(id, ControlActions{.onTap = [] {}, .accessibility = info},
                       [](const ControlState&) { return box(80, 24); });
    };
    struct Case {
        const char* what;
        std::string popoverAnchor;  // a popover open at this control
        std::string openedBy;       // a menu of the window's own open for this control
        // Three states: no value for a control that opens nothing, false while closed, true while
        // open.
        std::optional<bool> dropdown, menuButton, plain;
    };
    // The dropdown sets no expanded state itself, yet is expected to read false when closed; its
    // combo box role is what sets it apart from the plain control. The menu button states false,
    // and that must turn true while something is open for it.
    const Case cases[] = {
        {"nothing open", "", "", false, false, std::nullopt},
        {"the dropdown's popover", "dropdown", "", true, false, std::nullopt},
        {"the menu button's popover", "menu", "", false, true, std::nullopt},
        {"the menu button's own menu window", "", "menu", false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        View tree = VStack(
            {control("dropdown", {.role = AccessibleRole::comboBox, .label = "Every", .value = "20 min"}),
             control("menu", {.label = "More", .expanded = false}), control("plain", {.label = "Go"}),
             // An open fold: nothing it opens is a pop-up, its own state stands.
             control("fold", {.label = "fewer options", .expanded = true})});
        if (!c.popoverAnchor.empty())
            tree = tree.overlay(Popover(PopoverSpec{.anchor = c.popoverAnchor, .id = "pop", .dismiss = [] {}},
                                        Button(
                                            "pop.item", [] {}, Text("Choice"))));
        Environment env;
        // A menu in a window of its own is not in this tree, so the environment tells the layout
        // which control opened it.
        if (!c.openedBy.empty()) env = env.with(openedByKey, c.openedBy);
        // Keyed by id, since an open popover adds elements to the list. Reading with [] adds an
        // empty entry for an unknown id, so absence is checked with contains.
        std::map<std::string, std::optional<bool>> expanded;
        for (const auto& e : layOut(tree, {300, 300}, env).accessibleElements()) expanded[e.id] = e.info.expanded;
        EXPECT_EQ(expanded["dropdown"], c.dropdown);
        EXPECT_EQ(expanded["menu"], c.menuButton);
        EXPECT_EQ(expanded["plain"], c.plain);
        // Holds in every case: neither an open popover nor a menu elsewhere may overwrite the
        // state the fold gives itself.
        EXPECT_EQ(expanded["fold"], true);
        if (!c.popoverAnchor.empty()) {
            EXPECT_EQ(expanded["pop.item"], std::nullopt);
            // The area around it is no control to read.
            EXPECT_FALSE(expanded.contains("pop.outside"));
        }
    }
}
