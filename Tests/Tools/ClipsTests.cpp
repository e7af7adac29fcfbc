// The review clips and nudge clips: the pure timing of every clip (feel
// poses, close-up widths, the countdown pill's numbers, the pointer's
// presses), the demo cast's history and mascots, the nudge clips' sizes and
// lengths, and one short clip end to end through the real ffmpeg.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "Support/Needs.hpp"
#include "Platform/View/Views.hpp"
#include "PlumiCore/Mascot/DayKey.hpp"
#include "PlumiCore/Storage/Storage.hpp"
#include "Support/BundledFonts.hpp"
#include "Support/TempFolder.hpp"
#include "Tools/StagedClock.hpp"
#include "Support/ViewResources.hpp"
#include "Tamboro/Tools/Clips/ClipFrames.hpp"
#include "Tamboro/Tools/Clips/MotionClips.hpp"
#include "Tamboro/Tools/Clips/MotionFeel.hpp"
#include "Tamboro/Tools/Clips/NudgeClips.hpp"
#include "Tamboro/Tools/Art/SpriteSheet.hpp"
#include "Tamboro/Tools/DemoCast/DemoRandom.hpp"
#include "Tamboro/Tools/DemoCast/VideoCast.hpp"
#include "Tamboro/UI/BreakScreen/BreakView.hpp"

using namespace plumi;
namespace fs = std::filesystem;

