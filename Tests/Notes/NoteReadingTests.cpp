// What each note says to a screen reader, laid out off screen with a fixed
// clock: the mascot is one element named for the day's creature (a button
// that pokes where a tap pokes it), the heads-up's short button says what it
// does, and a nudge card reads as one element closed by its own action.

#include <gtest/gtest.h>

#include "Support/FakesWorld.hpp"
#include "NotesTesting.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/Plumi/PlumiView.hpp"
#include "Tamboro/UI/Notes/CountdownView.hpp"
#include "Tamboro/UI/Notes/HeadsUpView.hpp"
#include "Tamboro/UI/Notes/ReminderView.hpp"
#include "Tamboro/UI/Notes/ToastView.hpp"

namespace plumi {
namespace {

using platform::AccessibleElement;
using platform::AccessibleRole;
using platform::View;

// Both elementsOf and the hand-made layout further down draw at this instant, and the start times
// given to the views are offsets from it, so no reading depends on when the test runs.
constexpr Time drawnAt{800000000};

// Lays the view out once at the given size, with no window, and returns the elements by value. The
// layout itself is a temporary that is gone on return, so a test that also wants to press a
// control has to build and keep its own layout, as the nudge card test does.
std::vector<AccessibleElement> elementsOf(const View& view, platform::Size size) {
    const platform::Environment env = platform::Environment{}.with(
        platform::fixedClockKey, std::optional(platform::FixedClock{drawnAt, drawnAt - 2}));
    return platform::ViewLayout(view, size, drawnAt, notestest::resources(), env).accessibleElements();
}

// The match is on the whole label, so "5 min" does not find "Snooze 5 min"; the snooze test relies
// on that. The result points into the caller's vector, which must stay alive and unchanged while
// it is used, and is null when no label matches.
const AccessibleElement* labelled(const std::vector<AccessibleElement>& elements, const std::string& label) {
    for (const AccessibleElement& e : elements)
        if (e.info.label == label) return &e;
    return nullptr;
}

// For failure messages: each element goes on its own line with label and id, so a failed lookup
// shows what was there instead.
std::string listed(const std::vector<AccessibleElement>& elements) {
    std::string out;
    for (const AccessibleElement& e : elements) out += "\n  \"" + e.info.label + "\" (" + e.id + ")";
    return out;
}

// GoogleTest builds a new fixture for each test, so no world is shared between them. A test has to
// call makeModel() first, because mascot() and the views read world.model.
struct NoteReading : ::testing::Test {
    fakes::World world;

