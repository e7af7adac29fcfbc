// The promo video: reading and refusing timelines, the stage's scene picking,
// zoom, wipes and captions, each scene's beats, and the whole mode run
// without a display through the real ffmpeg.

#include <gtest/gtest.h>

#include <signal.h>

#include <cmath>
#include <fstream>

#include "Shell/ShellTesting.hpp"
#include "Support/HeadlessRun.hpp"
#include "Support/TempFolder.hpp"
#include "Support/TextFiles.hpp"
#include "Tamboro/Tools/Promo/PromoBeats.hpp"
#include "Tamboro/Tools/Stage/SceneRamp.hpp"
#include "Tamboro/Tools/Promo/PromoStage.hpp"
#include "Tamboro/Tools/Promo/VideoTimeline.hpp"
#include "Tools/VideoModeSupport.hpp"

using namespace plumi;
namespace fs = std::filesystem;

namespace {

// TAMBORO_FIXTURES comes from the build as a string literal, so the path does not depend on the
// folder the tests are started from.
const fs::path fixture = fs::path(TAMBORO_FIXTURES) / "Timelines" / "promo.json";

// Builds a timeline in which just the durations matter: the scenes share one id and have no lines
// or cues. Scenes follow one another, so {4, 5, 6} puts the cuts at 4 and 9 and the end at 15.
VideoTimeline timelineOf(const std::vector<double>& durations) {
    VideoTimeline timeline;
    for (double d : durations) timeline.scenes.push_back({.id = "intro", .duration = d});
    return timeline;
}

// Changes the first occurrence only, so the scene named in an expected message depends on where
// the text first appears in the example. If the text is gone from the example, the check fails
// here and the unchanged text is returned, which points at the edit rather than at the reader.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

TEST(VideoTimeline, ReadsTheExampleAndRefusesBrokenFiles) {
    const auto good = VideoTimeline::read(fixture);
    // An assert, not an expect: the lines below dereference the result.
    ASSERT_TRUE(good);
    EXPECT_EQ(good->scenes.size(), 10u);
    EXPECT_DOUBLE_EQ(good->total(), 10);
    EXPECT_EQ(good->scenes[0].lines[0].text, "meet plumi");

    const std::string text = testsupport::readFile(fixture);
    // Each refusal says what is wrong and where.
    struct Case {
        const char* what;
        std::string json;
        std::string why;
    };
    // Apart from the tiny hand-written files, each case is the good example with one edit, so the
    // message can only be about that edit. The cue list [0.1, 0.3, 0.5] is expected to appear
    // first in the sixth scene, hence scenes[5]; reordering the example's scenes changes these
    // expectations.
    const std::vector<Case> broken{
        {"not JSON", "{", "it is not JSON: parse error at line 1, column 2: "},
        {"not an object", "[]", "it is not a JSON object"},
        {"missing cues", replaced(text, ", \"cues\": [0.3]", ""), "scenes[0]: \"cues\" is missing"},
        {"lead as text", replaced(text, "\"lead\": 0", "\"lead\": \"0\""), "scenes[0]: \"lead\" is not a number"},
        {"empty scenes", "{\"fps\": 30, \"scenes\": []}", "\"scenes\" is empty"},
        {"negative duration", replaced(text, "\"duration\": 1", "\"duration\": -1"),
         "scenes[0]: \"duration\" is -1, outside 0 to 3600"},
        {"fps of zero", replaced(text, "\"fps\": 10", "\"fps\": 0"), "\"fps\" is 0, not above 0"},
        {"line without start", replaced(text, ", \"start\": 0.1}", "}"), "scenes[0].lines[0]: \"start\" is missing"},
        {"cue as text", replaced(text, "\"cues\": [0.1, 0.3, 0.5]", "\"cues\": [0.1, \"x\"]"),
         "scenes[5]: \"cues\"[1] is not a number"},
    };
    testsupport::TempFolder folder;
    for (const Case& c : broken) {
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // disk before it is read. Opening it again truncates the previous case's text.
        std::ofstream(folder / "t.json") << c.json;
        std::string why;
        EXPECT_FALSE(VideoTimeline::read(folder / "t.json", &why)) << c.what;
        // Compares only as many characters as the case spells out, because the JSON case ends
        // where the parser's own wording starts.
        EXPECT_EQ(why.substr(0, c.why.size()), c.why) << c.what << ": " << why;
    }
    std::string why;
    EXPECT_FALSE(VideoTimeline::read(folder / "missing.json", &why));
    EXPECT_EQ(why, "there is no such file");
}

TEST(PromoStage, PicksScenesEndToEndAndHoldsTheLast) {
    const VideoTimeline t3 = timelineOf({4, 5, 6});
    struct Case {
        double T;
        std::size_t index;
        double start;
    };
    // A scene owns its start but not its end: 3.99 is still scene 0, while 4.0 is already scene 1
    // with start 4. The scenes end at 15, so 40 shows that the last one, starting at 9, is held.
    for (const Case& c :
         {Case{0, 0, 0}, Case{3.99, 0, 0}, Case{4.0, 1, 4}, Case{8.99, 1, 4}, Case{9, 2, 9}, Case{40, 2, 9}}) {
        const auto pick = PromoStage::pick(t3, c.T);
        EXPECT_EQ(pick.index, c.index) << c.T;
        EXPECT_DOUBLE_EQ(pick.start, c.start) << c.T;
    }
    EXPECT_EQ(PromoStage::pick(timelineOf({2}), 9).index, 0u);
    // The zoom grows from 1 to 1.035 over a scene and then stays: 5 of 10 seconds gives 1 + 0.035
    // * 0.5 = 1.0175, and 30 of 10 seconds still gives 1.035. The half-second scene reaches just
    // 1.0175 at its end, as if it lasted a full second, so very short scenes do not zoom faster.
    EXPECT_DOUBLE_EQ(PromoStage::zoom(0, 10), 1);
    EXPECT_DOUBLE_EQ(PromoStage::zoom(5, 10), 1.0175);
    EXPECT_DOUBLE_EQ(PromoStage::zoom(0.5, 0.5), 1.0175);
    EXPECT_DOUBLE_EQ(PromoStage::zoom(30, 10), 1.035);
}

TEST(PromoStage, WipesCoverEachCutInTurningColours) {
    const VideoTimeline t3 = timelineOf({4, 5, 6});
    // The expected values fit a wipe of 0.6 seconds centred on the cut. For the cut at 4 it runs
    // from 3.7 to 4.3, so 3.75 gives 0.05 / 0.6 = 0.0833 and 4.25 gives 0.55 / 0.6 = 0.9167. At
    // 3.69 and 4.5 there is none.
    EXPECT_FALSE(PromoStage::wipe(t3, 3.69));
    EXPECT_NEAR(PromoStage::wipe(t3, 3.75)->progress, 0.0833, 1e-4);
    EXPECT_DOUBLE_EQ(PromoStage::wipe(t3, 4.0)->progress, 0.5);
    EXPECT_NEAR(PromoStage::wipe(t3, 4.25)->progress, 0.9167, 1e-4);
    EXPECT_FALSE(PromoStage::wipe(t3, 4.5));
    // The index is that of the scene coming in, not the one leaving: the cut at 9 leads into scene
    // 2.
    EXPECT_EQ(PromoStage::wipe(t3, 9.0)->index, 2u);
    EXPECT_EQ(PromoStage::wipeColor(1), platform::Color::rgb(0xFFC94A));
    EXPECT_EQ(PromoStage::wipeColor(2), platform::Color::rgb(0xB8A3FF));
    // A single scene has no cut, so even its middle has no wipe.
    EXPECT_FALSE(PromoStage::wipe(timelineOf({6}), 3));
}

TEST(PromoStage, CaptionsTakeOverAndChaptersNameTheScenes) {
    VideoTimeline::Scene scene{.id = "poke", .lines = {{"one", 0.5}, {"two", 2.0}}};
    // A caption shows 0.1 seconds ahead of its line's start: the line at 0.5 appears at 0.4, and
    // the one at 2.0 has already replaced it at 1.9.
    EXPECT_FALSE(PromoStage::caption(scene, 0.39));
    EXPECT_EQ(PromoStage::caption(scene, 0.4)->text, "one");
    EXPECT_EQ(PromoStage::caption(scene, 1.9)->text, "two");
    // The age counts from the early appearance, not from the line's start: 0.54 - 0.4 = 0.14, half
    // of 0.28. At one half, pop overshoots to 1 - 0.3625 + 0.475 = 1.1125. Counting from 0.5 would
    // give a different value.
    EXPECT_NEAR(promo::pop(PromoStage::caption(scene, 0.54)->age / 0.28), 1.1125, 1e-9);
    EXPECT_EQ(PromoStage::chapter("poke"), "06 \u00b7 poke it");
    // A scene id without a chapter gives no value rather than an empty title.
    EXPECT_FALSE(PromoStage::chapter("intro"));
    EXPECT_FALSE(PromoStage::chapter("Intro"));
}

TEST(PromoBeats, IntroFlavorsHeadsUpAndBreak) {
    EXPECT_DOUBLE_EQ(PromoBeats::intro(0, {}).counter, 11520);
    EXPECT_DOUBLE_EQ(PromoBeats::intro(2.0, {}).counter, 14920);
    // Equals 0.9 + 0.1 * 1.1125, a tenth of the overshoot pop has at its midpoint.
    EXPECT_NEAR(PromoBeats::intro(0.25, {}).columnScale, 1.01125, 1e-9);
    // At the cue itself both pictures exist, the old one opaque and the new one still invisible,
    // so the crossfade starts without a jump. Half the old picture's opacity is left 0.175 seconds
    // later, and by 3.4 it is no longer there at all.
    const auto atCut = PromoBeats::intro(3.0, {3.0});
    EXPECT_TRUE(atCut.before && atCut.after);
    EXPECT_DOUBLE_EQ(atCut.beforeOpacity, 1);
    EXPECT_DOUBLE_EQ(atCut.afterOpacity, 0);
    EXPECT_FALSE(atCut.confetti);
    EXPECT_NEAR(PromoBeats::intro(3.175, {3.0}).beforeOpacity, 0.5, 1e-9);
    EXPECT_FALSE(PromoBeats::intro(3.4, {3.0}).before);

    // 0.0001 is the floor of pop: something that has not appeared yet has a tiny scale, not zero.
    EXPECT_DOUBLE_EQ(PromoBeats::flavors(6.4, {}).teaserScale, 0.0001);
    EXPECT_DOUBLE_EQ(PromoBeats::flavors(4.45, {4.0}).teaserScale, 1);
    // The cells pop in one after another: at 0.525 cell 0 has the midpoint value 1.1125, while at
    // 0.61 cell 6 is still at the floor.
    EXPECT_NEAR(PromoBeats::flavorCellScale(0, 0.525), 1.1125, 1e-9);
    EXPECT_DOUBLE_EQ(PromoBeats::flavorCellScale(6, 0.61), 0.0001);

    // The hand-off fits the duration less 2.6 seconds, but no earlier than 1.8: 6 gives 3.4, while
    // 4 would give 1.4 and is held at 1.8.
    EXPECT_DOUBLE_EQ(PromoBeats::headsUp(0, 4).handOff, 1.8);
    const double L = PromoBeats::headsUp(0, 6).handOff;
    EXPECT_DOUBLE_EQ(L, 3.4);
    // The countdown begins at the hand-off and steps every 0.8 seconds: 3 at 3.4, 2 at 4.2, 1 at
    // 5.0. It then stays at 1 however long the scene lasts, never reaching zero.
    EXPECT_EQ(PromoBeats::headsUp(3.4, 6).number, 3);
    EXPECT_EQ(PromoBeats::headsUp(4.2, 6).number, 2);
    EXPECT_EQ(PromoBeats::headsUp(5.0, 6).number, 1);
    EXPECT_EQ(PromoBeats::headsUp(60, 6).number, 1);
    EXPECT_TRUE(PromoBeats::headsUp(3.4, 6).countdown);
    EXPECT_NEAR(PromoBeats::headsUp(0.2, 6).noteX, 869 + 699.93, 1e-9);
    EXPECT_NEAR(PromoBeats::headsUp(1.15, 6).zoom, 1.32, 1e-9);
    // The zoom is back to exactly 1 just before the hand-off at 3.4.
    EXPECT_DOUBLE_EQ(PromoBeats::headsUp(3.35, 6).zoom, 1);

    // The mascot's cue lies 1.2 seconds before the first cue: 4.5 gives 3.3 and 2.0 gives 0.8.
    // Without cues the result is the same as for 4.5, and a second cue such as 6.0 has no effect.
    EXPECT_DOUBLE_EQ(PromoBeats::breakMascotCue({}), 3.3);
    EXPECT_DOUBLE_EQ(PromoBeats::breakMascotCue({4.5}), 3.3);
    EXPECT_NEAR(PromoBeats::breakMascotCue({2.0, 6.0}), 0.8, 1e-12);
}

TEST(PromoBeats, RevealNudgesAndPoke) {
    const auto before = PromoBeats::reveal(1.0, {});
    EXPECT_EQ(before.count, 0u);
    EXPECT_DOUBLE_EQ(before.mascotScale, 1);
    // Missing cues are filled in by position: the two given replace the first two beats and the
    // other four keep their defaults. A beat counts from its exact moment, so at 4.2 the third is
    // already included.
    const auto partial = PromoBeats::reveal(4.2, {0.5, 1.0});
    EXPECT_EQ(partial.beats, (std::array<double, 6>{0.5, 1.0, 4.2, 5.7, 7.2, 8.7}));
    EXPECT_EQ(partial.count, 3u);
    // Each beat restarts the mascot's pop: at the very moment of the third the scale is 0.88 +
    // 0.12 * 0.0001 = 0.880012.
    EXPECT_NEAR(partial.mascotScale, 0.880012, 1e-9);
    // Fully grown comes a little after the last default beat at 8.7, not with it: 9.3 is too early
    // and 9.4 is enough.
    EXPECT_FALSE(PromoBeats::reveal(9.3, {}).fullyGrown);
    EXPECT_TRUE(PromoBeats::reveal(9.4, {}).fullyGrown);
    PlumiDay caring("d", PlumiBase::plain, std::nullopt, 3, 0, 3);
    caring.traits.personality = PlumiPersonality::caring;
    EXPECT_EQ(PromoBeats::revealSticker(caring, 3), "new \u00b7 paws \u00b7 caring");
    // The same day is moved on to five rests and given a hat. The personality, named in the
    // sticker for 3, must not be repeated in the one for 5.
    caring.rests = 5;
    caring.traits.accessory = PlumiTraits::Accessory::strawHat;
    EXPECT_EQ(PromoBeats::revealSticker(caring, 5), "new \u00b7 straw hat");

    const auto none = PromoBeats::nudges(0, {});
    EXPECT_DOUBLE_EQ(none.blink, 0.28);
    EXPECT_DOUBLE_EQ(none.posture, 3.2);
    // The breath follows the second cue by 0.45 seconds: 3.2 gives 3.65 by default, and a cue of
    // 4.0 gives 4.45 below.
    EXPECT_DOUBLE_EQ(none.breath, 3.65);
    EXPECT_DOUBLE_EQ(PromoBeats::nudges(2.8, {}).move, 0);
    EXPECT_DOUBLE_EQ(PromoBeats::nudges(3.3, {}).move, 1);
    EXPECT_DOUBLE_EQ(PromoBeats::nudges(0, {1.0}).blink, 0.2);
    EXPECT_DOUBLE_EQ(PromoBeats::nudges(0, {2.0, 4.0}).breath, 4.45);
    // A move that starts after it ends is a step, not not-a-number.
    EXPECT_DOUBLE_EQ(PromoBeats::nudges(3.5, {3.4, 3.2}).move, 0);
    EXPECT_DOUBLE_EQ(PromoBeats::nudges(3.65, {3.4, 3.2}).move, 1);

    const auto rest = PromoBeats::poke(0, {});
    EXPECT_EQ(rest.times, (std::array<double, 5>{1.4, 2.2, 3.4, 4.1, 4.8}));
    EXPECT_DOUBLE_EQ(rest.pointer.x, 1500);
    // With the pointer resting at the right, the gaze already leans toward it before the first
    // poke.
    EXPECT_NEAR(rest.gaze.x, 0.95, 0.01);
    EXPECT_NEAR(rest.gaze.y, 0.89, 0.01);
    EXPECT_FALSE(rest.pressed);
    // A press is brief: the first default poke is at 1.4, so the pointer is down at 1.45 and up
    // again by 1.5.
    EXPECT_TRUE(PromoBeats::poke(1.45, {}).pressed);
    EXPECT_FALSE(PromoBeats::poke(1.5, {}).pressed);
    EXPECT_EQ(PromoBeats::poke(4.8, {}).count, 5u);
    PlumiDay shy("d", PlumiBase::plain, std::nullopt, 6, 0, 3);
    shy.traits.personality = PlumiPersonality::shy;
    EXPECT_EQ(PromoBeats::pokeLabel(2, shy).gesture, PlumiGesture::peek);
    EXPECT_STREQ(PromoBeats::pokeLabel(4, shy).text, "hehehe");
}

TEST(PromoBeats, WeekMonthAndOutro) {
    std::vector<PlumiDay> week;
    // The seven days differ only in their ids, so the test does not rely on varied traits to get
    // varied gestures.
    for (int i = 0; i < 7; ++i) week.emplace_back("d" + std::to_string(i), PlumiBase::plain, std::nullopt, 6, 0, 3);
    const auto cues = PromoBeats::weekCues({});
    EXPECT_DOUBLE_EQ(cues.hi, 3.4);
    // One cue given sets the first moment only; the silly one keeps its own default.
    EXPECT_DOUBLE_EQ(PromoBeats::weekCues({2.0}).silly, 5.0);
    EXPECT_FALSE(PromoBeats::weekReactions(3.39, cues, week)[0]);
    // Late enough for all seven days to have reacted, which the loop needs because it dereferences
    // each entry.
    const auto silly = PromoBeats::weekReactions(5.6, cues, week);
    const std::vector<PlumiGesture> expected{PlumiGesture::dizzy,   PlumiGesture::bow,  PlumiGesture::flop,
                                             PlumiGesture::stretch, PlumiGesture::tidy, PlumiGesture::hop,
                                             PlumiGesture::okay};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(silly[i]->gesture, expected[i]) << i;
    // The days do not react together: the fifth starts 0.39 seconds after the silly moment at 5.0.
    EXPECT_NEAR(silly[4]->at, 5.39, 1e-9);
    // The pointer is on screen only around the press at 3.4: it appears 0.9 seconds before, 140 to
    // the side, is down at the moment itself, and is gone by 4.0.
    EXPECT_FALSE(PromoBeats::buttonPointer(3.4, 2.49));
    EXPECT_DOUBLE_EQ(PromoBeats::buttonPointer(3.4, 2.5)->offset.x, 140);
    EXPECT_TRUE(PromoBeats::buttonPointer(3.4, 3.4)->pressed);
    EXPECT_FALSE(PromoBeats::buttonPointer(3.4, 4.0));

    const auto month = PromoBeats::monthReactions(1.47, {}, week);
    // The reactions run through the month in turn, so at 1.47 the second day has started and the
    // third has not.
    EXPECT_TRUE(month[1]);
    EXPECT_FALSE(month[2]);
    EXPECT_DOUBLE_EQ(PromoBeats::monthZoom(0, 4), 1);
    EXPECT_DOUBLE_EQ(PromoBeats::monthZoom(2, 4), 1.02);
    EXPECT_DOUBLE_EQ(PromoBeats::monthZoom(4, 4), 1.04);
    // A scene of no length gets the full zoom instead of a division by zero.
    EXPECT_DOUBLE_EQ(PromoBeats::monthZoom(1, 0), 1.04);

    EXPECT_DOUBLE_EQ(PromoBeats::outro(0).wordmarkScale, 0.0001);
    EXPECT_DOUBLE_EQ(PromoBeats::outro(0).taglineOpacity, 0);
    EXPECT_DOUBLE_EQ(PromoBeats::outro(1.6).taglineOpacity, 1);
    // The returned value is the moment the hop starts, not the time since; before that moment
    // there is none.
    EXPECT_NEAR(*PromoBeats::outroCrewHop(6, 1.12), 1.12, 1e-12);
    EXPECT_FALSE(PromoBeats::outroCrewHop(6, 1.1));
}

TEST(PromoVideo, RendersTheExampleWithoutADisplay) {
    testsupport::TempFolder folder;
    const testsupport::HeadlessSetting setting;
    const fs::path out = folder / "promo.mp4";
    const auto run = testsupport::runTamboro({"--make-video", fixture.string(), out.string()}, folder.path(),
                                             setting.environment());
    EXPECT_EQ(run.status, 0) << run.err;
    // Ten seconds at 10 frames a second make 100 frames. The whole output is compared, so any
    // extra line printed by the mode fails here.
    EXPECT_EQ(run.out, "frame 0/100\nframe 90/100\nwrote " + out.string() + "\n") << run.err;
    // Width, height, frame rate and frame count as the finished file reports them.
    EXPECT_EQ(videomode::probe(out, folder.path()), "1920,1080,10/1,100");
    // Frame 10 is the first cut, under the mango wipe; frame 20 the second, grape.
    const auto first = videomode::pixel(out, 10, 200, 200, folder.path());
    const auto second = videomode::pixel(out, 20, 200, 200, folder.path());
    // Both pixels are dereferenced below, so a frame that could not be read must end the test
    // here.
    ASSERT_TRUE(first && second);
    const std::array<int, 3> mango{0xFF, 0xC9, 0x4A}, grape{0xB8, 0xA3, 0xFF};
    for (int c = 0; c < 3; ++c) {
        // Video compression and its colour conversion shift values slightly, so an exact match
        // cannot be expected.
        EXPECT_NEAR((*first)[c], mango[c], 8) << c;
        EXPECT_NEAR((*second)[c], grape[c], 8) << c;
    }
}

// The mode makes its cast when it runs; the frames must not follow that
// moment. Two runs a couple of seconds apart on the same day draw the break
// scene's mascot (breathing and blinking on the date it is drawn at) alike.
TEST(PromoVideo, TheBreakSceneIsTheSameWheneverTheModeRuns) {
    // Read once and shared by each view built below, so a difference between the runs cannot come
    // from reading the file again.
    const auto timeline = std::make_shared<const VideoTimeline>(*VideoTimeline::read(fixture));
    videomode::expectSameWheneverStarted(
        fixture, {1920, 1080}, {3.4, 3.6, 3.8},
        [&](const std::shared_ptr<VideoCast>& cast, const std::shared_ptr<VideoState>& state) {
            return PromoStage{.state = state, .timeline = timeline, .cast = cast}.view();
        },
        "break scene");
}

TEST(PromoVideo, ABrokenTimelineLeavesTheOutputAlone) {
    testsupport::TempFolder folder;
    const testsupport::HeadlessSetting setting;
    const fs::path out = folder / "kept.mp4";
    // Stands in for a video the user already has. Its text is compared after each refusal, so
    // opening the output for writing before the timeline is accepted would fail the test.
    std::ofstream(out) << "earlier video";
    for (const auto& [json, why] : {std::pair<std::string, std::string>{"[]", "it is not a JSON object"},
                                    {"{\"fps\": 30, \"scenes\": []}", "\"scenes\" is empty"},
                                    {"{\"fps\": 30}", "\"scenes\" is missing"}}) {
        std::ofstream(folder / "bad.json") << json;
        const auto run = testsupport::runTamboro({"--make-video", (folder / "bad.json").string(), out.string()},
                                                 folder.path(), setting.environment());
        EXPECT_EQ(run.status, 1) << "a refusal is a failed run";
        // Not even a progress line: the refusal comes before the first frame.
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "could not read " + (folder / "bad.json").string() + ": " + why + "\n") << json;
        EXPECT_EQ(testsupport::readFile(out), "earlier video");
    }
}

