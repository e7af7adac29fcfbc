// The social cut: reading and refusing timelines, the stage's scene picking,
// zoom and wipe, the captions' lines and timing, the flow rows, each scene's
// beats, and the whole mode run without a display through the real ffmpeg.

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <fstream>
#include <memory>

#include "Platform/Geometry.hpp"
#include "Platform/Image.hpp"
#include "Support/TempFolder.hpp"
#include "Tools/StagedClock.hpp"
#include "Support/TextFiles.hpp"
#include "Tamboro/Tools/Stage/SceneRamp.hpp"
#include "Tamboro/Tools/Social/FlowLayout.hpp"
#include "Tamboro/Tools/Social/KineticCaptions.hpp"
#include "Tamboro/Tools/Social/SocialBeats.hpp"
#include "Tamboro/Tools/Social/SocialStage.hpp"
#include "Tamboro/Tools/Social/SocialTimeline.hpp"
#include "Tamboro/Tools/Video/VideoMaker.hpp"
#include "Tools/VideoModeSupport.hpp"

using namespace plumi;
namespace fs = std::filesystem;

namespace {

// Checks the social cut from the inside out. First come the parts that map a time to a value
// (scene index, zoom, wipe, caption look, beats), compared with numbers worked out by hand. Then
// the stage is drawn in memory and single pixels are read. Last, the program itself is run on a
// timeline file and its exit status, messages and video are examined. The fixture named here feeds
// the reading, drawing and whole-run tests, and broken inputs are made by editing its text, so a
// change to the fixture can move expected values in many places.
const fs::path cutFixture = fs::path(TAMBORO_FIXTURES) / "Timelines" / "social.json";

// The cues stay empty because the stage tests that use this look at the id and the start, and in
// one case the order in the list.
SocialTimeline::Scene scene(std::string id, double start, double duration = 1) {
    return {.id = std::move(id), .start = start, .duration = duration, .cues = {}};
}

// Each word lasts 0.3 s and starts 0.4 s after the one before, leaving an even 0.1 s gap. The
// line-breaking cases therefore differ only in their texts and their maximum, not in their pauses.
std::vector<SocialTimeline::Word> words(const std::vector<std::string>& texts) {
    std::vector<SocialTimeline::Word> out;
    double t = 0;
    for (const std::string& text : texts) {
        out.push_back({.text = text, .start = t, .end = t + 0.3});
        t += 0.4;
    }
    return out;
}

std::string fixtureText() { return testsupport::readFile(cutFixture); }

// Replaces the first match only. If the wanted text is gone from the fixture, the expectation
// fails and names it; without that check the unchanged, valid text would go on as a supposedly
// broken case and the failure would be hard to place.
std::string cutReplaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

TEST(SocialTimeline, ReadsTheExampleAndRefusesBrokenFiles) {
    // The result is an optional, and the lines below look inside it, so an unreadable fixture has
    // to stop the test here.
    const std::optional<SocialTimeline> good = SocialTimeline::read(cutFixture);
    ASSERT_TRUE(good);
    EXPECT_EQ(good->width, 1080);
    EXPECT_EQ(good->scenes.size(), 8u);
    EXPECT_EQ(good->scenes[1].cues.size(), 5u);
    EXPECT_EQ(good->words[2].text, "break,");

    const std::string text = fixtureText();
    // Each refusal says what is wrong and where.
    struct Case {
        // The case's name for failure messages, the whole file content, and the start of the
        // expected reason.
        const char* what;
        std::string json;
        std::string why;
    };
    // The edits keep the JSON well formed, so the refusal comes from the field and not from the
    // parser. For an empty scene list the text becomes "scenes": [], "old": [ and the former
    // scenes turn into the value of a key that is not complained about. Reasons inside a list
    // carry the position, as in scenes[0] or words[0].
    const std::vector<Case> broken{
        {"not JSON", "{\"width\": 1080,", "it is not JSON: parse error at line 1, column 16: "},
        {"not an object", "[1, 2]", "it is not a JSON object"},
        {"missing fps", cutReplaced(text, "\"fps\": 10,", ""), "\"fps\" is missing"},
        {"width as text", cutReplaced(text, "\"width\": 1080", "\"width\": \"1080\""), "\"width\" is not a number"},
        {"no scenes", cutReplaced(text, "\"scenes\": [", "\"scenes\": [], \"old\": ["), "\"scenes\" is empty"},
        {"negative duration", cutReplaced(text, "\"duration\": 1, \"cues\": [0.4", "\"duration\": -1, \"cues\": [0.4"),
         "scenes[0]: \"duration\" is -1, outside 0 to 3600"},
        {"zero fps", cutReplaced(text, "\"fps\": 10", "\"fps\": 0"), "\"fps\" is 0, not above 0"},
        {"huge canvas", cutReplaced(text, "\"height\": 1920", "\"height\": 1e9"),
         "\"height\" is 1e+09, outside 16 to 8192"},
        {"endless video", cutReplaced(text, "\"total\": 8", "\"total\": 1e7"), "\"total\" is 1e+07, outside 0 to 3600"},
        {"cue as text", cutReplaced(text, "[0.4, 0.7]", "[\"0.4\"]"), "scenes[0]: \"cues\"[0] is not a number"},
        {"word without end", cutReplaced(text, ", \"end\": 0.3}", "}"), "words[0]: \"end\" is missing"},
    };
    testsupport::TempFolder folder;
    for (const Case& c : broken) {
        // The unnamed stream is closed at the end of this statement, which puts the text on disk
        // before read() opens the file. Each case overwrites the one before.
        std::ofstream(folder / "t.json") << c.json;
        // A fresh string for each case, so a reason left by an earlier refusal cannot satisfy this
        // one.
        std::string why;
        EXPECT_FALSE(SocialTimeline::read(folder / "t.json", &why)) << c.what;
        // Only the beginning is compared, because after a parse error's position the message goes
        // on in the parser's own words.
        EXPECT_EQ(why.substr(0, c.why.size()), c.why) << c.what << ": " << why;
    }
    std::string why;
    EXPECT_FALSE(SocialTimeline::read(folder / "missing.json", &why));
    EXPECT_EQ(why, "there is no such file");
}

TEST(SocialStage, PicksTheLastStartedSceneInFileOrder) {
    const std::vector<SocialTimeline::Scene> scenes{scene("hook", 0), scene("grow", 2), scene("outro", 5)};
    // A start belongs to its own scene: at 1.99 the hook still runs, and at exactly 2.0 the second
    // scene has taken over. Past the last start the last scene stays, however late the time.
    EXPECT_EQ(SocialStage::sceneIndex(scenes, 1.99), 0u);
    EXPECT_EQ(SocialStage::sceneIndex(scenes, 2.0), 1u);
    EXPECT_EQ(SocialStage::sceneIndex(scenes, 99), 2u);
    EXPECT_NEAR(SocialStage::sceneTime(scenes[0], 1.99).t, 1.99, 1e-12);
    // Before every start: scene 0 with a negative local time.
    const std::vector<SocialTimeline::Scene> late{scene("hook", 0.5), scene("grow", 2)};
    EXPECT_EQ(SocialStage::sceneIndex(late, 0), 0u);
    EXPECT_DOUBLE_EQ(SocialStage::sceneTime(late[0], 0).t, -0.5);
    // A later entry with an earlier start wins.
    const std::vector<SocialTimeline::Scene> crossed{scene("hook", 0), scene("grow", 3), scene("week", 1)};
    // At 4 both "grow" (start 3) and "week" (start 1) have begun. The position in the list decides
    // and not the later start, so the answer is index 2.
    EXPECT_EQ(SocialStage::sceneIndex(crossed, 4), 2u);
}

TEST(SocialStage, ZoomSpringsBackAndPushesIn) {
    // The zoom is a product of two parts: a spring of 1 + 0.07 × (1 - t/0.28)², and a slow push of
    // 1 + 0.03 × t/duration. At 0 the push is still 1 and the spring gives the full 1.07.
    EXPECT_NEAR(SocialStage::zoom(0, 3), 1.07, 1e-12);
    // At 0.28 the spring has run out, leaving the push alone: 0.03 × 0.28 / 3 = 0.0028.
    EXPECT_NEAR(SocialStage::zoom(0.28, 3), 1 + 0.03 * 0.28 / 3, 1e-12);
    // Neither part is clamped before the start. Half a second early the push is 0.985 and the
    // spring about 1.543, together about 1.52.
    EXPECT_NEAR(SocialStage::zoom(-0.5, 1), (1 - 0.015) * (1 + 0.07 * std::pow(1 + 0.5 / 0.28, 2)), 1e-12);
    // A short scene pushes in over a whole second.
    EXPECT_NEAR(SocialStage::zoom(0.5, 0.5), 1.015, 1e-12);
    // The push is complete after one second although the scene was only 0.5 long. A divisor of at
    // least one second also keeps the zero duration on the next line from dividing by zero, and
    // the push stops at 1.03.
    EXPECT_NEAR(SocialStage::zoom(1.0, 0.5), 1.03, 1e-12);
    EXPECT_NEAR(SocialStage::zoom(10, 0), 1.03, 1e-12);
}

// The wipe lasts half a second centred on the outro's start. For a start at 5 it runs from 4.75 to
// 5.25, so 4.76 gives 0.01 / 0.5 = 0.02 and 5.0 gives 0.5. At 5.25 it has already ended, and the
// second outro at 8 gets none.
TEST(SocialStage, WipeRunsAroundTheFirstOutroOnly) {
    SocialTimeline timeline;
    timeline.scenes = {scene("hook", 0), scene("grow", 2), scene("outro", 5), scene("outro", 8)};
    struct Case {
        double t;
        std::optional<double> progress;
    };
    for (const Case& c : {Case{4.74, std::nullopt}, Case{4.76, 0.02}, Case{5.0, 0.5}, Case{5.2, 0.9},
                          Case{5.25, std::nullopt}, Case{8.0, std::nullopt}}) {
        const auto progress = SocialStage::wipe(timeline, c.t);
        // Both must be present or both absent before either is read; the comparison below relies
        // on this stop.
        ASSERT_EQ(progress.has_value(), c.progress.has_value()) << c.t;
        if (progress) {
            EXPECT_NEAR(*progress, *c.progress, 1e-9) << c.t;
        }
    }
    // The wipe is found by the scene id "outro", not by being last: with both ids renamed there is
    // none, even at the old start.
    timeline.scenes[2].id = "end";
    timeline.scenes[3].id = "credits";
    EXPECT_FALSE(SocialStage::wipe(timeline, 5.0));
}

TEST(SocialStage, HookCaptionPopsInAndFadesOutAtTheNominalEnd) {
    // The pop begins part of the way in, at pop(0.3), and is settled at 0.28. The fade takes the
    // last quarter second: for a length of 3, 2.875 leaves 0.125 / 0.25 = 0.5. Past the end the
    // opacity stays at 0 and does not go negative.
    EXPECT_NEAR(SocialStage::hookScale(0), promo::pop(0.3), 1e-12);
    EXPECT_NEAR(SocialStage::hookScale(0.28), 1, 1e-12);
    EXPECT_DOUBLE_EQ(SocialStage::hookOpacity(2.75, 3), 1);
    EXPECT_NEAR(SocialStage::hookOpacity(2.875, 3), 0.5, 1e-12);
    EXPECT_DOUBLE_EQ(SocialStage::hookOpacity(3, 3), 0);
    EXPECT_DOUBLE_EQ(SocialStage::hookOpacity(9, 3), 0);
}

TEST(SceneRamp, RampsOfNoLengthOrBackwardsAreSteps) {
    EXPECT_DOUBLE_EQ(promo::sceneRamp(0.5, 0, 1), 0.5);
    EXPECT_DOUBLE_EQ(promo::sceneRamp(-1, 0, 1), 0);
    // An end equal to the start, then one before it. Both act as a step at 0.3, with the start
    // itself already counting as 1, so a division by a zero or negative length never shows in the
    // result.
    for (double b : {0.3, 0.1}) {
        EXPECT_DOUBLE_EQ(promo::sceneRamp(0.29, 0.3, b), 0) << b;
        EXPECT_DOUBLE_EQ(promo::sceneRamp(0.3, 0.3, b), 1) << b;
        EXPECT_DOUBLE_EQ(promo::sceneRamp(9, 0.3, b), 1) << b;
    }
}

TEST(KineticCaptions, BreaksPhrasesIntoEvenLines) {
    using Line = KineticCaptions::Line;
    // Each expected line is a half-open range of word indices: {1, 4} holds words 1, 2 and 3.
    struct Case {
        std::vector<std::string> texts;
        int max;
        std::vector<Line> lines;
    };
    // A phrase is split off first at its closing punctuation, then spread over as few lines as the
    // maximum allows, with the longer lines first. Ten words with a maximum of 4 need three lines,
    // 4 + 3 + 3, and not 4 + 4 + 2. Both the single ellipsis character and three dots close a
    // phrase, but "no!)" does not, as its last character is the bracket. An empty word still takes
    // a place, and no words give no lines.
    const std::vector<Case> cases{
        {{"a,", "b", "c", "d.", "e", "f."}, 4, {{0, 1}, {1, 4}, {4, 6}}},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9"}, 4, {{0, 3}, {3, 6}, {6, 9}}},
        {{"1", "2", "3", "4", "5", "6"}, 4, {{0, 3}, {3, 6}}},
        {{"1", "2", "3", "4", "5"}, 4, {{0, 3}, {3, 5}}},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 4, {{0, 4}, {4, 7}, {7, 10}}},
        {{"1", "2", "3", "4"}, 4, {{0, 4}}},
        {{"so\u2026", "wait", "what...", "no!)", "end"}, 6, {{0, 1}, {1, 3}, {3, 5}}},
        {{"", "a"}, 1, {{0, 1}, {1, 2}}},
        {{}, 4, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(KineticCaptions::lines(words(c.texts), c.max), c.lines) << c.texts.size();
}

TEST(KineticCaptions, LineTimingHoldAndHighlights) {
    // Two phrases more than 0.98 s apart.
    std::vector<SocialTimeline::Word> ws{
        {"one", 1.0, 1.2}, {"two.", 1.3, 1.5}, {"three", 4.0, 4.2}, {"four", 4.3, 4.6}};
    // A line appears 0.08 s before its first word, so 1.0 - 0.08 = 0.92 is the first moment with a
    // caption. It holds until 0.9 s after its last word. Lines separated by more than 0.08 + 0.9 =
    // 0.98 s therefore leave an empty stretch between them.
    EXPECT_FALSE(KineticCaptions::frame(ws, 0.91, true));
    const auto first = KineticCaptions::frame(ws, 0.92, true);
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->scale, 0.8, 1e-9);
    // The whole line is laid out at once, with neither word highlighted yet, because "one" only
    // begins at 1.0.
    EXPECT_EQ(first->words, (std::vector<KineticCaptions::WordLook>{{false, false}, {false, false}}));
    const auto speaking = KineticCaptions::frame(ws, 1.15, true);
    ASSERT_TRUE(speaking);
    EXPECT_DOUBLE_EQ(speaking->scale, 1);
    EXPECT_EQ(speaking->words, (std::vector<KineticCaptions::WordLook>{{true, true}, {false, false}}));
    // In the gap between the hold and the next line: nothing.
    EXPECT_TRUE(KineticCaptions::frame(ws, 2.4, true));
    // "two." ends at 1.5, so its line is held to 2.4 inclusive. The next line is not due before
    // 4.0 - 0.08 = 3.92.
    EXPECT_FALSE(KineticCaptions::frame(ws, 2.41, true));
    // The last word stays lit until its line goes at end + 0.9.
    const auto last = KineticCaptions::frame(ws, 5.5, true);
    ASSERT_TRUE(last);
    // The range counts from the start of the whole word list, not from the phrase, while the looks
    // in words are counted within the line: words[1] is "four".
    EXPECT_EQ(last->line, (KineticCaptions::Line{2, 4}));
    EXPECT_TRUE(last->words[1].active);
    EXPECT_FALSE(KineticCaptions::frame(ws, 5.51, true));
}

TEST(FlowLayout, WrapsIntoRowsAndGivesWideItemsARowOfTheirOwn) {
    const std::vector<platform::Size> sizes{{100, 40}, {100, 50}, {300, 40}, {50, 30}, {50, 30}};
    // The first two items take 100 + 10 + 100 = 210 of the 250. The third, at 300, fits no row and
    // is still placed, alone. The last two share a row, and a row is as high as its tallest item.
    const auto rows = FlowLayout::arrange(250, sizes, 10);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].items, (std::vector<std::size_t>{0, 1}));
    EXPECT_DOUBLE_EQ(rows[0].width, 210);
    EXPECT_DOUBLE_EQ(rows[0].height, 50);
    EXPECT_EQ(rows[1].items, (std::vector<std::size_t>{2}));
    EXPECT_EQ(rows[2].items, (std::vector<std::size_t>{3, 4}));
    // The 4 is the space between rows, apart from the 10 between items. The width is that of the
    // widest row, 300, even though this exceeds the 250 asked for; three rows have two gaps, hence
    // the 8.
    const platform::Size size = FlowLayout::size(rows, 4);
    EXPECT_DOUBLE_EQ(size.width, 300);
    EXPECT_DOUBLE_EQ(size.height, 50 + 40 + 30 + 8);
    EXPECT_TRUE(FlowLayout::arrange(100, {}, 10).empty());
}

