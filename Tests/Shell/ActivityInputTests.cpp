// X11 input as the tick reads it: idle time, key presses and held buttons,
// from synthetic input on the private X server.

#include <sstream>

#include "Platform/Shell/SystemClock.hpp"
#include "Support/Needs.hpp"
#include "Platform/Shell/X11ActivityInput.hpp"
#include "Tamboro/System/Modes/SensingModes.hpp"
#include "ShellTesting.hpp"
#include "SyntheticInput.hpp"

using namespace plumi::platform;
using namespace shelltest;

namespace {

// A clock the test moves by hand, so hold times are exact.
struct HandClock {
    double seconds = 1024;  // whole steps of a power of two stay exact
    MonotonicClock clock() {
        return [this] { return seconds; };
    }
};

// Reads until `done` holds, at most `seconds`, letting the server's events arrive.
ActivityReading readUntil(X11ActivityInput& input, const std::function<bool(const ActivityReading&)>& done,
                          double seconds = 1.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    ActivityReading reading = input.read();
    while (!done(reading) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        reading = input.read();
    }
    return reading;
}

}  // namespace

TEST(X11ActivityInput, NoDisplayMeansNoX11Source) {
    EXPECT_EQ(X11ActivityInput::open("unix:/nonexistent-display-socket:97", systemClock().monotonic), nullptr);
}

#ifdef TAMBORO_HAVE_XTEST
TEST(X11ActivityInput, AKeyPressBringsTheKeyTimeBackToZero) {
    SHELL_NEEDS_DISPLAY();
    SyntheticInput user;
    TESTS_NEED(user.ready(), "XTest on the private X server");
    HandClock hand;
    auto input = X11ActivityInput::open(nullptr, hand.clock());
    ASSERT_TRUE(input);
    ASSERT_TRUE(input->seesKeys());

    ActivityReading before = input->read();
    EXPECT_EQ(before.secondsSinceKeyDown, noKeyPressSeen) << "no key seen yet reads as long ago";
    EXPECT_FALSE(before.leftButtonHeldFor);

    user.key(XK_a);
    ActivityReading after = readUntil(*input, [](const ActivityReading& r) { return r.secondsSinceKeyDown == 0; });
    EXPECT_EQ(after.secondsSinceKeyDown, 0);
    EXPECT_LT(after.idleSeconds, 1.0);

    hand.seconds += 7.5;
    EXPECT_DOUBLE_EQ(input->read().secondsSinceKeyDown, 7.5);

    // Pointer motion and clicks are input, not key presses.
    user.move(200, 200);
    user.button(1, true);
    user.button(1, false);
    hand.seconds += 1;
    ActivityReading later = readUntil(*input, [](const ActivityReading&) { return true; });
    EXPECT_DOUBLE_EQ(later.secondsSinceKeyDown, 8.5);
}

// The diagnosis reads the key-press time from the source the smart pause
// reads: a key pressed while it listens is a time in tenths of a second.
TEST(X11ActivityInput, TheDiagnosisTellsTheTimeSinceAKeyPressItHeard) {
    SHELL_NEEDS_DISPLAY();
    SyntheticInput user;
    TESTS_NEED(user.ready(), "XTest on the test's Xvfb (Debian package libxtst6)");
    auto input = X11ActivityInput::open(nullptr, systemClock().monotonic);
    ASSERT_TRUE(input);
    const std::string label = "since key press:  ";
    const auto keyLine = [&] {
        std::ostringstream out;
        plumi::runDiagnose("/tmp/data", plumi::DetectorSettings{}, plumi::platform::systemClock(), out, input.get());
        std::istringstream lines(out.str());
        std::string line;
        while (std::getline(lines, line))
            if (line.rfind(label, 0) == 0) return line.substr(label.size());
        return std::string("(no line)");
    };
    EXPECT_NE(keyLine().find(" or more (no key press since the report began)"), std::string::npos);

    user.key(XK_a);
    readUntil(*input, [](const ActivityReading& r) { return r.secondsSinceKeyDown < noKeyPressSeen; });
    const std::string heard = keyLine();
    std::size_t used = 0;
    const double seconds = std::stod(heard, &used);
    EXPECT_EQ(used, heard.size()) << heard;  // only the number
    EXPECT_GE(seconds, 0);
    EXPECT_LT(seconds, 60);
}