// A run stopped part way leaves neither a cut-short video under the output's
// name nor its scratch folder (history, mascots, settings) in TMPDIR; what
// stood at the output before is kept. A SIGKILL cannot be caught: then
// only the output's name is guaranteed, the half video stays hidden.
TEST(PromoVideo, AStoppedRunLeavesNoVideoAndNoScratchFolder) {
    struct Case {
        int signal;
        bool earlier;  // a video of an earlier run stands at the output
        bool cleansUp;
    };
    for (const Case& c : {Case{SIGTERM, false, true}, Case{SIGINT, true, true}, Case{SIGHUP, false, true},
                          Case{SIGKILL, true, false}}) {
        const testsupport::HeadlessSetting setting;
        // Placed directly in the setting's root, so the scan at the end also sees a half-written
        // file lying beside the output.
        const fs::path out = setting.root.path() / "promo.mp4";
        if (c.earlier) std::ofstream(out) << "earlier video";
        shelltest::Child run({TAMBORO_EXECUTABLE, "--make-video", fixture.string(), out.string()},
                             shelltest::environmentWith(setting.environment()));
        ASSERT_TRUE(run.started());
        // Stopped once the first frame went to the encoder.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Ends on the first progress line, at the deadline, or when the child exits by itself. The
        // wait of 0.1 seconds also paces the loop, so it does not spin.
        while (run.out().find("frame 0/") == std::string::npos && std::chrono::steady_clock::now() < deadline &&
               !run.wait(0.1)) {
        }
        // Tells a child that failed early or never began from one that was really stopped part
        // way; without this the checks below could pass for the wrong reason.
        ASSERT_NE(run.out().find("frame 0/"), std::string::npos) << run.err();
        run.signal(c.signal);
        const std::optional<int> status = run.wait(30);
        ASSERT_TRUE(status) << c.signal;
        // The shell's convention for a process ended by a signal: SIGTERM is 15, so 143. An
        // ordinary exit with status 0 or 1 after cleaning up would not do.
        EXPECT_EQ(*status, 128 + c.signal) << "ended by the signal";
        EXPECT_EQ(run.out().find("wrote"), std::string::npos) << run.out();
        if (c.earlier) EXPECT_EQ(testsupport::readFile(out), "earlier video") << c.signal;
        else EXPECT_FALSE(fs::exists(out)) << c.signal;
        // After SIGKILL the process has no chance to remove anything, so leftovers are allowed and
        // the remaining checks do not apply.
        if (!c.cleansUp) continue;
        for (const auto& entry : fs::directory_iterator(setting.root.path()))
            EXPECT_EQ(entry.path().filename().string().find("partial"), std::string::npos)
                << c.signal << ": " << entry.path();
        EXPECT_TRUE(fs::is_empty(setting.tmp)) << c.signal << ": the scratch folder is removed";
        EXPECT_FALSE(fs::exists(setting.data)) << "the user's data folder is never touched";
    }
}