TEST(SocialBeats, HookAndGrow) {
    using SocialBeats::Gesture;
    EXPECT_FALSE(SocialBeats::hook(1.39, {}).reaction);
    // A reaction carries the moment it began, not the current time, so its animation can be worked
    // out from the time elapsed since. Without cues the stretch starts at 1.4 and the hop at 3.0.
    EXPECT_EQ(SocialBeats::hook(1.4, {}).reaction, (Gesture{PlumiGesture::stretch, 1.4}));
    EXPECT_EQ(SocialBeats::hook(3.0, {}).reaction, (Gesture{PlumiGesture::hop, 3.0}));
    EXPECT_TRUE(SocialBeats::hook(3.0, {}).secondBurst);
    // The second cue places the hop. At 2.2 that cue, 2.0, has passed although the first, 2.5, has
    // not, so cues out of order still give the hop.
    EXPECT_EQ(SocialBeats::hook(2.2, {2.5, 2.0}).reaction, (Gesture{PlumiGesture::hop, 2.0}));
    EXPECT_NEAR(SocialBeats::hook(0, {}).scale, 0.785, 1e-3);

    struct Case {
        double t;
        std::size_t revealed;
        std::optional<std::string> label;
        double event;
    };
    const std::vector<double> cues{0.6, 1.4, 2.2};
    // Each of the three cues reveals one trait, shows its label and becomes the latest event. By
    // 3.3 the label is gone, yet the event stays at 2.2. The remaining traits come after the spin
    // without moving the event, and it jumps to 4.45 when growth is complete.
    for (const Case& c : {Case{0.5, 0, std::nullopt, 0}, Case{0.6, 1, "+ eyes", 0.6}, Case{1.4, 2, "+ a face", 1.4},
                          Case{2.2, 3, "+ tiny paws", 2.2}, Case{3.3, 3, std::nullopt, 2.2},
                          Case{3.986, 6, std::nullopt, 2.2}, Case{4.45, 6, "fully grown!", 4.45}}) {
        const SocialBeats::Grow g = SocialBeats::grow(c.t, 5, cues);
        EXPECT_EQ(g.revealed, c.revealed) << c.t;
        EXPECT_EQ(g.label, c.label) << c.t;
        EXPECT_NEAR(g.event, c.event, 1e-9) << c.t;
    }
    EXPECT_EQ(SocialBeats::grow(3.3, 5, cues).reaction, (Gesture{PlumiGesture::spin, 3.3}));
    EXPECT_NEAR(SocialBeats::grow(9, 5, cues).scale, 1.1, 1e-9);
    // Five cues fix the spin and the full time whatever the length.
    const SocialBeats::Grow five = SocialBeats::grow(2.0, 20, {0.5, 1.0, 1.5, 2.0, 3.0});
    // The fourth cue, 2.0, is the spin and the fifth, 3.0, the full time, even in a scene 20 s
    // long.
    EXPECT_EQ(five.reaction, (Gesture{PlumiGesture::spin, 2.0}));
    EXPECT_TRUE(SocialBeats::grow(3.0, 20, {0.5, 1.0, 1.5, 2.0, 3.0}).full);
    // No cues at all: every trait at once, counted from the spin.
    for (double t = 0; t < 6; t += 0.01) {
        // Steps finely from the start to beyond the scene's end, so a division by zero or a root
        // gone wrong at a single moment would be caught as a value that is not finite.
        const SocialBeats::Grow g = SocialBeats::grow(t, 5, {});
        EXPECT_TRUE(std::isfinite(g.scale) && std::isfinite(g.event)) << t;
    }
    EXPECT_EQ(SocialBeats::grow(4.0, 5, {}).revealed, 6u);
    EXPECT_NEAR(SocialBeats::grow(4.0, 5, {}).event, 3.3, 1e-9);
}

