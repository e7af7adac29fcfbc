// The share sheet off screen: its texts, the caption of each choice, the
// choices and buttons clicked through hit-testing, the status words and
// their clearing, Copy and Save… with the desktop stood in for, and a video
// made off the main thread with its progress.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Support/Needs.hpp"
#include "CrewFixtures.hpp"
#include "Support/BundledFonts.hpp"
#include "Support/HitTesting.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/UI/Crew/ShareExport.hpp"
#include "Tamboro/UI/Crew/ShareCards.hpp"
#include "Tamboro/UI/Crew/ShareSheet.hpp"
#include "Tamboro/UI/Design/PercentText.hpp"

using namespace crew;
using namespace plumi::platform;
namespace fs = std::filesystem;

namespace {

// Running the registration as a static initializer puts the bundled fonts in place before the
// tests lay out or draw text; the int merely gives the call a place to happen.
const int shareSheetFonts = testsupport::registerBundledFontsOnce();

// One set of resources is shared by the layouts and the render below. It is built on first use
// rather than at static initialization, and its clock stands still so that drawing doesn't depend
// on the real time.
ViewResources& resources() {
    static ViewResources shared(standingClock());
    return shared;
}

// Stands in for the clipboard, the save dialog and the share picker. A test sets copyWorks and
// saveTo before a click to choose the desktop's answer, then reads copied, shared and dismissed to
// see what the sheet asked for.
struct Desk {
    std::vector<std::pair<fs::path, ShareFormat>> copied;
    bool copyWorks = true;
    // Empty plays a cancelled dialog, which is also the state a new Desk starts in.
    std::optional<fs::path> saveTo;
    std::vector<fs::path> shared;
    int dismissed = 0;
};

struct Sheet {
    TempFolder runtime;
    Time now = at(2026, 12, 16, 15);
    Recap week = recapWith(Recap::Period::week, now, {{0, 6}, {1, 3}, {3, 1}});
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    std::unique_ptr<ShareExport> exporterOwned;
    ShareExport& exporter;
    Desk desk;
    std::unique_ptr<ShareSheet> sheet;

    // Videos of `frames` frames: the threading, the progress and the copies
    // are the same for a short one.
    explicit Sheet(std::string encoder = "", int frames = ShareExport::frameCount)
        : exporterOwned(std::make_unique<ShareExport>(
              ShareExport::Options{runtime.path(), encoder, [this] { return now; }, utc(), {}, frames})),
          exporter(*exporterOwned) {
        ShareSheetServices services;
        services.exporter = &exporter;
        services.scheduler = scheduler;
        services.clock = [this] { return now; };
        services.calendar = utc();
        services.dismiss = [this] { ++desk.dismissed; };
        // Answers before returning, so a test has no dialog to wait for. The suggested path and
        // the format are ignored; saveTo alone decides.
        services.chooseSaveTarget = [this](const fs::path&, ShareFormat,
                                           std::function<void(std::optional<fs::path>)> chosen) {
            chosen(desk.saveTo);
        };
        // The file is recorded even when copyWorks is false, so an entry in copied proves that a
        // copy was asked for, not that it succeeded.
        services.copyToClipboard = [this](const fs::path& file, ShareFormat format) {
            desk.copied.emplace_back(file, format);
            return desk.copyWorks;
        };
        services.share = [this](const fs::path& file) { desk.shared.push_back(file); };
        sheet = std::make_unique<ShareSheet>(week, ShareFormat::picture, ShareShape::tall, std::nullopt,
                                             std::move(services));
    }

    // Builds a new layout on each call, because a click can change the view; a layout kept from
    // before a click would still show the old choices.
    ViewLayout layout() { return ViewLayout(sheet->view(), {ShareSheet::width, 720}, now, resources()); }

    // A press and release at the middle of the control, found by hit-testing.
    void click(const std::string& id) { testsupport::clickThroughHitTest(layout(), id); }

    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const auto& t : layout().texts()) out.push_back(t.text);
        return out;
    }
    // Buttons and segments show their titles in lower case.
    bool shows(const std::string& text) {
        // Both sides are folded, so "Save…" matches a drawn "save…". The parameter is unsigned
        // char because std::tolower is undefined for negative values, which the bytes of "…" can
        // be as plain char.
        auto fold = [](std::string s) {
            std::transform(s.begin(), s.end(), s.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return s;
        };
        const auto all = texts();
        // Whole texts are compared, not parts: the caption "Picture, 1080 × 1920, …" does not
        // count as showing the button "Picture".
        return std::any_of(all.begin(), all.end(), [&](const std::string& t) { return fold(t) == fold(text); });
    }
};

}  // namespace