TEST(X11ActivityInput, AHeldButtonCountsFromItsPress) {
    SHELL_NEEDS_DISPLAY();
    SyntheticInput user;
    TESTS_NEED(user.ready(), "XTest on the private X server");
    HandClock hand;
    auto input = X11ActivityInput::open(nullptr, hand.clock());
    ASSERT_TRUE(input);
    // The pointer's state is asked only at the first read and while a
    // button is held: every press comes as a raw event.
    const auto pointerQuestionsOfARead = [&] {
        const int before = input->pointerQuestions();
        input->read();
        return input->pointerQuestions() - before;
    };
    EXPECT_EQ(pointerQuestionsOfARead(), 1);
    EXPECT_EQ(pointerQuestionsOfARead(), 0);

    user.button(1, true);
    ActivityReading pressed = readUntil(*input,
                                        [](const ActivityReading& r) { return r.leftButtonHeldFor.has_value(); });
    ASSERT_TRUE(pressed.leftButtonHeldFor);
    EXPECT_EQ(*pressed.leftButtonHeldFor, 0);
    EXPECT_FALSE(pressed.rightButtonHeldFor);
    EXPECT_EQ(pointerQuestionsOfARead(), 1) << "a held button is checked at every read";

    hand.seconds += 0.5;
    user.button(3, true);
    ActivityReading both = readUntil(*input, [](const ActivityReading& r) { return r.rightButtonHeldFor.has_value(); });
    EXPECT_DOUBLE_EQ(both.leftButtonHeldFor.value_or(-1), 0.5);
    EXPECT_DOUBLE_EQ(both.rightButtonHeldFor.value_or(-1), 0);

    user.button(1, false);
    user.button(3, false);
    ActivityReading released = readUntil(
        *input, [](const ActivityReading& r) { return !r.leftButtonHeldFor && !r.rightButtonHeldFor; });
    EXPECT_FALSE(released.leftButtonHeldFor);
    EXPECT_FALSE(released.rightButtonHeldFor);
    EXPECT_EQ(pointerQuestionsOfARead(), 0);

    // The scroll wheel is a press and release at once: never a hold.
    user.button(4, true);
    user.button(4, false);
    hand.seconds += 1;
    EXPECT_FALSE(readUntil(*input, [](const ActivityReading&) { return true; }).leftButtonHeldFor);

    // A button already down when the input opens sent no raw event: the
    // first read still sees it.
    user.button(1, true);
    auto later = X11ActivityInput::open(nullptr, hand.clock());
    ASSERT_TRUE(later);
    EXPECT_TRUE(later->read().leftButtonHeldFor.has_value());
    user.button(1, false);
}

// At rest the tick asks the server nothing: after a second without input
// the idle time is counted on, until input comes (a pointer move, which
// sends no raw event, included).
TEST(X11ActivityInput, AtRestTheIdleTimeIsCountedOnUntilInputComes) {
    SHELL_NEEDS_DISPLAY();
    SyntheticInput user;
    TESTS_NEED(user.ready(), "XTest on the private X server");
    HandClock hand;
    auto input = X11ActivityInput::open(nullptr, hand.clock());
    ASSERT_TRUE(input);
    // The hand clock stands still while the server's own idle time moves.
    user.move(100, 100);
    const ActivityReading rested = readUntil(
        *input, [](const ActivityReading& r) { return r.idleSeconds >= 1.0; }, 20);
    ASSERT_GE(rested.idleSeconds, 1.0);
    const int asked = input->idleQuestions();
    hand.seconds += 5;
    EXPECT_DOUBLE_EQ(input->read().idleSeconds, rested.idleSeconds + 5);
    hand.seconds += 1;
    EXPECT_DOUBLE_EQ(input->read().idleSeconds, rested.idleSeconds + 6);
    EXPECT_EQ(input->idleQuestions(), asked) << "an idle user's reads asked the server";

    user.move(300, 300);
    const ActivityReading moved = readUntil(
        *input, [](const ActivityReading& r) { return r.idleSeconds < 1.0; }, 20);
    EXPECT_LT(moved.idleSeconds, 1.0) << "a pointer move did not end the idle time";
    EXPECT_GT(input->idleQuestions(), asked);
}

TEST(X11ActivityInput, KeysArriveOnTheLoopBetweenReads) {
    SHELL_NEEDS_DISPLAY();
    SyntheticInput user;
    TESTS_NEED(user.ready(), "XTest on the private X server");
    HandClock hand;
    auto input = X11ActivityInput::open(nullptr, hand.clock());
    ASSERT_TRUE(input);
    input->read();
    user.key(XK_b);
    // The loop stamps the press when it comes in, not at the next read.
    shelltest::spinFor(0.2);
    hand.seconds += 2;
    EXPECT_DOUBLE_EQ(input->read().secondsSinceKeyDown, 2);
}
#endif