TEST(SocialBeats, WindowFlavorsAndNudges) {
    const auto none = SocialBeats::window(0, {}, true, 1080);
    EXPECT_DOUBLE_EQ(none.arrival, 1.5);
    EXPECT_DOUBLE_EQ(none.cut, 2.65);
    // One cue is not enough to move the cut, which stays at 2.65. With a second cue at 2.0 it
    // falls at 1.65, 0.35 s ahead of that cue.
    EXPECT_DOUBLE_EQ(SocialBeats::window(0, {1.0}, true, 1080).cut, 2.65);
    EXPECT_DOUBLE_EQ(SocialBeats::window(0, {1.0, 2.0}, true, 1080).cut, 1.65);
    EXPECT_TRUE(SocialBeats::window(2.65, {}, true, 1080).windowShot);
    // At the cut the pop has its starting value of 0.0001 and not zero, so the scale is a hair
    // above 0.94. It reaches 1 by 3.05, 0.4 s later.
    EXPECT_NEAR(SocialBeats::window(2.65, {}, true, 1080).windowScale, 0.94 + 0.06 * 0.0001, 1e-12);
    EXPECT_DOUBLE_EQ(SocialBeats::window(3.05, {}, true, 1080).windowScale, 1);
    // Before it arrives the note waits about 900 to the right of its resting place at 550, which
    // is beyond a canvas 1080 wide. On the wide canvas it rests 470 in from the right edge.
    EXPECT_NEAR(SocialBeats::window(1.0, {}, true, 1080).noteX, 550 + 900 * (1 - 0.0001), 1e-9);
    EXPECT_DOUBLE_EQ(SocialBeats::window(1.75, {}, false, 1920).noteX, 1920 - 470);

    EXPECT_DOUBLE_EQ(SocialBeats::flavorCellScale(17, 0.35), 0.0001);
    // Cell 0 starts at 0.08 and takes 0.35 s, so at 0.35 it is 0.27 into its pop. Cell 17 has not
    // begun by then and is full at 1.025, which fits a delay of 0.035 s for each cell: 0.08 + 17 ×
    // 0.035 + 0.35.
    EXPECT_NEAR(SocialBeats::flavorCellScale(0, 0.35), promo::pop(0.27 / 0.35), 1e-12);
    EXPECT_DOUBLE_EQ(SocialBeats::flavorCellScale(17, 1.025), 1);

    EXPECT_DOUBLE_EQ(SocialBeats::nudges(0.62, {}).veil, 0);
    EXPECT_DOUBLE_EQ(SocialBeats::nudges(0.85, {}).veil, 1);
    // A single cue replaces the first arrival only. The others keep their usual 1.1 and 1.6, so
    // the arrivals need not be in rising order.
    const auto late = SocialBeats::nudges(0, {2.0});
    EXPECT_EQ(late.arrivals, (std::array<double, 3>{2.0, 1.1, 1.6}));
}