TEST(ShareSheet, CaptionOfEveryChoice) {
    Sheet s;
    struct Case {
        ShareFormat format;
        ShareShape shape;
        std::optional<Size> wide;
        std::string caption;
    };
    const Case cases[] = {
        {ShareFormat::picture, ShareShape::wide, std::nullopt, "Picture, 1920 \u00D7 800."},
        {ShareFormat::picture, ShareShape::tall, std::nullopt,
         "Picture, 1080 \u00D7 1920, the size Stories, Reels and TikTok use."},
        {ShareFormat::video, ShareShape::wide, std::nullopt, "8-second video, 1920 \u00D7 800, no sound."},
        {ShareFormat::video, ShareShape::tall, std::nullopt,
         "8-second video, 1080 \u00D7 1920, no sound, the size Stories, Reels and TikTok use."},
    };
    for (const Case& c : cases) {
        ShareSheetServices services;
        // Empty services are enough here, since the sheet never appears and only its caption is
        // read. Without a measured card the wide caption falls back to 1920 × 800.
        ShareSheet sheet(s.week, c.format, c.shape, std::nullopt, services);
        EXPECT_EQ(sheet.caption(), c.caption);
    }
    // Once on screen the wide card is measured.
    s.sheet->appeared();
    s.click("share.shape.0");
    // The expected size is asked of the exporter instead of being written down, so the check
    // follows the card if its layout changes.
    const Size wide = s.exporter.size(s.week, ShareShape::wide);
    const auto p = ShareExport::pixelsFor(wide, ShareShape::wide);
    EXPECT_EQ(s.sheet->caption(), "Picture, " + std::to_string(p.width) + " \u00D7 " + std::to_string(p.height) + ".");
}

TEST(ShareSheet, ShowsItsTextsAndFollowsTheChoices) {
    Sheet s;
    s.sheet->appeared();
    for (const char* text : {"Share your week", "Picture", "Video", "Wide", "Tall", "Done", "Copy", "Save\u2026",
                             "Share\u2026", "Picture, 1080 \u00D7 1920, the size Stories, Reels and TikTok use."}) {
        EXPECT_TRUE(s.shows(text)) << text;
    }
    // The preview's id carries the format, so finding one id or the other tells which preview is
    // on screen.
    EXPECT_TRUE(s.layout().find("share.preview.picture"));
    s.click("share.format.1");
    EXPECT_EQ(s.sheet->format(), ShareFormat::video);
    EXPECT_TRUE(s.layout().find("share.preview.video"));
    s.click("share.shape.0");
    EXPECT_EQ(s.sheet->shape(), ShareShape::wide);
    s.click("share.done");
    EXPECT_EQ(s.desk.dismissed, 1);

    // The preview keeps the card's proportions inside 552 × 400.
    ShareSheetServices none;
    ShareSheet month(recapWith(Recap::Period::month, s.now, {}), ShareFormat::picture, ShareShape::tall, std::nullopt,
                     none);
    ViewLayout l(month.view(), {ShareSheet::width, 720}, s.now, resources());
    auto preview = l.find("share.preview.picture");
    ASSERT_TRUE(preview);
    // The frame found is the whole 552 × 400 box, not the card in it: a 1080 × 1920 card fitted to
    // 400 high would be 225 wide.
    EXPECT_EQ(preview->frame.height, 400);
    EXPECT_EQ(preview->frame.width, 552);
    const auto all = l.texts();
    EXPECT_TRUE(
        std::any_of(all.begin(), all.end(), [](const InspectedText& t) { return t.text == "Share your month"; }));

    Image image = render(s.sheet->view(), {ShareSheet::width, 720}, 1, s.now, {}, &resources());
    // The path is relative to the working directory. The folder has to exist before the PNG is
    // written, and creating it again on a later run is not an error.
    fs::create_directories("Tests/CrewRenders");
    ASSERT_TRUE(image.writePNG("Tests/CrewRenders/share-sheet.png"));
}