namespace {

// The time in seconds of a frame at 60 a second, so frame 120 is 2.0 s. The tests name edges by
// frame because an edge in time may fall between two frames.
double frame(int i) { return i / 60.0; }

// Where stills are kept for a person to look at after the run; no test reads them back.
fs::path rendersFolder() { return testsupport::rendersFolder("ToolsRenders"); }

// Runs a program with arguments and answers its standard output, or nothing
// when it could not run or failed.
std::optional<std::string> output(const std::vector<std::string>& args) {
    // The child writes to end 1 and the parent reads from end 0.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    // In the child, standard output now goes into the pipe while standard error stays where it
    // was. execvp returns only when the program can't be started; _exit then leaves without
    // running the test program's exit handlers or flushing its copied buffers, and 127 reaches the
    // parent as a failure.
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::close(pipeFds[0]);
        // execvp wants pointers to non-const characters but doesn't change them, hence the cast.
        // The pointers borrow from args, which outlives the call.
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        // The null pointer marks the end of the arguments for execvp.
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // The parent has closed its own writing end by now. While that stayed open, the read loop
    // would never see the end of the output and would wait forever.
    std::string text;
    char buffer[4096];
    // Everything is read before the wait below. The other way round, a child with more output than
    // the pipe holds would block on writing while the parent blocks on waiting.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A program ended by a signal counts as failed, like one with a status other than 0, and
    // whatever it had printed is dropped.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

}  // namespace

TEST(MotionFeel, PosesAtTheMomentsThatMatter) {
    using MotionClips::Feel;
    using MotionClips::pose;
    // The third argument of pose is the time since the note began to leave; a negative one means
    // that it isn't leaving.
    const double never = -1;
    // One moment of a feel and the pose expected there. A negative scale, air or plumi means that
    // the value isn't checked in that row; opacity is checked in every row.
    struct Case {
        Feel feel;
        double t, gone;
        double scale, opacity, air, plumi;
        const char* what;
    };
    // The settled rows ask for the end value within 1e-9 at the given second, so a spring that ran
    // noticeably longer would fail them. The last row takes a time before 0: opacity is 0 and the
    // mascot already has its starting size of 0.8.
    const Case cases[] = {
        {Feel::now, 0, never, 0.9, 0, 0, 1, "now starts small and clear"},
        {Feel::now, 0.25, never, -1, 1, 0, 1, "now faded in after a quarter second"},
        {Feel::now, 1.509, never, 1, 1, 0, 1, "now's spring settled"},
        {Feel::now, 3, 0, 1, 1, 0, 1, "now's leave starts opaque"},
        {Feel::now, 3, 0.2, 1, 0, 0, 1, "now's leave faded out"},
        {Feel::slap, 0, never, 1.04, 0, 6, 0.8, "slap lands from above"},
        {Feel::pop, 0, never, 0.82, 0, 0, 0.8, "pop grows from 82 %"},
        {Feel::pop, 2.075, never, 1, 1, 0, -1, "pop settled"},
        {Feel::settle, 1.022, never, 1, 1, 0, -1, "settle settled"},
        {Feel::settle, 0, never, 1.04, 0, 6, 0.9, "settle's mascot starts at 90 %"},
        {Feel::slap, -0.2, never, -1, 0, -1, 0.8, "nothing shows before arrival"},
    };
    for (const Case& c : cases) {
        const NotePose p = pose(c.feel, c.t, c.gone);
        // Skips the rows whose expected scale is -1; air and plumi below work the same way.
        if (c.scale >= 0) {
            EXPECT_NEAR(p.scale, c.scale, 1e-9) << c.what;
        }
        EXPECT_NEAR(p.opacity, c.opacity, 1e-9) << c.what;
        if (c.air >= 0) {
            EXPECT_NEAR(p.air, c.air, 1e-9) << c.what;
        }
        if (c.plumi >= 0) {
            EXPECT_NEAR(p.plumi, c.plumi, 1e-9) << c.what;
        }
    }
    // The slap's air dips below 0 as its spring overshoots, but never below -1.5.
    double lowest = 0;
    // Samples the first three seconds in steps of 0.01 s. Starting at 0, the minimum goes negative
    // only if some sample does, so the check below proves that there is an overshoot.
    for (int i = 0; i < 300; ++i) lowest = std::min(lowest, pose(Feel::slap, i / 100.0, never).air);
    EXPECT_LT(lowest, 0);
    EXPECT_GE(lowest, -1.5);
    // Leaving, the three new feels share the slap leave.
    for (Feel feel : {Feel::slap, Feel::settle, Feel::pop})
        EXPECT_EQ(pose(feel, 2, 0.1), NotePose::leaving(0.1, NoteEntrance::slap, false));
}

TEST(ClipFrames, CloseUpWidthsAndTimeLabels) {
    // Each further column adds 612 or 614, and the widths stay even, as yuv420p video needs. Two
    // and four columns give the 1250 and 2476 of the close-up films further down.
    const std::pair<std::size_t, double> widths[] = {{1, 638}, {2, 1250}, {3, 1864}, {4, 2476}};
    for (const auto& [count, width] : widths) EXPECT_DOUBLE_EQ(MotionClips::closeUpWidth(count), width) << count;

    testsupport::registerBundledFontsOnce();
    platform::ViewResources resources(standingClock());
    auto state = std::make_shared<VideoState>();
    // Set before the views are laid out, since the label's text comes from the time held in the
    // shared state.
    state->setTime(0.5);
    // Lays a view out and counts the time labels among its texts. Both spellings are accepted, so
    // the count doesn't depend on whether the label is set in capitals.
    auto labels = [&](const platform::View& view, platform::Size size) {
        const platform::ViewLayout layout(view, size, Time{}, resources);
        int count = 0;
        for (const auto& text : layout.texts()) count += text.text == "0.50 s" || text.text == "0.50 S" ? 1 : 0;
        return count;
    };
    // Has no text of its own, so the labels counted come from the clip's frame and not from its
    // content.
    const platform::View blank = platform::Fill(platform::Color::white());
    EXPECT_EQ(labels(MotionClips::compare(state, blank, blank, {"before", "now"}, false), MotionClips::compareSize), 2)
        << "both columns show the time";
    std::vector<std::pair<std::string, platform::View>> four;
    for (const char* title : {"a", "b", "c", "d"}) four.emplace_back(title, blank);
    // 2476 is the width worked out above for four columns; the size has to fit the number of views
    // passed.
    EXPECT_EQ(labels(MotionClips::closeUp(state, four, false), {2476, 368}), 1) << "only over the last column";
}

TEST(HandOffClip, CountdownPillFramesAndNumbers) {
    using namespace MotionClips::HandOff;
    // The pill shows from frame 120, at 2.0 s, up to and including frame 288, at 4.8 s. The frames
    // just outside are checked too, so an edge that slips by one frame is caught.
    EXPECT_FALSE(pillShows(frame(119)));
    EXPECT_TRUE(pillShows(frame(120)));
    EXPECT_TRUE(pillShows(frame(288))) << "the end bound lies just above 4.8";
    EXPECT_FALSE(pillShows(frame(289)));
    struct Span {
        int from, to, number;
    };
    // The numbers 5 to 2 last 29 frames each, 120 to 148 being the first run, and 1 stays for the
    // remaining 53. Both ends of each span are included, so together they cover every frame on
    // which the pill shows.
    for (const Span& span :
         {Span{120, 148, 5}, Span{149, 177, 4}, Span{178, 206, 3}, Span{207, 235, 2}, Span{236, 288, 1}}) {
        for (int i = span.from; i <= span.to; ++i) EXPECT_EQ(pillNumber(frame(i)), span.number) << "frame " << i;
    }
    // Before the pill appears the count stands at its first number.
    EXPECT_EQ(pillNumber(0), 5);
    // NaN fails every ordered comparison, and turning it into an integer is undefined, so it has
    // to be caught before any rounding and gives the first number too.
    EXPECT_EQ(pillNumber(std::nan("")), 5);
}

TEST(HandOffClip, PointerAndPillAnchors) {
    using namespace MotionClips::HandOff;
    EXPECT_NEAR(pointer(0.5).x, 640, 1e-9);
    EXPECT_NEAR(pointer(0.5).y, 538.41, 0.01);
    const platform::Point start = glidingAnchor(2.0);
    // Compared exactly: path(1) is the pointer's place at 2 s, so path runs one second behind the
    // clip's time, and path(2) below belongs to 3 s.
    EXPECT_EQ(start, path(1)) << "the glide starts where the pointer was at 2 s";
    EXPECT_NEAR(start.x, 893.0, 0.05);
    EXPECT_NEAR(start.y, 691.2, 0.05);
    // By 4.4 s the gliding pill trails the pointer by a little: 341.9 against 337.2 across and
    // 472.6 against 471.7 down. The two must be close but not equal.
    const platform::Point late = glidingAnchor(4.4);
    EXPECT_NEAR(late.x, 341.9, 0.05);
    EXPECT_NEAR(late.y, 472.6, 0.05);
    EXPECT_NEAR(pointer(4.4).x, 337.2, 0.05);
    EXPECT_NEAR(pointer(4.4).y, 471.7, 0.05);
    // The plain pill jumps to the pointer once a second.
    for (int i = 120; i < 180; ++i) EXPECT_EQ(jumpingAnchor(frame(i)), path(1)) << "frame " << i;
    EXPECT_EQ(jumpingAnchor(frame(180)), path(2));
    // In the middle of a second the anchor is still the one taken at its start, here at 4 s.
    EXPECT_EQ(jumpingAnchor(4.5), path(3));
}

TEST(SnoozeClip, PointerPressesOnlyAroundTheClick) {
    using namespace MotionClips::Snooze;
    std::vector<int> pressedFrames;
    // 468 frames are the whole snooze film, the same count as in the list of films below, so a
    // stray press anywhere in it would be found.
    for (int i = 0; i < 468; ++i)
        if (pressed(frame(i))) pressedFrames.push_back(i);
    // Stops here if there was no press, since front and back of an empty vector are undefined.
    ASSERT_FALSE(pressedFrames.empty());
    // The click at 1.6 s is frame 96, and the press reaches four frames to either side of it.
    EXPECT_EQ(pressedFrames.front(), 92);
    EXPECT_EQ(pressedFrames.back(), 100);
    // From 92 to 100 there are nine frames, so with both ends known this count rules out a gap in
    // the press.
    EXPECT_EQ(pressedFrames.size(), 9u);

    EXPECT_EQ(pointer(0), (platform::Point{720, 430}));
    // At the click the pointer may still be up to a point away from the spot; by 3 s it must be
    // there exactly.
    const platform::Point click = pointer(1.6);
    EXPECT_LT(std::hypot(click.x - 1363, click.y - 130), 1.0) << "on the snooze spot at the click";
    EXPECT_EQ(pointer(3.0), (platform::Point{1363, 130})) << "rests exactly on the spot";
    EXPECT_EQ(pointer(5.0), (platform::Point{840, 430})) << "moved away after the answer";
}

TEST(DemoRandom, DrawsFollowTheGenerator) {
    const std::uint64_t seed = 12345;
    DemoRandom random(seed);
    // One step of the generator worked out by hand. The multiplication is meant to overflow:
    // unsigned arithmetic wraps at 64 bits, which is part of the sequence.
    const std::uint64_t state = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    // The state moves on before it is read, so the first draw already differs from the seed. Its
    // upper 31 bits are used because the low bits of such a generator repeat after short periods;
    // the remainder then brings the draw below the bound.
    EXPECT_EQ(random.next(1000), static_cast<std::int64_t>((state >> 33) % 1000));
    // The bound itself is never drawn, so a bound of 1 leaves just 0.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(random.next(1), 0);
    // Two fresh generators without a seed start from the same default, which lets the demo repeat
    // from run to run.
    EXPECT_EQ(DemoRandom().next(1 << 20), DemoRandom().next(1 << 20)) << "the same seed, the same draws";
}

TEST(VideoCast, HistoryMascotsAndModelsOfTheDemo) {
    // A fixed time zone and locale keep the day keys and the first day of the week the same on
    // every machine.
    const Calendar calendar("UTC", "en_US");
    // Early in the morning: today's records come later in the day but are stored all the same.
    const Time now = calendar.date(2026, 3, 14, 8, 0, 0).value();
    // Both live outside the block below, so they can still be compared once the first cast is
    // gone.
    fs::path folder;
    std::map<std::string, PlumiDay> firstDays;
    {
        const VideoCast cast = VideoCast::make(now, calendar);
        folder = cast.folder();
        ASSERT_TRUE(fs::exists(folder / "history.jsonl"));
        EXPECT_EQ(::access(folder.c_str(), W_OK), 0);
        // Users other than the owner and the group have no right to read, write or enter the
        // folder.
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::others_all, fs::perms::none) << "private";

        // Read back through a second Storage, so the count is of what is on disk and not of what
        // the cast holds in memory.
        const auto records = Storage(folder).loadHistory();
        // The 237 records are the 224 completed, 10 skipped and 3 of today that the loop below
        // sorts out.
        EXPECT_EQ(records.size(), 237u);
        int completed = 0, skipped = 0, today = 0;
        std::set<std::string> skippedDays;
        const Time startOfToday = calendar.startOfDay(now);
        for (const auto& r : records) {
            // Today's records are set apart first, whatever their outcome, so the other two counts
            // cover earlier days alone.
            if (r.start >= startOfToday) ++today;
            else if (r.outcome == BreakOutcome::skipped) {
                ++skipped;
                // A set of day keys, so several skipped breaks on one day count as one day.
                skippedDays.insert(DayKey::string(r.start, calendar));
            } else ++completed;
        }
        EXPECT_EQ(completed, 224);
        EXPECT_EQ(skipped, 10);
        EXPECT_EQ(today, 3);
        // 14 days back from 14 March is 28 February, and 26 more give 2 February.
        EXPECT_TRUE(skippedDays.contains("2026-02-02")) << "40 days back";
        EXPECT_TRUE(skippedDays.contains("2026-03-10")) << "4 days back";

        const auto& life = cast.model->life();
        // 7 March is left without a mascot on purpose, while 2 February has one although a break
        // was skipped on it.
        EXPECT_FALSE(life.days.contains("2026-03-07")) << "seven days back has no mascot";
        EXPECT_TRUE(life.days.contains("2026-02-02"));
        // Asserted because at() below throws when the key is absent.
        ASSERT_TRUE(life.days.contains("2026-03-14"));
        const PlumiDay& stored = life.days.at("2026-03-14");
        // As many rests as there are records for today. The hero below is the same mascot by its
        // traits but has 6 rests and is fully revealed.
        EXPECT_EQ(stored.rests, 3);
        EXPECT_EQ(stored.base, PlumiBase::ramune);
        EXPECT_EQ(stored.traits.accessory, PlumiTraits::Accessory::beret);
        EXPECT_EQ(cast.model->today().day, "2026-03-14");
        EXPECT_EQ(cast.hero.rests, 6);
        EXPECT_TRUE(cast.hero.isFullyRevealed());
        EXPECT_EQ(cast.hero.traits, stored.traits);

        ASSERT_EQ(cast.flavors.size(), 26u);
        EXPECT_EQ(cast.flavors.front().day, "flavor-plain");
        EXPECT_EQ(cast.flavors.back().day, "flavor-thai-tea");
        // The traits follow from the name alone, so renaming a flavor changes how it looks.
        EXPECT_EQ(cast.flavors.back().traits, PlumiTraits::seeded("flavor-thai-tea"));

        EXPECT_EQ(cast.breaking->breakTitle(), "Look out a window");
        EXPECT_EQ(cast.breaking->breakSubtitle(), "Plumi's looking too.");
        EXPECT_TRUE(cast.breaking->breakScreen().has_value());
        // The models of one cast have settings of their own: this one hides the clock, and the
        // heads-up one below has a work interval of 60 and no break sounds.
        EXPECT_FALSE(cast.breaking->settings().showClockOnBreak);
        EXPECT_EQ(cast.headsUp->settings().workInterval, 60);
        EXPECT_FALSE(cast.headsUp->settings().breakSoundsEnabled) << "settings pass on through the folder";

        // Seven days back is Saturday 7 March; the week starts on Sunday in the en_US calendar,
        // which gives 1 March.
        EXPECT_EQ(DayKey::string(cast.week.start, calendar), "2026-03-01") << "the week of seven days back";
        // 22 days before 14 March is 20 February.
        EXPECT_EQ(cast.month.key, "month-2026-02") << "22 days back lies in the month before";
        // Copied while the cast is alive: life is a reference into its model and can't be used
        // after the closing brace.
        for (const auto& [key, day] : life.days) firstDays.emplace(key, day);
    }
    // The cast was destroyed at the brace above, and its folder must be gone from that moment.
    EXPECT_FALSE(fs::exists(folder)) << "the scratch folder goes with the cast";

