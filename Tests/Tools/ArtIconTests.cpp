// The app icon: its document text, its pictures, the check's tolerance, and
// how --sync refuses any folder it did not write and swaps in a whole copy.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "Platform/Image.hpp"
#include "PlumiCore/Storage/DataFileIO.hpp"
#include "Support/TempFolder.hpp"
#include "Support/HeadlessRun.hpp"
#include "Tamboro/Tools/Art/AppIconArt.hpp"
#include "PlumiCore/Foundation/JsonCoding.hpp"

using namespace plumi;
namespace fs = std::filesystem;

namespace {

// What one export gave back: its status, 0 or 1 in these tests, and its two streams kept apart,
// since a check's warning goes to out and a refusal to err.
struct IconRun {
    int status;
    std::string out, err;
};

// An empty `check` or `sync` leaves that switch off. The streams are captured, so tests compare
// the exact text, and an empty string proves that nothing was said.
IconRun exportIcon(const fs::path& folder, std::optional<std::string> check, std::optional<std::string> sync) {
    std::ostringstream out, err;
    const int status = AppIconArt::exportIcon(folder, check, sync, &out, &err);
    return {status, out.str(), err.str()};
}

// The complete line expected from a check that finds a difference, with the path in it twice.
// Tests compare it whole, so any change to the tool's wording must be made here too.
std::string warning(const std::string& path) {
    return "warning: " + path +
           " doesn't match what AppIconArt draws: the art changed, or the copy was edited by hand. The build ships "
           "the icon drawn from the code either way. To bring the copy in step, run `scripts/run.sh --app-icon "
           "build/app-icon --sync " +
           path + "` and commit it (a hand edit only ships once it's in AppIconArt).\n";
}

// Files of the same name are overwritten, but extra ones already in `to` stay: it lays a copy over
// the target and does not mirror it.
void copyFolder(const fs::path& from, const fs::path& to) {
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Moves every channel of every pixel of a layer by `by` (kept in range).
void nudgeLayer(const fs::path& file, int by) {
    auto image = platform::Image::readPNG(file);
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but goes
    // on.
    ASSERT_TRUE(image);
    platform::Image out(image->width(), image->height());
    // Cairo may hold drawing back, so the surface is flushed before its bytes are read directly.
    cairo_surface_flush(image->surface());
    unsigned char* src = cairo_image_surface_get_data(image->surface());
    unsigned char* dst = cairo_image_surface_get_data(out.surface());
    // The loop steps through both pictures with this one stride, which holds only while they share
    // a width and a pixel format.
    const int stride = cairo_image_surface_get_stride(image->surface());
    for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width() * 4; x += 4) {
            unsigned char* s = src + y * stride + x;
            unsigned char* d = dst + y * stride + x;
            // Alpha is the fourth byte of a pixel, as cairo's ARGB32 lies in memory on a
            // little-endian machine. It is copied as it is; only the three colours move.
            const int alpha = s[3];
            d[3] = static_cast<unsigned char>(alpha);
            // Colours are premultiplied, so none may exceed its alpha. With alpha 255, 100 moved
            // by 3 gives 103 but 254 gives 255; a pixel of alpha 0 stays 0.
            for (int c = 0; c < 3; ++c) d[c] = static_cast<unsigned char>(std::clamp(s[c] + by, 0, alpha));
        }
    // Tells cairo that the bytes were changed behind its back, before the surface is used for
    // writing.
    cairo_surface_mark_dirty(out.surface());
    ASSERT_TRUE(out.writePNG(file));
}

}  // namespace

TEST(AppIconArt, DocumentTextIsFixed) {
    // Each channel is divided by 255 and given five decimals: mint's 0x9A is 154, and 154 / 255 =
    // 0.60392. The fourth number is the alpha.
    EXPECT_EQ(AppIconArt::srgb(AppIconArt::mint), "srgb:0.60392,0.87451,0.87059,1.00000");
    EXPECT_EQ(AppIconArt::srgb(0xFF0000), "srgb:1.00000,0.00000,0.00000,1.00000");
    const std::string text = AppIconArt::iconJSON();
    // The length catches an added or lost character anywhere, also between the pieces compared
    // below; a deliberate change to the text must update it.
    EXPECT_EQ(text.size(), 1045u);
    EXPECT_EQ(text.back(), '\n');
    // rfind from position 0 can match only at the very start, so this asks whether the text begins
    // with the piece.
    EXPECT_EQ(text.rfind("{\n  \"fill-specializations\" : [\n    { \"value\" : { \"solid\" : \"srgb:0.60392", 0), 0u);
    EXPECT_NE(
        text.find(
            "{ \"appearance\" : \"dark\", \"value\" : { \"solid\" : \"srgb:0.60392,0.87451,0.87059,1.00000\" } }"),
        std::string::npos);
    EXPECT_NE(text.find("  \"supported-platforms\" : { \"squares\" : [ \"macOS\" ] }\n}\n"), std::string::npos);
    EXPECT_TRUE(json::parse(text)) << "the text is JSON";
}

