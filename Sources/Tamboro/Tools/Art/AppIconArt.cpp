/*
 * Draws the app icon from the mascot's art and writes it as a layered icon document, an iconset
 * and plain pictures. exportIcon writes the first two, then can compare the document with a
 * committed copy and replace that copy; exportPlain writes app and tray pictures at the sides
 * asked for. The writers pass one error string along, which keeps the first failure while the rest
 * is still attempted. A sync keeps a strict order: write the fresh document, vet the target,
 * compare, and swap only when they differ.
 */
#include "Tamboro/Tools/Art/AppIconArt.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <iostream>

#include "PlumiCore/Storage/DataFileIO.hpp"
#include "Tamboro/Plumi/SoftPlumi.hpp"
#include "Tamboro/System/Modes/OutputFolder.hpp"
#include "Tamboro/UI/Design/Theme.hpp"
#include "Tamboro/UI/MenuBar/MenuBarIcon.hpp"

namespace plumi::AppIconArt {

namespace fs = std::filesystem;
using platform::Rect;

namespace {

// Each channel may differ this much between a committed layer and a fresh one.
constexpr int tolerance = 2;

platform::Color mintColor() { return platform::Color::rgb(mint); }

// Only the parts setting depends on the layer. The others must stay the same for both, or the face
// would no longer fit the body it is stacked on.
SoftPlumi::Tweaks tweaks(Layer part) {
    return SoftPlumi::Tweaks{
        .stickerWhite = std::nullopt,
        .stickerInk = std::nullopt,
        .faceScale = 1,
        .faceInk = Theme::ink(),
        .groundShadow = false,
        .parts = part == Layer::body ? SoftPlumi::Tweaks::Parts::body : SoftPlumi::Tweaks::Parts::face,
        .bodyHeight = 1,
        .cheekInset = 8,
        .cheeksWithBody = true,
    };
}

// The mascot's point (133, 156) on the rectangle's centre, 106 art units
// across it: a close-up of the face.
void mascot(const Rect& r, platform::Canvas& canvas, Layer part, const PlumiPose& pose) {
    platform::Canvas::SavedState saved(canvas);
    // For a side of 1024, k is about 9.66 and the origin moves to about (-772.8, -995.0), so the
    // art point (133, 156) lands on (512, 512). The shift is in canvas units and therefore comes
    // before the scaling.
    const double k = r.width / 106;
    canvas.translate(r.midX() - 133 * k, r.midY() - 156 * k);
    canvas.scale(k, k);
    SoftPlumi::draw(canvas, {270, 270}, iconDay(), pose, false, tweaks(part));
}

// The body goes first, because the face is painted over it.
void mascot(const Rect& r, platform::Canvas& canvas, const PlumiPose& pose) {
    mascot(r, canvas, Layer::body, pose);
    mascot(r, canvas, Layer::face, pose);
}

// The corner radius follows the width: 824 units across give a radius of 185.4.
platform::Path tileShape(const Rect& r) { return platform::Path::roundedRect(r, 0.225 * r.width); }

bool writePicture(const platform::Image& image, const fs::path& file, std::string* error) {
    std::string why;
    if (image.writePNG(file, &why)) return true;
    // Only an empty string is filled, so callers that share one across several writes report the
    // first cause.
    if (error && error->empty()) *error = file.string() + ": " + why;
    return false;
}

// Removes the entry `name` of the folder open as `parent`: a file or a link
// as it stands (a link is never followed, so nothing outside goes), a folder
// with everything in it. Gives errno, 0 when it is gone.
int removeEntry(int parent, const char* name, int depth) {
    // An entry that is already gone counts as removed. Without AT_REMOVEDIR a folder is refused,
    // with EISDIR on Linux or EPERM under POSIX, and those two codes lead on to the folder branch.
    if (::unlinkat(parent, name, 0) == 0 || errno == ENOENT) return 0;
    if (errno != EISDIR && errno != EPERM) return errno;
    // Deeper than the icon folders ever are: left rather than risk the stack.
    if (depth > 32) return ELOOP;
    // O_NOFOLLOW makes the open fail if a link has taken the folder's place since the unlink
    // attempt.
    const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return errno;
    DIR* listing = ::fdopendir(folder);
    if (!listing) {
        // Saved first, since close may change errno.
        const int why = errno;
        ::close(folder);
        return why;
    }
    // The names are gathered before anything is removed, as deleting entries during a readdir walk
    // leaves open which ones it still returns. The listing now owns the descriptor and stays open
    // until the children, removed relative to it, are gone.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string n = entry->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    // The first failure is kept, and the remaining entries are still removed.
    int failed = 0;
    for (const std::string& n : names)
        if (const int why = removeEntry(folder, n.c_str(), depth + 1); why != 0 && failed == 0) failed = why;
    ::closedir(listing);
    // Gives the child's own cause; going on would only yield a vague "not empty" for this folder.
    if (failed != 0) return failed;
    return ::unlinkat(parent, name, AT_REMOVEDIR) == 0 || errno == ENOENT ? 0 : errno;
}

// Removes the folder the mode writes, whatever stands there now: a stale
// file it no longer writes does not survive a run. Only that one entry of
// its parent goes; a link there goes as a link.
bool removeOwnFolder(const fs::path& folder, std::string* error) {
    // A bare name such as "AppIcon.icon" has an empty parent path, which open would refuse, so the
    // current folder stands in.
    const fs::path parent = folder.parent_path().empty() ? fs::path(".") : folder.parent_path();
    const int at = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int why = at < 0 ? errno : removeEntry(at, folder.filename().c_str(), 0);
    if (at >= 0) ::close(at);
    // A parent that is not there yet holds nothing to remove.
    if (why == 0 || why == ENOENT) return true;
    if (error && error->empty()) *error = folder.string() + ": could not be cleared (" + std::strerror(why) + ")";
    return false;
}

}  // namespace

// Fixed values, built once on first use, so that each run draws the same mascot and the committed
// copy stays comparable.
const PlumiDay& iconDay() {
    static const PlumiDay day(
        "sample-ramune-playful", PlumiBase::ramune,
        PlumiTraits{PlumiPersonality::playful, PlumiTraits::Eyes::round, PlumiTraits::Mouth::cat,
                    PlumiTraits::Cheeks::blush, PlumiTraits::Accessory::starClip, PlumiTraits::Keepsake::crane},
        4, 0, PlumiDay::currentSpriteVersion);
    return day;
}

PlumiPose iconPose() {
    PlumiPose pose;
    pose.face = PlumiPose::Face::of(PlumiExpression::surprised);
    return pose;
}

platform::Image render(int side, const std::function<void(platform::Canvas&, platform::Size)>& draw) {
    platform::Image image(side, side, 1);
    platform::Canvas canvas(image);
    draw(canvas, {static_cast<double>(side), static_cast<double>(side)});
    return image;
}

// The clip rounds the corners of both the background and the mascot; the saved state lifts it
// again on return.
void tile(const Rect& r, platform::Canvas& canvas, const std::optional<PlumiPose>& pose) {
    platform::Canvas::SavedState saved(canvas);
    canvas.clip(tileShape(r));
    canvas.fill(platform::Path::rect(r), mintColor());
    mascot(r, canvas, pose.value_or(iconPose()));
}

// Without the grid the tile fills the whole side. With it the tile sits inside a margin that
// leaves room for its shadow.
platform::Image roundedSquare(int side, bool grid, const std::optional<PlumiPose>& pose) {
    return render(side, [&](platform::Canvas& canvas, platform::Size size) {
        if (!grid) {
            tile(Rect::of(size), canvas, pose);
            return;
        }
        // The layout is measured on a 1024 grid: 100 + 824 + 100. At a side of 512, u is 0.5 and
        // the square is 412 wide with 50 free on each edge.
        const double u = size.width / 1024;
        const Rect r{100 * u, 100 * u, 824 * u, 824 * u};
        // Only the square casts the shadow, not the mascot on it.
        canvas.shadowed(platform::Shadow{platform::Color::black().withOpacity(0.3), 10 * u, {0, 10 * u}},
                        [&](platform::Canvas& c) { c.fill(tileShape(r), mintColor()); });
        tile(r, canvas, pose);
    });
}

// Unlike tile, this clips nothing, so the background reaches into the corners.
platform::Image fullBleed(int side) {
    return render(side, [&](platform::Canvas& canvas, platform::Size size) {
        const Rect r = Rect::of(size);
        canvas.fill(platform::Path::rect(r), mintColor());
        mascot(r, canvas, iconPose());
    });
}

// Draws no background: the mint behind the layers comes from the fill in iconJSON.
platform::Image layer(Layer part, int side) {
    return render(
        side, [&](platform::Canvas& canvas, platform::Size size) { mascot(Rect::of(size), canvas, part, iconPose()); });
}

// Each channel is divided by 255, so 0xFF8000 gives "srgb:1.00000,0.50196,0.00000,1.00000".
std::string srgb(std::uint32_t rgb) {
    char text[64];
    std::snprintf(text, sizeof text, "srgb:%.5f,%.5f,%.5f,1.00000", ((rgb >> 16) & 0xFF) / 255.0,
                  ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    return text;
}

// exportIcon compares this text byte for byte with the committed copy, so even a change of spacing
// makes that copy count as out of step. The mint fill is the same in the dark appearance; in the
// tinted one the face turns black and the body white.
std::string iconJSON() {
    const std::string fill = srgb(mint);
    return "{\n"
           "  \"fill-specializations\" : [\n"
           "    { \"value\" : { \"solid\" : \"" +
           fill +
           "\" } },\n"
           "    { \"appearance\" : \"dark\", \"value\" : { \"solid\" : \"" +
           fill +
           "\" } }\n"
           "  ],\n"
           "  \"groups\" : [\n"
           "    {\n"
           "      \"name\" : \"Plumi\",\n"
           "      \"lighting\" : \"individual\",\n"
           "      \"specular\" : false,\n"
           "      \"shadow\" : { \"kind\" : \"none\", \"opacity\" : 0 },\n"
           "      \"translucency\" : { \"enabled\" : false, \"value\" : 0.5 },\n"
           "      \"layers\" : [\n"
           "        { \"name\" : \"face\", \"image-name\" : \"face.png\", \"glass\" : false,\n"
           "          \"fill-specializations\" : [\n"
           "            { \"value\" : \"automatic\" },\n"
           "            { \"appearance\" : \"tinted\", \"value\" : { \"solid\" : "
           "\"srgb:0.00000,0.00000,0.00000,1.00000\" } }\n"
           "          ] },\n"
           "        { \"name\" : \"body\", \"image-name\" : \"body.png\", \"glass\" : false,\n"
           "          \"fill-specializations\" : [\n"
           "            { \"value\" : \"automatic\" },\n"
           "            { \"appearance\" : \"tinted\", \"value\" : { \"solid\" : "
           "\"srgb:1.00000,1.00000,1.00000,1.00000\" } }\n"
           "          ] }\n"
           "      ]\n"
           "    }\n"
           "  ],\n"
           "  \"supported-platforms\" : { \"squares\" : [ \"macOS\" ] }\n"
           "}\n";
}

// Paths relative to the document folder. syncRefusal accepts just these files and replaceDocument
// copies just these, so a file added to writeIconDocument has to be added here too. sameDocument
// names its pictures itself.
const std::vector<fs::path>& documentFiles() {
    static const std::vector<fs::path> files{"icon.json", "Assets/body.png", "Assets/face.png"};
    return files;
}

bool writeIconDocument(const fs::path& folder, std::string* error) {
    bool ok = removeOwnFolder(folder, error);
    std::error_code ec;
    // The error code is not looked at: if the folder is missing, the writes below fail and report
    // it.
    fs::create_directories(folder / "Assets", ec);
    // The write stands to the left of && so that it still runs after an earlier one has failed.
    for (Layer part : layers)
        ok = writePicture(layer(part, 1024), folder / "Assets" / (part == Layer::body ? "body.png" : "face.png"),
                          error) &&
             ok;
    if (!fileio::writeAtomically(folder / "icon.json", iconJSON(), fileio::Durability::cached)) {
        if (error && error->empty()) *error = (folder / "icon.json").string() + ": could not be written";
        ok = false;
    }
    return ok;
}

bool writeIconset(const fs::path& folder, std::string* error) {
    bool ok = removeOwnFolder(folder, error);
    std::error_code ec;
    fs::create_directories(folder, ec);
    for (int n : {16, 32, 128, 256, 512})
        for (int scale : {1, 2}) {
            const std::string name = "icon_" + std::to_string(n) + "x" + std::to_string(n) + (scale == 2 ? "@2x" : "") +
                                     ".png";
            ok = writePicture(roundedSquare(n * scale, true), folder / name, error) && ok;
        }
    return ok;
}

std::optional<std::vector<std::uint8_t>> pixels(const fs::path& file) {
    // A link in a committed copy is not followed.
    if (fileio::isLink(file)) return std::nullopt;
    auto image = platform::Image::readPNG(file);
    if (!image) return std::nullopt;
    return image->premultipliedRGBA();
}

// Compares the pictures alone; the caller compares icon.json. A picture that cannot be read makes
// the documents differ.
bool sameDocument(const fs::path& a, const fs::path& b) {
    for (const char* name : {"Assets/body.png", "Assets/face.png"}) {
        const auto pa = pixels(a / name), pb = pixels(b / name);
        if (!pa || !pb || pa->size() != pb->size()) return false;
        // A channel that is off by 2 still passes and one off by 3 does not. The values are
        // premultiplied, so the colour hidden under a fully transparent pixel plays no part.
        for (std::size_t i = 0; i < pa->size(); ++i)
            if (std::abs(int((*pa)[i]) - int((*pb)[i])) > tolerance) return false;
    }
    return true;
}

// Gives the reason the target must not be replaced, or nothing when it may be. The replaced folder
// is deleted afterwards, so anything in it that the icon doesn't write is a reason to refuse.
std::optional<std::string> syncRefusal(const fs::path& target) {
    std::error_code ec;
    // A folder named just ".icon" is refused as well, because a leading dot starts a name and not
    // an extension.
    if (target.filename().extension() != ".icon") return "it is not an .icon folder";
    const fs::file_status status = fs::symlink_status(target, ec);
    // Has to come before the look at ec, which may be set for a missing path too. A target that
    // does not exist yet is fine: the sync creates it.
    if (status.type() == fs::file_type::not_found) return std::nullopt;
    if (ec) return ec.message();
    if (fs::is_symlink(status)) return "it is a link";
    if (!fs::is_directory(status)) return "it is not a folder";
    fs::recursive_directory_iterator it(target, fs::directory_options::none, ec), end;
    if (ec) return "it cannot be read: " + ec.message();
    for (; it != end; it.increment(ec)) {
        if (ec) return "it cannot be read: " + ec.message();
        const fs::path relative = it->path().lexically_relative(target);
        // Looks at the entry itself; following a link here would hide it from the next check.
        const fs::file_status entry = it->symlink_status(ec);
        if (fs::is_symlink(entry)) return "it holds a link, " + relative.string();
        // The walk goes into Assets next, so its contents are checked one by one: Assets/body.png
        // passes, Assets/notes.txt does not.
        if (relative == "Assets" && fs::is_directory(entry)) continue;
        bool ours = false;
        for (const fs::path& file : documentFiles()) ours = ours || relative == file;
        // The name alone is not enough: a folder called icon.json is refused. A listed file that
        // is missing is no reason to refuse, since the swap brings it back.
        if (!ours || !fs::is_regular_file(entry))
            return "it holds " + relative.string() + ", which the icon doesn't write";
    }
    return std::nullopt;
}

// Builds a complete copy beside the target and then moves it into place. Gives the reason for a
// failure, or nothing on success.
std::optional<std::string> replaceDocument(const fs::path& from, const fs::path& target) {
    const fs::path parent = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code ec;
    fs::create_directories(parent, ec);
    // The copy is made in the target's own parent so that the rename stays on one file system. For
    // AppIcon.icon the pattern is ".AppIcon.icon.sync-XXXXXX"; mkdtemp replaces the X's in the
    // string itself, which then holds the real path.
    std::string pattern = (parent / (std::string(".") + target.filename().string() + ".sync-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return "could not make a folder beside it: " + std::string(std::strerror(errno));
    const fs::path fresh = pattern;
    // Clears the unfinished copy away. The reason is put together before the call, so the clean-up
    // cannot change the errno it was taken from.
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        std::error_code ignored;
        fs::remove_all(fresh, ignored);
        return why;
    };
    // mkdtemp opens the folder to its owner alone, so the chmod calls further down give the copy
    // ordinary permissions before it is moved into place.
    fs::create_directories(fresh / "Assets", ec);
    for (const fs::path& file : documentFiles()) {
        const auto read = fileio::readWholeFile(from / file);
        if (read.status != fileio::ReadStatus::ok) return fail("could not read " + (from / file).string());
        if (!fileio::writeAtomically(fresh / file, read.bytes, fileio::Durability::flushed))
            return fail("could not write " + (fresh / file).string());
        ::chmod((fresh / file).c_str(), 0644);
    }
    ::chmod((fresh / "Assets").c_str(), 0755);
    ::chmod(fresh.c_str(), 0755);
    // An exchange needs both paths to exist, so a first sync takes a plain rename.
    if (fs::symlink_status(target, ec).type() == fs::file_type::not_found) {
        if (::rename(fresh.c_str(), target.c_str()) != 0) return fail(std::strerror(errno));
        return std::nullopt;
    }
    // One step swaps the two folders: the target never stands half-written.
    if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0)
        return fail("could not swap it in: " + std::string(std::strerror(errno)));
    // A failure to delete it does not fail the sync, as the new copy already stands at the target.
    fs::remove_all(fresh, ec);  // the old copy, now beside it
    return std::nullopt;
}

// Gives the process exit status: 1 when a write or a sync fails or is refused, otherwise 0. A
// mismatch found by a check alone only prints a warning. Null streams stand for cout and cerr.
int exportIcon(const fs::path& folder, const std::optional<std::string>& check, const std::optional<std::string>& sync,
               std::ostream* out, std::ostream* err) {
    std::ostream& o = out ? *out : std::cout;
    std::ostream& e = err ? *err : std::cerr;
    if (const auto unwritable = unwritableOutputFolder(folder)) {
        e << "could not write the app icon: " << *unwritable << '\n';
        return 1;
    }
    const fs::path document = folder / "AppIcon.icon";
    std::string error;
    // Both are written even when the first fails, so the user sees every error.
    const bool documentWritten = writeIconDocument(document, &error);
    const bool iconsetWritten = writeIconset(folder / "AppIcon.iconset", &error);
    const bool wrote = documentWritten && iconsetWritten;
    if (!wrote) e << "could not write the app icon: " << error << '\n';
    int status = wrote ? 0 : 1;

    // When both are given the sync wins, and its path is the one compared.
    const std::optional<std::string>& shown = sync ? sync : check;
    if (!shown) return status;
    // A sync only ever replaces an icon document of its own making.
    if (sync) {
        if (const auto refusal = syncRefusal(*sync)) {
            e << "Not syncing " << *sync << ": " << *refusal << ". Nothing was changed.\n";
            return 1;
        }
    }
    const fs::path target = *shown;
    // The text is compared before the pictures, which have to be decoded. A file that cannot be
    // read counts as a mismatch, so a sync also fills in an incomplete or absent copy.
    const auto ours = fileio::readWholeFile(document / "icon.json");
    const auto theirs = fileio::readWholeFile(target / "icon.json");
    if (ours.status == fileio::ReadStatus::ok && theirs.status == fileio::ReadStatus::ok &&
        ours.bytes == theirs.bytes && sameDocument(document, target))
        return status;
    if (!sync) {
        o << "warning: " << *check
          << " doesn't match what AppIconArt draws: the art changed, or the copy was edited by hand. The build ships "
             "the icon drawn from the code either way. To bring the copy in step, run `scripts/run.sh --app-icon "
             "build/app-icon --sync "
          << *check << "` and commit it (a hand edit only ships once it's in AppIconArt).\n";
        return status;
    }
    // Keeps a partly written document from replacing a complete committed one.
    if (!wrote) {
        e << "Not syncing " << *sync << ": the fresh icon could not be written.\n";
        return 1;
    }
    // The message can promise that the old copy is unchanged because replaceDocument reports
    // failures only up to the swap, never after it.
    if (const auto failure = replaceDocument(document, target)) {
        e << "Could not sync " << *sync << ": " << *failure << ". The old copy is unchanged.\n";
        return 1;
    }
    o << "Redrew " << *sync << " from AppIconArt. Commit it with the art change.\n";
    return status;
}

platform::Image trayIcon(int side) {
    // The icon is scaled to fill the width; the height left over is split evenly above and below
    // it.
    const double scale = side / MenuBarIcon::width;
    const platform::Image icon = MenuBarIcon::withRim(MenuBarIcon::render(MenuBarIcon::Mood::awake(0), false, scale),
                                                      false);
    return render(side, [&](platform::Canvas& canvas, platform::Size size) {
        const double height = MenuBarIcon::height * scale;
        canvas.drawImage(icon, {0, (size.height - height) / 2, size.width, height});
    });
}

std::optional<std::vector<int>> plainSides(const std::string& sides) {
    std::vector<int> list;
    // The bound includes the string's end, so "16," yields a last empty item and is refused, as is
    // an empty string. In "16,32" the second search finds no comma, min turns that into 5, and at
    // becomes 6, which ends the loop.
    for (std::size_t at = 0; at <= sides.size();) {
        const std::size_t comma = std::min(sides.find(',', at), sides.size());
        const std::string item = sides.substr(at, comma - at);
        int side = 0;
        const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), side);
        // from_chars stops at the first character that is not part of the number, so "16px" parses
        // as 16 and is caught by the end check. A number too large for int sets ec.
        if (item.empty() || ec != std::errc() || end != item.data() + item.size() || side < 1 || side > 4096)
            return std::nullopt;
        list.push_back(side);
        at = comma + 1;
    }
    return list;
}

std::string sidesRefusal(const std::string& sides) {
    return "--png takes sides from 1 to 4096 separated by commas, not \"" + sides + "\"";
}

int exportPlain(const fs::path& folder, const std::string& sides, std::ostream* err) {
    std::ostream& e = err ? *err : std::cerr;
    // The whole list is checked before the folder is made, so one bad side means nothing is
    // written.
    const std::optional<std::vector<int>> list = plainSides(sides);
    if (!list) {
        e << sidesRefusal(sides) << '\n';
        return 1;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string error;
    bool ok = true;
    for (int n : *list) {
        const std::string size = std::to_string(n) + "x" + std::to_string(n) + ".png";
        ok = writePicture(roundedSquare(n, true), folder / ("icon_" + size), &error) && ok;
        ok = writePicture(trayIcon(n), folder / ("tray_" + size), &error) && ok;
    }
    if (!ok) e << "could not write the app icon: " << error << '\n';
    return ok ? 0 : 1;
}

}  // namespace plumi::AppIconArt