    // A second cast draws the same mascots into a folder of its own.
    const VideoCast again = VideoCast::make(now, calendar);
    EXPECT_NE(again.folder(), folder);
    // Rebuilt from the second cast as a map of the same type, so the comparison covers the keys
    // and every day's contents.
    std::map<std::string, PlumiDay> secondDays(again.model->life().days.begin(), again.model->life().days.end());
    EXPECT_EQ(secondDays, firstDays);
}

TEST(VideoCast, BaseIsElevenOClockOfTheDay) {
    const Calendar calendar("UTC", "en_US");
    const Time morning = calendar.date(2026, 3, 14, 8, 0, 0).value();
    const Time evening = calendar.date(2026, 3, 14, 23, 59, 0).value();
    // 8:00 moves forward to 11:00 and 23:59 moves back to it: the time of day is dropped and the
    // calendar day kept.
    EXPECT_EQ(VideoCast::baseFor(morning, calendar), calendar.date(2026, 3, 14, 11, 0, 0).value());
    EXPECT_EQ(VideoCast::baseFor(evening, calendar), VideoCast::baseFor(morning, calendar));
}

TEST(NudgeClips, SizesLengthsAndCardNames) {
    const PlumiDay day = SpriteSheet::showcase().front();
    // The size in points, the length in seconds and the resulting frames at 30 a second for one
    // kind of nudge.
    struct Case {
        WellnessKind kind;
        double height, duration;
        std::int64_t frames;
    };
    // The lengths don't come to whole frames: 6.07 s gives 182.1, 6.28 s gives 188.4 and 33.68 s
    // gives 1010.4, and the fraction is dropped.
    for (const Case& c : {Case{WellnessKind::blink, 320, 6.07, 182}, Case{WellnessKind::posture, 664, 6.28, 188},
                          Case{WellnessKind::breath, 320, 33.68, 1010}}) {
        const Toast toast = NudgeClips::nudgeToast(c.kind, day);
        EXPECT_EQ(NudgeClip::size(toast), (platform::Size{708, c.height}));
        EXPECT_NEAR(NudgeClip::duration(toast), c.duration, 1e-9);
        EXPECT_EQ(platform::videoFrameCount(30, NudgeClip::duration(toast)), c.frames);
    }
    // Each kind arrives in its own way, so a mix-up between kinds shows here even where their
    // sizes agree, as for blink and breath.
    EXPECT_EQ(NudgeClip::entrance(NudgeClips::nudgeToast(WellnessKind::blink, day)), NoteEntrance::eye);
    EXPECT_EQ(NudgeClip::entrance(NudgeClips::nudgeToast(WellnessKind::posture, day)), NoteEntrance::hang);
    EXPECT_EQ(NudgeClip::entrance(NudgeClips::nudgeToast(WellnessKind::breath, day)), NoteEntrance::settle);

    const auto names = NudgeClips::cardNames();
    // Four plain cards come first, at 0 to 3, then groups of three in the order blink, posture,
    // breath. The shy group starts at 7, which puts its posture card at 8; six such groups and the
    // four plain cards make 22.
    ASSERT_EQ(names.size(), 22u);
    EXPECT_EQ(names[0], "plain-blink-clump");
    EXPECT_EQ(names[3], "plain-breath");
    EXPECT_EQ(names[4], "playful-blink");
    EXPECT_EQ(names[8], "shy-posture");
    EXPECT_EQ(names[21], "caring-breath");
    EXPECT_FALSE(NudgeClips::clumpDay().shows(RevealStep::eyes)) << "the clump shows nothing yet";
}