TEST(AppIconArt, AFolderThatCannotBeWrittenIsNamedAsSuch) {
    testsupport::TempFolder root;
    const fs::path file = root.path() / "file";
    // A plain file stands in the way twice: as the parent of the wanted folder, and as the wanted
    // folder itself.
    fileio::writeAtomically(file, "x");
    // /proc refuses new folders even to root, as a read-only folder does to a user.
    for (const fs::path& folder : {file / "app-icon", file, fs::path("/proc/tamboro-app-icon")}) {
        const IconRun run = exportIcon(folder, std::nullopt, std::nullopt);
        EXPECT_EQ(run.status, 1) << folder;
        EXPECT_EQ(run.out, "");
        // The expected text stops at the bracket, because the reason that follows depends on the
        // system's error.
        const std::string start = "could not write the app icon: the folder " + folder.string() +
                                  " cannot be written (";
        EXPECT_EQ(run.err.rfind(start, 0), 0u) << run.err;
    }
}

TEST(AppIconArt, WritesTheDocumentAndTheIconsetAtTheirSizes) {
    testsupport::TempFolder root;
    const fs::path out = root.path() / "app-icon";
    const IconRun run = exportIcon(out, std::nullopt, std::nullopt);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // Compared byte for byte, so the file on disk is the text that DocumentTextIsFixed pins.
    EXPECT_EQ(fileio::readWholeFile(out / "AppIcon.icon" / "icon.json").bytes, AppIconArt::iconJSON());

    for (const char* layer : {"body", "face"}) {
        const auto image = platform::Image::readPNG(out / "AppIcon.icon" / "Assets" / (std::string(layer) + ".png"));
        ASSERT_TRUE(image) << layer;
        EXPECT_EQ(image->width(), 1024);
        EXPECT_EQ(image->height(), 1024);
    }
    // A close-up: the body fills its layer; the face layer holds only the
    // face, on nothing.
    const auto body = platform::Image::readPNG(out / "AppIcon.icon" / "Assets" / "body.png");
    const auto face = platform::Image::readPNG(out / "AppIcon.icon" / "Assets" / "face.png");
    // The same point is opaque here and empty in the face layer below, which shows that the body
    // was not drawn into both.
    EXPECT_EQ(body->pixel(512, 900).alpha, 255);
    EXPECT_EQ(face->pixel(4, 4).alpha, 0);
    EXPECT_EQ(face->pixel(512, 900).alpha, 0);
    // The point is tied to the drawing: moving the eyes in the art means moving it too.
    EXPECT_EQ(face->pixel(222, 520).alpha, 255) << "an eye";

    for (int n : {16, 32, 128, 256, 512})
        for (int scale : {1, 2}) {
            const std::string name = "icon_" + std::to_string(n) + "x" + std::to_string(n) + (scale == 2 ? "@2x" : "") +
                                     ".png";
            const auto image = platform::Image::readPNG(out / "AppIcon.iconset" / name);
            ASSERT_TRUE(image) << name;
            EXPECT_EQ(image->width(), n * scale) << name;
            EXPECT_EQ(image->height(), n * scale) << name;
            EXPECT_EQ(image->pixel(0, 0).alpha, 0) << name << ": outside the tile and its shadow";
            // Halfway across and 15% down, in whole pixels: (8, 2) in the 16 pixel picture and
            // (512, 153) in the 1024 pixel one. The point must be on the tile at every size.
            EXPECT_EQ(image->pixel(n * scale / 2, n * scale * 15 / 100).alpha, 255) << name << ": the tile";
        }
}