// What a screen reader finds: the preview as one element named for what it
// shows, nothing of the card inside it read on its own; a video being made
// as a progress bar named for it, its value in per cent.
TEST(ShareSheet, ThePreviewAndTheProgressReadAsOneElementEach) {
    Sheet s("", 48);
    s.sheet->appeared();
    // Collects the elements whose centre lies in the preview, so one that merely overlaps its edge
    // is not counted. A missing preview is reported by EXPECT, since ASSERT cannot be used in a
    // lambda that returns a value, and the empty result then stops the caller's size check.
    const auto inPreview = [&](const std::string& id) {
        const ViewLayout layout = s.layout();
        const auto preview = layout.find(id);
        EXPECT_TRUE(preview) << id;
        std::vector<AccessibleElement> inside;
        for (const auto& e : layout.accessibleElements())
            if (preview && preview->frame.contains(e.frame.center())) inside.push_back(e);
        return inside;
    };
    auto inside = inPreview("share.preview.picture");
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].info.label, "Preview of the picture");
    s.click("share.format.1");
    inside = inPreview("share.preview.video");
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].info.label, "Preview of the video");

    // Asked for only at this point, so the preview checks above also run where ffmpeg is absent.
    if (!s.exporter.canMakeVideos()) TESTS_MISSING("ffmpeg (Debian package ffmpeg)");
    s.click("share.copy");
    ASSERT_TRUE(s.sheet->making());
    // Kept in a variable because bar is an iterator into it. No scheduler step lies between this
    // layout and the reads of making() below, which are expected to give the same progress.
    const auto elements = s.layout().accessibleElements();
    const auto bar = std::find_if(elements.begin(), elements.end(),
                                  [](const AccessibleElement& e) { return e.info.label == "Making the video"; });
    ASSERT_NE(bar, elements.end()) << "the progress bar has no name";
    EXPECT_EQ(bar->info.role, AccessibleRole::progressBar);
    ASSERT_TRUE(bar->info.range);
    EXPECT_EQ(bar->info.range->minimum, 0);
    EXPECT_EQ(bar->info.range->maximum, 100);
    // making() is a fraction and the bar counts in per cent, so 0.25 would read as 25.
    EXPECT_NEAR(bar->info.range->current, *s.sheet->making() * 100, 1e-9);
    EXPECT_EQ(bar->info.value, percentText(*s.sheet->making()));
    // The video is still being made here; closing the sheet stops it before the fixture is torn
    // down.
    s.sheet->disappeared();
}

TEST(ShareSheet, CopyAndSaveSayWhatHappenedAndTheWordsClear) {
    Sheet s;
    s.sheet->appeared();
    s.click("share.copy");
    ASSERT_EQ(s.desk.copied.size(), 1u);
    EXPECT_EQ(s.desk.copied[0].second, ShareFormat::picture);
    EXPECT_EQ(s.desk.copied[0].first.filename(), "My week with Plumi.png");
    EXPECT_EQ(s.sheet->said(), "Copied the picture");
    EXPECT_TRUE(s.shows("Copied the picture"));
    // The two steps stand on either side of the limit: at 2.9 s the words remain, at 3.0 s they
    // are gone.
    s.scheduler->advance(2.9);
    EXPECT_EQ(s.sheet->said(), "Copied the picture");
    s.scheduler->advance(0.1);
    EXPECT_FALSE(s.sheet->said());

    // Different words within 3 s keep their own 3 s.
    s.click("share.copy");
    // The copy's words would fall due 1 s after the save. The 1.5 s step below passes that moment,
    // so "Saved" still standing shows that the earlier timer no longer counts; another 1.5 s
    // completes the save's own 3 s.
    s.scheduler->advance(2);
    s.desk.saveTo = s.runtime.path() / "saved.png";
    { std::ofstream(*s.desk.saveTo) << "old"; }
    s.click("share.save");
    EXPECT_EQ(s.sheet->said(), "Saved");
    EXPECT_TRUE(Image::readPNG(*s.desk.saveTo)) << "the old file was replaced by the picture";
    s.scheduler->advance(1.5);
    EXPECT_EQ(s.sheet->said(), "Saved");
    s.scheduler->advance(1.5);
    EXPECT_FALSE(s.sheet->said());

    // A place that cannot be written.
    s.desk.saveTo = s.runtime.path() / "no-such-folder" / "x.png";
    s.click("share.save");
    EXPECT_EQ(s.sheet->said(), "Couldn't save there. Try another folder.");
    // A cancelled dialog says nothing.
    s.desk.saveTo.reset();
    // No time has passed since the failed save, so its words would still stand: a cancelled dialog
    // must also take them away.
    s.click("share.save");
    EXPECT_FALSE(s.sheet->said());

    // Share… hands the made file to the picker's stand-in, silently.
    s.click(ShareSheet::shareButtonId);
    ASSERT_EQ(s.desk.shared.size(), 1u);
    EXPECT_FALSE(s.sheet->said());

    // A clipboard that refuses: no "Copied".
    s.desk.copyWorks = false;
    // Only the claim of success is ruled out, so either no words or other words would pass.
    s.click("share.copy");
    EXPECT_NE(s.sheet->said(), "Copied the picture");
}