TEST(MotionClipsDriver, UnknownClipNameListsTheClipsAndWritesNothing) {
    testsupport::TempFolder temp;
    // A wrong capital, a missing letter and an empty name: names must match in full, and an empty
    // one doesn't stand for every clip.
    for (const char* name : {"Toasts", "toast", ""}) {
        std::ostringstream err;
        const fs::path folder = temp.path() / "out";
        EXPECT_EQ(MotionClips::exportClips(folder, std::string(name), {.err = &err}), 2) << name;
        EXPECT_NE(err.str().find("nudge options handoff break-end toasts snooze"), std::string::npos) << err.str();
        // The name has to be checked before the output folder is created; the other order would
        // leave an empty folder behind.
        EXPECT_FALSE(fs::exists(folder)) << "nothing made for a name that is no clip";
    }
}

TEST(NudgeClips, OneClipEndToEndThroughFfmpeg) {
    // Both programs are needed, ffmpeg for the encoding and ffprobe for reading the result back.
    // Asking for the version shows that each can be started.
    if (!output({"ffprobe", "-version"}) || !output({"ffmpeg", "-version"}))
        TESTS_MISSING("ffmpeg (Debian package ffmpeg)");
    testsupport::registerBundledFontsOnce();
    testsupport::TempFolder temp;
    const PlumiDay day = SpriteSheet::showcase().front();
    const Toast toast = NudgeClips::nudgeToast(WellnessKind::blink, day);
    // Shared by the clip and the renderer: the renderer sets the time in it for each frame, and
    // the view draws what belongs to that time. Two separate states would leave the picture
    // standing still.
    auto state = std::make_shared<VideoState>();
    const NudgeClip clip{.state = state, .toast = toast, .day = day, .scale = 2};
    const platform::Size size = NudgeClip::size(toast);
    const fs::path file = temp.path() / "blink-grown.mp4";
    std::ostringstream out, err;
    // The first second is enough to see the card arrive and start blinking.
    const auto report = VideoMaker::render(clip.view(), size, 30, 1.0, file, *state,
                                           {.out = &out, .err = &err, .scale = 1});
    ASSERT_TRUE(report.written) << err.str();
    // One second at 30 frames a second, however long the nudge itself lasts.
    EXPECT_EQ(report.frames, 30);
    // With -count_frames ffprobe decodes the stream, so nb_read_frames is the number of frames
    // that can really be read, not one taken from the file's header. The other options limit the
    // output to plain key=value lines for the first video stream.
    const auto probe = output({"ffprobe", "-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
                               "stream=codec_name,pix_fmt,width,height,r_frame_rate,nb_read_frames", "-of",
                               "default=noprint_wrappers=1", file.string()});
    ASSERT_TRUE(probe);
    // 708 by 320 is the clip's size in points, since the video is rendered at scale 1. The lines
    // are searched for one by one, so the order in which ffprobe prints them doesn't matter.
    for (const char* line :
         {"codec_name=h264", "pix_fmt=yuv420p", "width=708", "height=320", "r_frame_rate=30/1", "nb_read_frames=30"})
        EXPECT_NE(probe->find(line), std::string::npos) << line << " in\n" << *probe;
    // A still of the middle of the card's stay, to look at.
    output({"ffmpeg", "-v", "error", "-y", "-ss", "0.9", "-i", file.string(), "-frames:v", "1",
            (rendersFolder() / "nudge-clip-frame.png").string()});
}