// Every run removes and rewrites both icon folders, so nothing an older run
// (or a hand) left in them survives; a link is removed as a link, never
// followed, and nothing beside the two folders is touched.
TEST(AppIconArt, EachRunRewritesBothFoldersAndRemovesNothingElse) {
    testsupport::TempFolder root;
    const fs::path out = root.path() / "app-icon";
    const fs::path precious = root.path() / "precious";
    fs::create_directories(precious / "inner");
    fileio::writeAtomically(precious / "thesis.txt", "years of work");
    fileio::writeAtomically(precious / "inner" / "notes.txt", "more work");
    // Run after every case, not only those with links, so harm done through any of them shows at
    // once.
    const auto preciousIntact = [&] {
        EXPECT_EQ(fileio::readWholeFile(precious / "thesis.txt").bytes, "years of work");
        EXPECT_EQ(fileio::readWholeFile(precious / "inner" / "notes.txt").bytes, "more work");
    };
    // Compares complete listings rather than looking for the planted names, so any leftover fails,
    // whatever it is called. `when` names the case in the failure.
    const auto expectFresh = [&](const char* when) {
        std::set<std::string> iconset, document;
        for (const auto& e : fs::recursive_directory_iterator(out / "AppIcon.iconset"))
            iconset.insert(e.path().lexically_relative(out / "AppIcon.iconset").string());
        for (const auto& e : fs::recursive_directory_iterator(out / "AppIcon.icon"))
            document.insert(e.path().lexically_relative(out / "AppIcon.icon").string());
        // Five sizes at two scales; a stray file or folder would raise the count.
        EXPECT_EQ(iconset.size(), 10u) << when;
        EXPECT_TRUE(iconset.contains("icon_512x512@2x.png")) << when;
        EXPECT_EQ(document, (std::set<std::string>{"Assets", "Assets/body.png", "Assets/face.png", "icon.json"}))
            << when;
        // Right files reached through a link are not enough: the link itself must have given way
        // to a real folder.
        EXPECT_FALSE(fs::is_symlink(out / "AppIcon.iconset")) << when;
        EXPECT_FALSE(fs::is_symlink(out / "AppIcon.icon" / "Assets")) << when;
        EXPECT_EQ(fileio::readWholeFile(out / "beside.txt").bytes, "not the mode's") << when;
    };

    struct Case {
        const char* name;
        std::function<void()> plant;
    };
    // The cases share one output folder and run in this order. Each plant relies on the run before
    // it having left both icon folders whole.
    const std::vector<Case> cases{
        {"a stray file in the iconset", [&] { fileio::writeAtomically(out / "AppIcon.iconset" / "stray.png", "old"); }},
        {"an old size and a folder in the iconset",
         [&] {
             fileio::writeAtomically(out / "AppIcon.iconset" / "icon_1024x1024.png", "old");
             fs::create_directories(out / "AppIcon.iconset" / "old" / "deeper");
             fileio::writeAtomically(out / "AppIcon.iconset" / "old" / "deeper" / "x.png", "old");
         }},
        {"a stray file in the document and its assets",
         [&] {
             fileio::writeAtomically(out / "AppIcon.icon" / "notes.txt", "old");
             fileio::writeAtomically(out / "AppIcon.icon" / "Assets" / "glow.png", "old");
         }},
        {"the iconset is a link to a folder of the user's",
         [&] {
             // The real folder goes first, since a link cannot be made where something already
             // stands.
             fs::remove_all(out / "AppIcon.iconset");
             fs::create_directory_symlink(precious, out / "AppIcon.iconset");
         }},
        {"links inside the document to the user's files",
         [&] {
             // Here the link sits one level down, where writing body.png through it would land in
             // the user's folder.
             fs::remove_all(out / "AppIcon.icon" / "Assets");
             fs::create_directory_symlink(precious, out / "AppIcon.icon" / "Assets");
             fs::create_symlink(precious / "thesis.txt", out / "AppIcon.icon" / "old.json");
         }},
        {"a file where the iconset folder goes",
         [&] {
             fs::remove_all(out / "AppIcon.iconset");
             fileio::writeAtomically(out / "AppIcon.iconset", "a file");
         }},
    };
    // This first run makes the folders that the plants write into.
    ASSERT_EQ(exportIcon(out, std::nullopt, std::nullopt).status, 0);
    fileio::writeAtomically(out / "beside.txt", "not the mode's");
    for (const Case& c : cases) {
        c.plant();
        const IconRun run = exportIcon(out, std::nullopt, std::nullopt);
        EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.name;
        expectFresh(c.name);
        preciousIntact();
    }
}