TEST(SocialBeats, PokeWeekAndOutro) {
    const auto defaults = SocialBeats::poke(1.4, {}, 1080, true);
    // Times built up in steps of 0.4 pick up rounding, so they are compared with a tolerance. Cues
    // taken over as they stand are compared exactly.
    const auto near = [](const std::array<double, 4>& got, const std::array<double, 4>& want) {
        for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(got[k], want[k], 1e-9) << k;
    };
    near(defaults.times, {1.4, 1.8, 2.2, 2.6});
    EXPECT_EQ(defaults.count, 1u);
    EXPECT_TRUE(defaults.pressed);
    // The press goes down 0.08 s ahead of the poke at 1.4, so that the pointer is already pressing
    // when the reaction starts.
    EXPECT_TRUE(SocialBeats::poke(1.32, {}, 1080, true).pressed);
    EXPECT_FALSE(SocialBeats::poke(1.30, {}, 1080, true).pressed);
    // With enough cues the first four are used and a fifth is ignored. With only two, as below,
    // the first is kept and the rest follow it at 0.4 s steps, so the cue at 1.0 has no effect.
    EXPECT_EQ(SocialBeats::poke(0, {0.8, 1.0, 1.5, 2.5, 3.0}, 1080, true).times,
              (std::array<double, 4>{0.8, 1.0, 1.5, 2.5}));
    near(SocialBeats::poke(0, {0.8, 1.0}, 1080, true).times, {0.8, 1.2, 1.6, 2.0});
    // The pointer rests at its start before the glide and at its end after.
    const auto before = SocialBeats::poke(0.7, {}, 1080, true);
    // The starting place, 540 + 0.9 × 720 = 1188, is off the right edge of the 1080 canvas. The
    // glide ends at 756, before the poke at 1.4.
    EXPECT_DOUBLE_EQ(before.pointer.x, 540 + 0.9 * 720);
    const auto after = SocialBeats::poke(1.35, {}, 1080, true);
    EXPECT_NEAR(after.pointer.x, 540 + 0.3 * 720, 1e-9);
    // A first poke at once leaves no glide, and nothing turns into not-a-number.
    for (double c0 : {0.05, 0.0, -1.0}) {
        const auto p = SocialBeats::poke(0.0, {c0}, 1080, true);
        EXPECT_TRUE(std::isfinite(p.pointer.x) && std::isfinite(p.pointer.y) && std::isfinite(p.gaze.x)) << c0;
    }
    PlumiDay shy("d", PlumiBase::plain, std::nullopt, 6, 0, 3);
    shy.traits.personality = PlumiPersonality::shy;
    EXPECT_EQ(SocialBeats::pokeGesture(2, shy), PlumiGesture::peek);
    EXPECT_EQ(SocialBeats::pokeGesture(4, shy), PlumiGesture::dizzy);

    std::vector<PlumiDay> week;
    // Seven days that are alike but for their ids. Differences between their reactions below come
    // from a day's place in the week, or from the single rest given to day 1.
    for (int i = 0; i < 7; ++i) week.emplace_back("d" + std::to_string(i), PlumiBase::plain, std::nullopt, 6, 0, 3);
    week[1].rests = 1;  // no paws yet
    // The hellos are staggered: at 0.26 the first two days have begun and the third has not, so
    // its entry is empty.
    const auto hello = SocialBeats::weekReactions(0.26, {}, week);
    EXPECT_TRUE(hello[0] && hello[1]);
    EXPECT_FALSE(hello[2]);
    EXPECT_EQ(hello[1]->gesture, PlumiGesture::boop);
    // The second round is staggered too. At 2.5 days 0 and 5 have moved on, while day 3 still
    // reports the hello it began at 0.45.
    const auto silly = SocialBeats::weekReactions(2.5, {}, week);
    EXPECT_EQ(silly[0]->gesture, PlumiGesture::dizzy);
    EXPECT_EQ(silly[5]->gesture, PlumiGesture::hop);
    EXPECT_DOUBLE_EQ(silly[3]->at, 0.45);  // still its hello
    const auto waves = SocialBeats::weekReactions(2.9, {}, week);
    EXPECT_EQ(waves[1]->gesture, PlumiGesture::dizzy);
    EXPECT_EQ(waves[2]->gesture, PlumiGesture::flop);
    EXPECT_NEAR(waves[2]->at, 2.9, 1e-9);
    // The pan runs from +540 to -540 over the scene's length, and is off when the last argument is
    // false. In a scene of only 0.05 s it is finished by 0.2 and stays at its end.
    EXPECT_DOUBLE_EQ(SocialBeats::weekPan(0, 4, true), 540);
    EXPECT_DOUBLE_EQ(SocialBeats::weekPan(4, 4, true), -540);
    EXPECT_DOUBLE_EQ(SocialBeats::weekPan(2, 4, false), 0);
    EXPECT_DOUBLE_EQ(SocialBeats::weekPan(0.2, 0.05, true), -540);

    EXPECT_DOUBLE_EQ(SocialBeats::outro(0.69, true).lineOpacity, 0);
    EXPECT_NEAR(SocialBeats::outro(0.85, true).lineOpacity, 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(SocialBeats::outro(0.35, false).wordmarkScale, 0.0001);
    EXPECT_FALSE(SocialBeats::outroCrewHop(1, 0.33));
    // The returned value is the moment the hop began, 0.34, and not the time since then, which
    // would be 0 here.
    EXPECT_NEAR(*SocialBeats::outroCrewHop(1, 0.34), 0.34, 1e-12);
}

TEST(SocialStage, DrawsTheHookStickerAndTheOutroWipe) {
    auto timeline = std::make_shared<SocialTimeline>(*SocialTimeline::read(cutFixture));
    auto state = std::make_shared<VideoState>();
    // The stage shares the state with the test, so setting the time there changes what its view
    // draws next.
    const SocialStage stage{
        .state = state, .timeline = timeline, .cast = std::make_shared<VideoCast>(VideoCast::make())};
    VideoMaker::FrameDrawer drawer({1080, 1920}, {1080, 1920});
    const auto at = [&](double t, int x, int y) {
        state->setTime(t);
        const auto rgba = drawer.draw(stage.view(), t);
        // The frame is rows of 1080 pixels, top row first, with four bytes each. The first three
        // are put together as 0xRRGGBB and the alpha is left out.
        const std::size_t i = (static_cast<std::size_t>(y) * 1080 + static_cast<std::size_t>(x)) * 4;
        return platform::Color::rgb((rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2]);
    };
    // The hook sticker's mango left of its text.
    EXPECT_EQ(at(0.5, 160, 390), platform::Color::rgb(0xFFC94A));
    // The wipe covers the canvas at the outro's start.
    EXPECT_EQ(at(7.0, 100, 100), platform::Color::rgb(0x7FD8EA));
    // Taken near the corner opposite the first point, so a wipe that covered only one side would
    // be noticed.
    EXPECT_EQ(at(7.0, 980, 1800), platform::Color::rgb(0x7FD8EA));
}

// The window shot's break screen, like the promo's break scene, is the same
// for runs a couple of seconds apart on the same day.
TEST(SocialCut, TheWindowShotIsTheSameWheneverTheModeRuns) {
    const auto timeline = std::make_shared<const SocialTimeline>(*SocialTimeline::read(cutFixture));
    videomode::expectSameWheneverStarted(
        cutFixture, {1080, 1920}, {2.88, 2.92, 2.96},
        [&](const std::shared_ptr<VideoCast>& cast, const std::shared_ptr<VideoState>& state) {
            // Builds a new stage around the cast and state it is handed, so each run is drawn from
            // its own. Only the timeline, which is const, is shared between them.
            return SocialStage{.state = state, .timeline = timeline, .cast = cast}.view();
        },
        "window shot");
}

TEST(SocialCut, RendersTheExampleWithoutADisplay) {
    testsupport::TempFolder folder;
    const testsupport::HeadlessSetting setting;
    const fs::path out = folder / "social.mp4";
    const auto run = testsupport::runTamboro({"--make-social", cutFixture.string(), out.string()}, folder.path(),
                                             setting.environment());
    EXPECT_EQ(run.status, 0) << run.err;
    // 8 s at 10 frames a second make 80 frames. The output is compared whole, so another progress
    // line or a stray message would fail here.
    EXPECT_EQ(run.out, "frame 0/80\nwrote " + out.string() + "\n") << run.err;
    EXPECT_EQ(videomode::probe(out, folder.path()), "1080,1920,10/1,80");
    // Frame 70 is the outro's start: the soda wipe covers the canvas.
    const auto colour = videomode::pixel(out, 70, 100, 100, folder.path());
    ASSERT_TRUE(colour);
    // The tolerance allows for the colour conversion and loss of video encoding. The exact colour
    // is checked on the drawn frame, before any encoding.
    EXPECT_NEAR((*colour)[0], 0x7F, 8);
    EXPECT_NEAR((*colour)[1], 0xD8, 8);
    EXPECT_NEAR((*colour)[2], 0xEA, 8);
}

TEST(SocialCut, ABrokenTimelineLeavesTheOutputAlone) {
    testsupport::TempFolder folder;
    const testsupport::HeadlessSetting setting;
    const fs::path out = folder / "kept.mp4";
    std::ofstream(out) << "earlier video";
    const std::string text = fixtureText();
    // The first pair spells out its type so that the braced list has one to deduce; the others
    // convert to it. The search text for "hook" includes the colon, which makes it match the key
    // and not a value of the same name.
    for (const auto& [json, why] :
         {std::pair<std::string, std::string>{"not json", "it is not JSON: parse error at line 1, column 2: "},
          {cutReplaced(text, "\"hook\": \"", "\"hooks\": \""), "\"hook\" is missing"},
          {cutReplaced(text, "\"fps\": 10", "\"fps\": \"10\""), "\"fps\" is not a number"},
          {cutReplaced(text, "\"scenes\": [", "\"scenes\": [], \"x\": ["), "\"scenes\" is empty"}}) {
        std::ofstream(folder / "bad.json") << json;
        const auto run = testsupport::runTamboro({"--make-social", (folder / "bad.json").string(), out.string()},
                                                 folder.path(), setting.environment());
        EXPECT_EQ(run.status, 1) << "a refusal is a failed run";
        EXPECT_EQ(run.out, "");
        const std::string start = "could not read " + (folder / "bad.json").string() + ": " + why;
        EXPECT_EQ(run.err.substr(0, start.size()), start) << run.err;
        // One line break in all: the refusal is a single line, with no second message after it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(testsupport::readFile(out), "earlier video");
    }
    // Writing over the timeline itself is refused too.
    fs::copy_file(cutFixture, folder / "self.json");
    // The output is spelled with an extra "." in its path, so comparing the two arguments as text
    // would not show that they are the same file.
    const auto self = testsupport::runTamboro(
        {"--make-social", (folder / "self.json").string(), (folder.path() / "." / "self.json").string()}, folder.path(),
        setting.environment());
    EXPECT_EQ(self.out, "");
    EXPECT_EQ(self.status, 1);
    EXPECT_NE(self.err.find("could not write self.json"), std::string::npos) << self.err;
    // The timeline must come through unchanged: opening it for writing before the check would
    // already have emptied it.
    EXPECT_EQ(testsupport::readFile(folder / "self.json"), text);
}