TEST(NudgeClips, CardsRepeatByteForByte) {
    testsupport::TempFolder temp;
    std::ostringstream out, err;
    ASSERT_EQ(NudgeClips::exportCards(temp.path() / "a", {.out = &out, .err = &err}), 0) << err.str();
    // A second stream for the second run, so that out holds the lines of the first alone when it
    // is compared below.
    std::ostringstream out2;
    ASSERT_EQ(NudgeClips::exportCards(temp.path() / "b", {.out = &out2, .err = &err}), 0) << err.str();
    const auto names = NudgeClips::cardNames();
    std::string expected;
    for (const auto& name : names) expected += "wrote " + name + "\n";
    EXPECT_EQ(out.str(), expected);
    for (const auto& name : names) {
        // Reads a card's file from one of the two runs as raw bytes. A file that can't be opened
        // gives an empty string.
        auto bytes = [&](const char* run) {
            std::ifstream in(temp.path() / run / (name + ".png"), std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        // Without this check two missing files would count as equal.
        EXPECT_FALSE(bytes("a").empty()) << name;
        EXPECT_EQ(bytes("a"), bytes("b")) << name;
    }
    const auto image = platform::Image::readPNG(temp.path() / "a" / "playful-blink.png");
    ASSERT_TRUE(image);
    // In pixels at twice the point size: the 146-point frame gives 292.
    EXPECT_EQ(image->width(), 680);
    EXPECT_EQ(image->height(), 292);
    // Every card is exactly its size, a shadow past its frame cut by it;
    // only the sit-up card, whose steps hang lower than its 146-point
    // frame, grows its still to hold them whole, its string coming in from
    // above.
    for (const auto& name : names) {
        const auto card = platform::Image::readPNG(temp.path() / "a" / (name + ".png"));
        ASSERT_TRUE(card) << name;
        // The posture cards are told apart by their names, so a new name for that kind would send
        // them through the exact-size check instead.
        const bool hangs = name.find("posture") != std::string::npos;
        if (!hangs) {
            EXPECT_EQ(card->width(), 680) << name;
            EXPECT_EQ(card->height(), 292) << name;
            continue;
        }
        EXPECT_GT(card->height(), 292) << name;
        // Counts the pixels on three edges that have visible ink. An alpha below 8 of 255 is let
        // through, so the faint end of a shadow doesn't count as a cut.
        int inkOnEdge = 0;
        // The bottom row, then both sides below. The top row is left out because the string is
        // meant to run off it.
        for (int x = 0; x < card->width(); ++x) inkOnEdge += card->pixel(x, card->height() - 1).alpha >= 8;
        for (int y = 0; y < card->height(); ++y)
            inkOnEdge += (card->pixel(0, y).alpha >= 8) + (card->pixel(card->width() - 1, y).alpha >= 8);
        EXPECT_EQ(inkOnEdge, 0) << name << " is cut at its edge";
    }
    // Copied out because the temporary folder doesn't outlast the test. Overwriting is asked for
    // since copy_file would otherwise fail on the second run, when the picture is already there.
    fs::copy_file(temp.path() / "a" / "playful-posture.png", rendersFolder() / "card-playful-posture.png",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(temp.path() / "a" / "plain-blink-clump.png", rendersFolder() / "card-plain-blink-clump.png",
                  fs::copy_options::overwrite_existing);
}

TEST(MotionClipsFilms, EveryClipsFramesAreFunctionsOfTheirTimeAlone) {
    testsupport::registerBundledFontsOnce();
    const Calendar calendar("UTC", "en_US");
    // One cast serves every film, so the films must also not disturb each other through it.
    VideoCast cast = VideoCast::make(calendar.date(2026, 3, 14, 9, 0, 0).value(), calendar);
    struct Expected {
        const char* file;
        platform::Size size;
        std::int64_t frames;
    };
    // In the order in which the loop meets them: clip by clip as in clipNames, and within a clip
    // as films returns them. One clip can give several films, so the list is longer than the
    // names, and a new film needs its row at the right place.
    const Expected expected[] = {
        {"1-nudge.mp4", {1800, 628}, 222},
        {"1b-nudge-close-up.mp4", {1250, 368}, 222},
        {"2-arrival-feels.mp4", {2476, 368}, 276},
        {"3-heads-up-to-break.mp4", {1800, 628}, 420},
        {"4-break-close.mp4", {1800, 628}, 132},
        {"5-toast-replace.mp4", {1800, 628}, 240},
        {"6-snooze-from-heads-up.mp4", {1800, 628}, 468},
    };
    // Counts films across all the clips and picks the row of the list to compare with.
    std::size_t n = 0;
    for (const char* name : MotionClips::clipNames) {
        for (const MotionClips::Film& film : MotionClips::films(name, cast, false)) {
            // Stops before reading past the list when there are more films than rows.
            ASSERT_LT(n, std::size(expected));
            EXPECT_EQ(film.file, expected[n].file);
            EXPECT_EQ(film.size, expected[n].size) << film.file;
            EXPECT_EQ(platform::videoFrameCount(MotionClips::fps, film.duration), expected[n].frames) << film.file;
            ++n;
            // A frame drawn alone equals the same frame drawn after another one.
            VideoMaker::FrameDrawer drawer(film.size, platform::videoPixels(film.size, 1));
            // The time goes into the film's state first, because the view reads it from there
            // while it is drawn; the drawer gets the same time.
            auto draw = [&](double t) {
                film.state->setTime(t);
                return drawer.draw(film.view, t);
            };
            const double middle = film.duration / 2;
            const auto alone = draw(middle);
            // Draws a later moment through the same drawer and state, to upset anything that
            // carries over from one frame to the next. Its picture isn't needed.
            draw(middle + 0.5);
            // Going back in time must give the first picture again. A view that kept a running
            // value, such as a last position, would differ here.
            EXPECT_EQ(draw(middle), alone) << film.file;
        }
    }
    // The loop alone wouldn't notice films that are missing at the end, since it checks just those
    // it is given.
    EXPECT_EQ(n, std::size(expected)) << "seven videos in all";
}