TEST(AppIconArt, RoundedSquareWithoutGridFillsAllButItsCorners) {
    const platform::Image icon = AppIconArt::roundedSquare(32, false);
    ASSERT_EQ(icon.width(), 32);
    EXPECT_EQ(icon.pixel(0, 0).alpha, 0);
    EXPECT_EQ(icon.pixel(31, 31).alpha, 0);
    // The middle of the top edge is opaque right at the border; only the corners are cut away.
    EXPECT_EQ(icon.pixel(16, 0).alpha, 255) << "the edges reach the picture's sides";
    EXPECT_EQ(icon.pixel(0, 16).alpha, 255);
    const platform::Image bleed = AppIconArt::fullBleed(180);
    // Unlike the rounded square, this one is opaque in the corner too, with mint's own bytes.
    EXPECT_EQ(bleed.pixel(0, 0), (platform::Pixel{0x9A, 0xDF, 0xDE, 255})) << "mint to the corners";
}

TEST(AppIconArt, CheckToleratesTwoPerChannelAndSyncRepairs) {
    testsupport::TempFolder root;
    const fs::path out = root.path() / "out";
    ASSERT_EQ(exportIcon(out, std::nullopt, std::nullopt).status, 0);
    const fs::path copy = root.path() / "Committed.icon";
    copyFolder(out / "AppIcon.icon", copy);

    // Each call draws the icon into `out` afresh and compares the copy with that, so the same copy
    // can be checked again after every change.
    EXPECT_EQ(exportIcon(out, copy.string(), std::nullopt).out, "") << "a fresh copy matches";

    // This nudge stays in the copy during the next check. Being within tolerance, it leaves the
    // body's 3 as what sets off the warning.
    nudgeLayer(copy / "Assets" / "face.png", 2);
    EXPECT_EQ(exportIcon(out, copy.string(), std::nullopt).out, "") << "2 per channel is within tolerance";

    nudgeLayer(copy / "Assets" / "body.png", 3);
    const IconRun check = exportIcon(out, copy.string(), std::nullopt);
    // A difference found by a check is a warning, not a failure: the status stays 0 and the text
    // goes to out.
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out, warning(copy.string()));

    const IconRun synced = exportIcon(out, copy.string(), copy.string());
    EXPECT_EQ(synced.status, 0) << synced.err;
    EXPECT_EQ(synced.out, "Redrew " + copy.string() + " from AppIconArt. Commit it with the art change.\n");
    EXPECT_EQ(exportIcon(out, copy.string(), std::nullopt).out, "") << "in step after the sync";
    // Exactly 0755: a folder that only its owner could open would fail here.
    EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all, fs::perms::owner_all | fs::perms::group_read |
                                                                   fs::perms::group_exec | fs::perms::others_read |
                                                                   fs::perms::others_exec);

    // One space more in icon.json is a difference.
    std::string text = fileio::readWholeFile(copy / "icon.json").bytes;
    // The space goes in right after the opening brace, so the JSON means the same. Unlike the
    // layers, the text has no tolerance.
    text.insert(1, " ");
    ASSERT_TRUE(fileio::writeAtomically(copy / "icon.json", text));
    EXPECT_EQ(exportIcon(out, copy.string(), std::nullopt).out, warning(copy.string()));
    // With both switches only the sync path is compared and refreshed.
    const IconRun both = exportIcon(out, (root.path() / "Other.icon").string(), copy.string());
    // The copy still has the extra space, so the sync has something to redraw. No warning about
    // the absent Other.icon may come with it.
    EXPECT_EQ(both.out, "Redrew " + copy.string() + " from AppIconArt. Commit it with the art change.\n");
    EXPECT_FALSE(fs::exists(root.path() / "Other.icon"));

    // A missing target is made, as a copy of the fresh document.
    const fs::path fresh = root.path() / "new" / "Fresh.icon";
    // Neither the target nor its parent folder "new" exists yet; the sync has to make both.
    EXPECT_EQ(exportIcon(out, std::nullopt, fresh.string()).status, 0);
    EXPECT_TRUE(AppIconArt::sameDocument(out / "AppIcon.icon", fresh));
    std::size_t entries = 0;
    // The comparison adds 1 for a match and 0 otherwise. With the total of 1 counted below, the
    // target must be the parent's only entry.
    for (const auto& e : fs::directory_iterator(fresh.parent_path())) entries += e.path().filename() == "Fresh.icon";
    EXPECT_EQ(entries, 1u);
    EXPECT_EQ(std::distance(fs::directory_iterator(fresh.parent_path()), fs::directory_iterator()), 1)
        << "no building copy left beside it";
}