    // Into the heads-up's time before a quick break that cannot be skipped
    // ahead: the note offers "Snooze 1 min" and "5 min".
    void makeModel() {
        PlumiSettings s = fakes::quickRhythm();
        s.allowSkipInAdvance = false;
        world.saveSettings(s);
        world.saveWelcomedLife();
        world.make();
        world.model->start(false);
        // The condition is "at most 14 s left", not "exactly 14", so a tick that steps over the
        // mark still ends the wait.
        world.tickUntil([&] { return world.model->secondsUntilBreak() <= 14; });
    }
    // Taken from the model's own day rather than written out, so the tests hold whichever creature
    // that day has.
    std::string mascot() const { return accessibilityName(world.model->today()); }
};

TEST_F(NoteReading, EachNoteReadsItsMascotAsOneElementNamedForTheDay) {
    makeModel();
    HeadsUpView headsUp;
    headsUp.model = world.model.get();
    headsUp.hello = std::make_shared<PlumiHello>();
    headsUp.clock = [this] { return world.clock; };
    headsUp.plumi = std::make_shared<PlumiViewState>();
    Toast toast;
    toast.title = "Nice rest";
    toast.mood = PlumiMood::celebrate;
    const PlumiDay day = world.model->today();
    struct Case {
        const char* note;
        View view;
        platform::Size size;
        AccessibleRole role;
        std::string hint;
    };
    // The heads-up and the pill take a raw pointer to the model; the fixture's world owns it and
    // outlives the loop. Only the heads-up row expects a button with a hint.
    const std::vector<Case> cases{
        {"heads-up: its mascot pokes", headsUp.body(), {410, 132}, AccessibleRole::button, "Poke Plumi"},
        {"toast",
         ToastView{toast, day, [] {}, [] {}, nullptr, std::make_shared<PlumiViewState>()}.body(),
         {420, 96},
         AccessibleRole::image,
         ""},
        {"nudge card",
         ReminderView{Toast::blink(2, day), day, 1, nullptr, [] {}, drawnAt - 1, std::make_shared<PlumiViewState>()}
             .body(),
         {340, 146},
         AccessibleRole::text,
         ""},
        {"countdown pill",
         CountdownView{world.model.get(), std::make_shared<PillMemory>(), std::make_shared<PlumiViewState>()}.body(),
         {244, 56},
         AccessibleRole::image,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        const auto elements = elementsOf(c.view, c.size);
        // The card merges its parts, so no element carries the mascot's name as its whole label
        // and the lookup below would find nothing. The card's role is checked in its own test
        // further down.
        if (std::string(c.note) == "nudge card") {
            // The mascot is one of the card's words.
            ASSERT_EQ(elements.size(), 1u) << listed(elements);
            // Searching backwards from position 0 can match only at the very start, so this asks
            // whether the label begins with the mascot's name, a comma and a space.
            EXPECT_EQ(elements[0].info.label.rfind(mascot() + ", ", 0), 0u) << elements[0].info.label;
            continue;
        }
        const AccessibleElement* plumi = labelled(elements, mascot());
        ASSERT_NE(plumi, nullptr) << "no element named \"" << mascot() << "\":" << listed(elements);
        EXPECT_EQ(plumi->info.role, c.role);
        EXPECT_EQ(plumi->info.hint, c.hint);
        // Being pressable must go together with the role: a mascot read as an image offers no
        // press.
        EXPECT_EQ(plumi->pressable, c.role == AccessibleRole::button);
        for (const AccessibleElement& e : elements) EXPECT_FALSE(e.info.label.empty()) << "an unnamed element";
    }
}

TEST_F(NoteReading, TheHeadsUpsShortSnoozeSaysWhatItDoes) {
    makeModel();
    HeadsUpView headsUp;
    headsUp.model = world.model.get();
    headsUp.hello = std::make_shared<PlumiHello>();
    headsUp.clock = [this] { return world.clock; };
    const auto elements = elementsOf(headsUp.body(), {410, 132});
    // makeModel() rules out skipping ahead, which gives the layout with two snoozes, where the
    // second button shows only "5 min". The spoken label has to carry the missing verb, and the
    // short words must not turn up as a label of their own.
    const AccessibleElement* five = labelled(elements, "Snooze 5 min");
    ASSERT_NE(five, nullptr) << listed(elements);
    EXPECT_EQ(five->id, "headsUp.snooze5");
    EXPECT_EQ(five->info.role, AccessibleRole::button);
    EXPECT_FALSE(labelled(elements, "5 min")) << "the button's short words are read as its name";
    EXPECT_TRUE(labelled(elements, "Snooze 1 min"));
}

TEST_F(NoteReading, ANudgeCardIsOneElementWithACloseActionAndItsButtonUnread) {
    makeModel();
    const PlumiDay day = world.model->today();
    int closed = 0;
    const ReminderView card{Toast::blink(2, day),    day,         1,      NudgeReach::reachedSince(drawnAt - 5),
                            [&closed] { ++closed; }, drawnAt - 1, nullptr};
    // Kept in a variable, unlike in elementsOf, because the element's id is looked up in this same
    // layout afterwards to reach its tap action.
    const platform::ViewLayout layout(
        card.body(), {340, 146}, drawnAt, notestest::resources(),
        platform::Environment{}.with(platform::fixedClockKey,
                                     std::optional(platform::FixedClock{drawnAt, drawnAt - 2})));
    const auto reached = layout.accessibleElements();
    ASSERT_EQ(reached.size(), 1u) << "the card's parts or its close button are read apart:" << listed(reached);
    const AccessibleElement& e = reached[0];
    EXPECT_EQ(e.info.role, AccessibleRole::text);
    EXPECT_EQ(e.info.label.rfind(mascot() + ", " + Toast::blink(2, day).title, 0), 0u) << e.info.label;
    EXPECT_EQ(e.info.actionName, "Close");
    EXPECT_TRUE(e.pressable);
    EXPECT_FALSE(e.focusable);
    const auto close = layout.control(e.id);
    // Each link is checked before the next is followed, and the assertion ends the test before
    // onTap could be called through something empty.
    ASSERT_TRUE(close && close->actions && close->actions->onTap);
    close->actions->onTap();
    EXPECT_EQ(closed, 1);
    // Without a reach there is nothing to close.
    const ReminderView still{Toast::blink(2, day), day, 1, nullptr, [] {}, drawnAt - 1, nullptr};
    const auto elements = elementsOf(still.body(), {340, 146});
    ASSERT_EQ(elements.size(), 1u) << listed(elements);
    EXPECT_TRUE(elements[0].info.actionName.empty());
    EXPECT_FALSE(elements[0].pressable);
}

}  // namespace
}  // namespace plumi
