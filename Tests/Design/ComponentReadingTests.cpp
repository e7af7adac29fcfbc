// What each design-system piece says to a screen reader, from its own view
// laid out off screen: one element each, with the role, words, value and
// hint it carries itself, so no caller can leave them out.

#include <gtest/gtest.h>

#include "DesignTestSupport.hpp"
#include "Tamboro/Plumi/Wordmark.hpp"
#include "Tamboro/UI/BreakScreen/CelebrationPieces.hpp"
#include "Tamboro/UI/BreakScreen/DontWaitControls.hpp"
#include "Tamboro/UI/Design/ProgressBar.hpp"
#include "Tamboro/UI/Design/RevealDots.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/StickerSwitch.hpp"

using namespace plumi;
using namespace plumi::platform;
using namespace plumi::design::testing;

namespace {

// Only the number of rests varies between cases, since the reveal wording is expected to follow
// from it: 3 rests read as 3 of 6, and 9 as fully revealed.
PlumiDay dayWith(std::int64_t rests) { return PlumiDay("2026-03-10", PlumiBase::yuzu, std::nullopt, rests, 0, 3); }

}  // namespace

// Lays each piece out by itself and compares the single element it yields field by field with the
// expected reading.
TEST(ComponentReading, EachPieceIsOneElementWithItsOwnWords) {
    struct Case {
        const char* piece;
        View view;
        AccessibleRole role;
        // Rows may leave out trailing strings. Those become empty and are still compared, so an
        // unexpected value or hint fails the case too.
        std::string label, value, hint;
    };
    // The activity is a meeting, and the button's hint below is expected to speak of it as the
    // call.
    const SmartActivity call{.kind = SmartActivity::Kind::meeting};
    // Several rows pin down what must not change the reading. Dots with showsNext off still speak
    // the next trait, the first argument of a switch does not turn up in its label, and a streak
    // chip's hint is the same for a large unlit chip as for one that sets only its days. The two
    // not-waiting tags read alike whichever flag they get. For the bars, 0.125 is 12.5 percent and
    // reads as 13, and 1.2 reads as 120.
    const std::vector<Case> cases{
        {"reveal dots with their next trait", RevealDots{dayWith(3)}.view(), AccessibleRole::text,
         "3 of 6 revealed, next: rosy cheeks"},
        {"reveal dots that show no words", RevealDots{.day = dayWith(0), .showsNext = false}.view(),
         AccessibleRole::text, "0 of 6 revealed, next: eyes"},
        {"reveal dots, all shown", RevealDots{dayWith(9)}.view(), AccessibleRole::text, "fully revealed"},
        {"a bar past its end reads its value unclamped", ProgressBar{.value = 1.2, .label = "Making the video"}.view(),
         AccessibleRole::progressBar, "Making the video", "120 percent"},
        {"a bar rounds halves away from zero", ProgressBar{.value = 0.125, .label = "Until the break"}.view(),
         AccessibleRole::progressBar, "Until the break", "13 percent"},
        {"a bar without a name is still a bar", ProgressBar{.value = 0.5}.view(), AccessibleRole::progressBar, "",
         "50 percent"},
        {"a lit streak chip", StreakChip{.days = 5, .lit = true}.view(), AccessibleRole::text, "5-day streak", "",
         StreakChip{.days = 5, .lit = true}.helpText()},
        {"an unlit streak chip", StreakChip{.days = 5, .lit = false, .large = true}.view(), AccessibleRole::text,
         "5-day streak. One break today makes it 6.", "", StreakChip{.days = 5}.helpText()},
        {"a switch on", stickerSwitch("on", true, nullptr), AccessibleRole::toggle, "", "On"},
        {"a switch off", stickerSwitch("off", false, nullptr), AccessibleRole::toggle, "", "Off"},
        {"the wordmark lockup", WordmarkLockup{24, Role::wordmarkPlumi(), Role::text(), false, true}.view(),
         AccessibleRole::image, "Tamboro"},
        {"don't wait", DontWaitButton{nullptr, call}.view(), AccessibleRole::button, "Don't wait this time", "",
         "Plumi stops waiting for the call until your next break"},
        {"not waiting, saying how long", NotWaitingControls{nullptr, true}.tag(), AccessibleRole::text,
         "Not waiting until your next break"},
        {"not waiting", NotWaitingControls{nullptr, false}.tag(), AccessibleRole::text,
         "Not waiting until your next break"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        // fixedSize lets the piece take its ideal size inside the 600 by 200 area instead of being
        // fitted to it. The list is copied out, because the layout it comes from is a temporary
        // that ends with this statement.
        const auto elements = layOut(c.view.fixedSize(), {600, 200}).accessibleElements();
        // Stops the test before elements[0] is read from an empty list. It leaves the whole test,
        // so the cases after a wrong count are not run.
        ASSERT_EQ(elements.size(), 1u) << "read as " << elements.size() << " elements";
        const AccessibleElement& e = elements[0];
        EXPECT_EQ(e.info.role, c.role);
        EXPECT_EQ(e.info.label, c.label);
        EXPECT_EQ(e.info.value, c.value);
        EXPECT_EQ(e.info.hint, c.hint);
    }
}