TEST(ShareSheet, AVideoIsMadeOffTheMainThreadAndItsCopyOutlivesTheNextSheet) {
    Sheet s("", 48);
    if (!s.exporter.canMakeVideos()) TESTS_MISSING("ffmpeg (Debian package ffmpeg)");
    s.sheet->appeared();
    s.click("share.format.1");
    s.click("share.copy");
    // The click has returned while the video is still under way, which is what shows that it
    // didn't block the caller.
    ASSERT_TRUE(s.sheet->making());
    // The progress stands in the status slot while the window still answers.
    EXPECT_TRUE(s.layout().find("share.making"));
    std::vector<double> seen;
    // A deadline, not a count: a sanitizer build on a loaded machine renders slowly.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    // The loop moves two clocks: advance runs what the sheet has scheduled, and the real sleep
    // gives the encoding thread time to work. The ASSERT after it tells a finished video from a
    // passed deadline.
    while (s.sheet->making() && std::chrono::steady_clock::now() < deadline) {
        seen.push_back(*s.sheet->making());
        s.scheduler->advance(1.0 / 30);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(s.sheet->making());
    // Equal neighbours are allowed, since several looks can fall on the same progress; it just may
    // not go back.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(s.sheet->said(), "Copied the video");
    ASSERT_EQ(s.desk.copied.size(), 1u);
    const fs::path kept = s.desk.copied[0].first;
    EXPECT_EQ(kept.filename(), "My week with Plumi.mp4");
    // The copied file must lie outside the share folder, because clear() removes that folder while
    // a paste may still need the file.
    EXPECT_NE(kept.parent_path(), s.runtime.path() / ShareExport::folderName);
    // The next sheet empties the share folder; the copied file stays.
    s.exporter.clear();
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_FALSE(fs::exists(s.runtime.path() / ShareExport::folderName));
}

TEST(ShareSheet, ClosingStopsAVideoSilentlyAndAFailureSaysSo) {
    Sheet s("", 48);
    if (!s.exporter.canMakeVideos()) TESTS_MISSING("ffmpeg (Debian package ffmpeg)");
    s.sheet->appeared();
    s.click("share.format.1");
    s.click("share.save");
    // saveTo is empty, yet making() holds, so the video starts without a chosen place.
    ASSERT_TRUE(s.sheet->making());
    s.sheet->disappeared();
    EXPECT_FALSE(s.sheet->making());
    // Gives anything still scheduled a chance to run, so that a late message or file would be
    // caught.
    s.scheduler->advance(1);
    EXPECT_FALSE(s.sheet->said());
    EXPECT_FALSE(fs::exists(s.runtime.path() / ShareExport::folderName / "My week with Plumi.mp4"));

    // This encoder exits at once with success and writes nothing, so the failure has to be noticed
    // from more than the exit status.
    Sheet broken("/bin/true");
    broken.sheet->appeared();
    broken.click("share.format.1");
    broken.click("share.copy");
    // Bounded so that a video that never ends cannot hang the test: 20000 rounds of 5 ms are at
    // least 100 s.
    for (int i = 0; i < 20000 && broken.sheet->making(); ++i) {
        broken.scheduler->advance(1.0 / 30);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(broken.sheet->said(), "Couldn't make the video. Try again.");
    EXPECT_TRUE(broken.desk.copied.empty());
}
