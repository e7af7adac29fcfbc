// The kit's words: named keys, text modifiers and id scopes.

#include <gtest/gtest.h>

#include <glib.h>

#include <cmath>
#include <string>
#include <vector>

#include "ViewKitTestSupport.hpp"

using namespace plumi;
using namespace plumi::platform;
using namespace plumi::platform::testing;

TEST(NamedKeys, KeysymsMapToTheirNames) {
    struct Case {
        std::uint32_t keysym;
        Key key;
    } cases[] = {
        {0xff0d, Key::enter},     {0xff8d, Key::enter},      {0xff1b, Key::escape},    {0xff09, Key::tab},
        {0xfe20, Key::tab},       {0x20, Key::space},        {0xff08, Key::backspace}, {0xffff, Key::deleteForward},
        {0xff51, Key::leftArrow}, {0xff53, Key::rightArrow}, {0xff52, Key::upArrow},   {0xff54, Key::downArrow},
        {0xff50, Key::home},      {0xff57, Key::end},        {0xff55, Key::pageUp},    {0xff56, Key::pageDown},
        {'a', Key::other},        {0, Key::other},
    };
    for (const Case& c : cases) EXPECT_EQ(keyOf(c.keysym), c.key) << std::hex << c.keysym;
    // A named press comes back as that key.
    for (Key k : {Key::enter, Key::escape, Key::tab, Key::space, Key::end}) EXPECT_EQ(KeyEvent::named(k).key(), k);
    EXPECT_EQ(KeyEvent::named(Key::space).text, " ");
}

TEST(TextModifiers, ActOnTheTextInside) {
    const std::string words = "one two three four five six seven eight nine ten eleven twelve";
    auto height = [](const View& v) { return layOut(v.id("t"), {120, 400}).find("t")->frame.height; };
    const double oneLine = height(Text("one"));
    const double wrapped = height(Text(words));
    EXPECT_GT(wrapped, oneLine * 2.5);
    EXPECT_DOUBLE_EQ(height(Text(words).lineLimit(2)), height(Text("one\ntwo")));
    EXPECT_DOUBLE_EQ(height(Text(words).lineLimit(1)), oneLine);
    EXPECT_GT(height(Text(words).lineSpacing(6)), wrapped + 6);

    // Shrinks to fit rather than cut, down to the factor.
    auto width = [](const View& v, double w) { return layOut(v.id("t"), {w, 100}).find("t")->frame.width; };
    const double full = width(Text("Auto-pause").fixedSize(), 500);
    EXPECT_LE(width(Text("Auto-pause").lineLimit(1).minimumScaleFactor(0.5), full * 0.8), full * 0.8 + 0.01);

    // Case changes what is drawn: upper case is wider than lower here.
    EXPECT_GT(width(Text("quiet").textCase(TextCase::upper).fixedSize(), 500),
              width(Text("QUIET").textCase(TextCase::lower).fixedSize(), 500));

    // Centred lines: the short last line sits in the middle of the long one.
    const double lineWidth = width(Text("mmmm mmmm").fixedSize(), 500);
    const double frameWidth = std::ceil(lineWidth) + 2;
    auto lastLineInk = [&](TextAlignment alignment) {
        Image image = render(
            ZStack({Fill(Color::white()),
                    Text("mmmm mmmm m").multilineTextAlignment(alignment).foregroundColor(Color::black())})
                .frame(FrameSpec{frameWidth, 60}),
            {frameWidth, 60}, 1, Time{800000000}, {}, &sharedResources());
        // The leftmost dark pixel of the lower half.
        for (int x = 0; x < image.width(); ++x) {
            for (int y = image.height() / 2; y < image.height(); ++y) {
                if (image.pixel(x, y).red < 128) return x;
            }
        }
        return -1;
    };
    EXPECT_GT(lastLineInk(TextAlignment::center), lastLineInk(TextAlignment::leading) + 5);
}

TEST(IdScopes, IdsAreBuiltFromTheirContainers) {
    int tapped = 0;
    auto row = [&](const std::string& name) -> View {
        return HStack({Button(
                           "remove", [&] { ++tapped; }, box(20, 20)),
                       box(20, 20).id("icon")})
            .idScope(name);
    };
    View list = VStack({row("first"), row("second")}).idScope("list");
    ViewLayout layout = layOut(list, {100, 100});
    EXPECT_TRUE(layout.control("list.first.remove"));
    EXPECT_TRUE(layout.control("list.second.remove"));
    EXPECT_TRUE(layout.find("list.second.icon"));
    EXPECT_FALSE(layout.control("remove"));
    EXPECT_TRUE(layout.duplicateControlIds().empty());

    // A click reaches the control by its scoped id.
    Rect second = layout.control("list.second.remove")->frame;
    auto hit = layout.controlAt({second.midX(), second.midY()});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->id, "list.second.remove");
}

TEST(IdScopes, DuplicateIdsOfControlsThatTakeInputAreReportedOnce) {
    // Only controls that take input count: decoration, a control that does
    // nothing with input and a copy with hit testing off share ids harmlessly.
    const auto still = [] {
        return Control("label", ControlActions{}, [](const ControlState&) { return box(20, 20); });
    };
    const auto dragged = [] {
        return Control("knob", ControlActions{.onDrag = [](const DragEvent&) {}},
                       [](const ControlState&) { return box(20, 20); });
    };
    View twice = VStack({Button(
                             "planted.save", [] {}, box(20, 20)),
                         Button(
                             "planted.save", [] {}, box(20, 20)),
                         Button(
                             "other", [] {}, box(20, 20)),
                         box(10, 10).id("plain"), box(10, 10).id("plain"), still(), still(), dragged(), dragged(),
                         Button(
                             "leaving", [] {}, box(20, 20)),
                         Button(
                             "leaving", [] {}, box(20, 20))
                             .allowsHitTesting(false)});

    // Every layout checks when asked to (debug builds always do), and
    // warns once per id however many frames repeat it.
    g_setenv("PLUMI_CHECK_CONTROL_IDS", "1", TRUE);
    std::vector<std::string> warnings;
    const guint handler = g_log_set_handler(
        nullptr, G_LOG_LEVEL_WARNING,
        [](const gchar*, GLogLevelFlags, const gchar* message, gpointer into) {
            static_cast<std::vector<std::string>*>(into)->push_back(message);
        },
        &warnings);
    ViewLayout layout = layOut(twice, {100, 400});
    layOut(twice, {100, 400});
    g_log_remove_handler(nullptr, handler);
    g_unsetenv("PLUMI_CHECK_CONTROL_IDS");

    EXPECT_EQ(layout.duplicateControlIds(), (std::vector<std::string>{"knob", "planted.save"}));
    EXPECT_EQ(warnings, (std::vector<std::string>{"more than one control has the id \"knob\"",
                                                  "more than one control has the id \"planted.save\""}));
}