TEST(AppIconArt, SyncRefusesWhatItDidNotWriteAndChangesNothing) {
    testsupport::TempFolder root;
    const fs::path out = root.path() / "out";
    ASSERT_EQ(exportIcon(out, std::nullopt, std::nullopt).status, 0);
    const fs::path precious = root.path() / "precious";
    fs::create_directories(precious);
    fileio::writeAtomically(precious / "thesis.txt", "years of work");

    // One refusal: `make` runs just before its own sync, and `reason` is the middle of the
    // message, so it has neither a capital nor a full stop.
    struct Case {
        const char* name;
        std::function<fs::path()> make;  // the target; may fill it
        const char* reason;
    };
    const std::vector<Case> cases{
        {"a folder that is no icon document", [&] { return precious; }, "it is not an .icon folder"},
        {"an icon document holding a file of the user's",
         [&] {
             const fs::path t = root.path() / "Mixed.icon";
             copyFolder(out / "AppIcon.icon", t);
             // All else in the folder is a true copy of the document, so one foreign file must be
             // enough to refuse it.
             fileio::writeAtomically(t / "notes.txt", "keep me");
             return t;
         },
         "it holds notes.txt, which the icon doesn't write"},
        {"a link named like an icon document",
         [&] {
             const fs::path t = root.path() / "Linked.icon";
             // The name ends as an icon document's does, so only the link itself can be the ground
             // for refusing.
             fs::create_directory_symlink(precious, t);
             return t;
         },
         "it is a link"},
        {"an icon document with a link inside",
         [&] {
             const fs::path t = root.path() / "Inner.icon";
             copyFolder(out / "AppIcon.icon", t);
             // The link takes the place of a file the icon does write, so going by names alone
             // would let it pass.
             fs::remove(t / "Assets" / "face.png");
             fs::create_symlink(precious / "thesis.txt", t / "Assets" / "face.png");
             return t;
         },
         "it holds a link, Assets/face.png"},
        {"a file named like an icon document",
         [&] {
             const fs::path t = root.path() / "Plain.icon";
             fileio::writeAtomically(t, "just a file");
             return t;
         },
         "it is not a folder"},
    };
    for (const Case& c : cases) {
        const fs::path target = c.make();
        // Taken after `make`, so the planted files count as the state to keep, along with the
        // targets of earlier cases. Links are noted as links and not read through. The folder
        // `out` is left out, because every run rewrites it.
        std::map<std::string, std::string> before;
        for (const auto& e : fs::recursive_directory_iterator(root.path()))
            if (!fs::is_directory(e.symlink_status()) && e.path().string().find("/out/") == std::string::npos)
                before[e.path().string()] = fs::is_symlink(e.symlink_status()) ? "link"
                                                                               : fileio::readWholeFile(e.path()).bytes;

        const IconRun run = exportIcon(out, std::nullopt, target.string());
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        // The whole message is compared, so it must name the target as it was given, the one
        // reason and the promise that the next lines test.
        EXPECT_EQ(run.err, "Not syncing " + target.string() + ": " + c.reason + ". Nothing was changed.\n") << c.name;

        // The same walk as before the run: comparing the two maps shows a file that was added,
        // removed or altered, including parts of a half-made copy.
        std::map<std::string, std::string> after;
        for (const auto& e : fs::recursive_directory_iterator(root.path()))
            if (!fs::is_directory(e.symlink_status()) && e.path().string().find("/out/") == std::string::npos)
                after[e.path().string()] = fs::is_symlink(e.symlink_status()) ? "link"
                                                                              : fileio::readWholeFile(e.path()).bytes;
        EXPECT_EQ(after, before) << c.name << ": nothing was changed";
    }
    EXPECT_EQ(fileio::readWholeFile(precious / "thesis.txt").bytes, "years of work");
}

TEST(AppIconArt, ModeRunsHeadlessFromTheCommandLine) {
    testsupport::HeadlessSetting setting;
    const fs::path out = setting.root.path() / "icons";
    const fs::path copy = setting.root.path() / "Repo.icon";
    // Goes through the program's own switches instead of calling exportIcon(). The copy does not
    // exist yet, so this sync makes it, and reports it in the same words as a redraw.
    auto run = testsupport::runTamboro({"--app-icon", out.string(), "--sync", copy.string()}, setting.root.path(),
                                       setting.environment());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Redrew " + copy.string() + " from AppIconArt. Commit it with the art change.\n");
    // A second process draws again and compares with what the first one left; the empty output
    // below means that the two drawings agree within the tolerance.
    run = testsupport::runTamboro({"--app-icon", out.string(), "--check", copy.string()}, setting.root.path(),
                                  setting.environment());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(fs::exists(out / "AppIcon.iconset" / "icon_512x512@2x.png"));
}
