/*
 * Renders share cards to files and manages the private folders that hold them. An export measures
 * the card, renders it, and then asks fresh() for a path in the share folder, which is made on
 * first use under the runtime folder or under a private parent in the temporary folder. clear()
 * empties the share folder and sweeps up what ended processes left, while the copy made by
 * keepCopy() stays until the next one or the exporter's end. saveShareCopy stands apart and writes
 * to a place the user chose.
 */
#include "Tamboro/UI/Crew/ShareExport.hpp"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Platform/Canvas.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/UI/Crew/ShareCards.hpp"
#include "Tamboro/UI/Design/Role.hpp"

namespace plumi {

using platform::Size;
namespace fs = std::filesystem;

namespace {

// Reports the ideal size of its one child while laying it out.
class Measure : public platform::CustomLayout {
public:
    explicit Measure(std::shared_ptr<Size> out) : out_(std::move(out)) {}
    // Asks the child with no size proposed, which yields its ideal size, and stores the answer
    // through the shared pointer because layout methods are const.
    Size sizeThatFits(platform::ProposedSize, std::span<const platform::LayoutSubview> subviews) const override {
        if (subviews.empty()) return {};
        *out_ = subviews[0].sizeThatFits(platform::ProposedSize::unspecified());
        return *out_;
    }
    void placeSubviews(const platform::Rect& bounds, platform::ProposedSize,
                       std::span<const platform::LayoutSubview> subviews) const override {
        for (const auto& s : subviews) s.place(bounds.origin(), platform::UnitPoint::topLeading(), {});
    }

private:
    std::shared_ptr<Size> out_;
};

// Truncates, limits to 0 through the largest image side, then clears the lowest bit: 801.6 becomes
// 801, then 800. H.264 video with the usual 4:2:0 colour needs even sides.
int evenPixels(double value) {
    const std::int64_t whole = clampedInt64(std::trunc(value));
    const std::int64_t bounded = std::clamp<std::int64_t>(whole, 0, platform::Image::maxSide);
    return static_cast<int>(bounded & ~std::int64_t{1});
}

}  // namespace

ShareExport::ShareExport(Options options) : options_(std::move(options)) {}

// The shape is not part of the name, so a wide and a tall export of the same period use the same
// file, and the later one replaces the earlier.
std::string ShareExport::fileName(const Recap& recap, ShareFormat format) {
    return shareTitle(recap) + (format == ShareFormat::video ? ".mp4" : ".png");
}

Size ShareExport::size(const Recap& recap, ShareShape shape) const {
    if (shape == ShareShape::tall) return {TallShareCard::width, TallShareCard::height};
    auto measured = std::make_shared<Size>();
    const platform::View card = lightRoles(
        RecapShareCard{recap, ShareMoment::still(), options_.now(), options_.calendar}.view());
    platform::ViewResources resources(standingClock(options_.now()));
    // Built for its side effect: laying out the card makes Measure fill `measured`. If that yields
    // nothing usable, a fixed size stands in below.
    platform::ViewLayout layout(platform::LayoutView(std::make_shared<Measure>(measured), {card}), {2000, 4000},
                                options_.now(), resources);
    if (!(measured->width > 0) || !(measured->height > 0) || !std::isfinite(measured->width) ||
        !std::isfinite(measured->height)) {
        return {960, 400};
    }
    return {measured->width, std::ceil(measured->height)};
}

ShareExport::Pixels ShareExport::pixelsFor(Size points, ShareShape shape) {
    const double scale = renderScale(shape);
    return {evenPixels(points.width * scale), evenPixels(points.height * scale)};
}

ShareExport::Pixels ShareExport::pixels(const Recap& recap, ShareShape shape) const {
    return pixelsFor(size(recap, shape), shape);
}

fs::path ShareExport::temporaryFolder() const {
    if (!options_.temporaryFolder.empty()) return options_.temporaryFolder;
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? fs::path(tmp) : fs::path("/tmp");
}

fs::path ShareExport::runtimeBase() const {
    if (!options_.runtimeFolder.empty()) return options_.runtimeFolder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && fs::is_directory(runtime)) return runtime;
    return {};
}

fs::path ShareExport::parentFolder() {
    if (fs::path base = runtimeBase(); !base.empty()) {
        // Removed at a quit signal as at the exporter's end.
        if (!shareFolderCleanup_) {
            shareFolderCleanup_ = std::make_unique<platform::SignalCleanup>(base / folderName);
            copiedFolderCleanup_ = std::make_unique<platform::SignalCleanup>(base / copiedFolderName);
        }
        return base;
    }
    if (!ownParent_) {
        // The process id in the name tells a later sweep whether its maker still runs.
        std::string pattern =
            (temporaryFolder() / (std::string(privatePrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) throw ShareExportError("cannot make a private temporary folder");
        ownParent_ = fs::path(pattern);
        ownParentCleanup_ = std::make_unique<platform::SignalCleanup>(*ownParent_);
    }
    return *ownParent_;
}

namespace {

// Makes `folder` private; an existing entry must be our own real folder, not a link.
void makePrivateFolder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) throw ShareExportError("cannot make the share folder");
    struct stat info {};
    // lstat does not follow links, so a link planted under this name is refused, as is another
    // user's folder. The check has to come before the chmod, which would follow a link; the chmod
    // then tightens a folder that already existed.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        throw ShareExportError("the share folder is not a private folder");
    }
    ::chmod(folder.c_str(), 0700);
}

// A private parent "tamboro-share-<pid>-XXXXXX" whose process has ended, or
// that an earlier exporter of this process made.
bool leftBehind(const std::string& name, std::string_view prefix) {
    // For "tamboro-share-4321-a1B2c3" the rest is "4321-a1B2c3", the dash is at 4 and the process
    // id is 4321. A name without digits before a dash is not one of ours and is left alone.
    if (name.rfind(prefix, 0) != 0) return false;
    const std::string rest = name.substr(prefix.size());
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos) return false;
    pid_t pid = 0;
    for (std::size_t i = 0; i < dash; ++i) {
        if (rest[i] < '0' || rest[i] > '9' || pid > 1000000000) return false;
        pid = pid * 10 + (rest[i] - '0');
    }
    if (pid == ::getpid()) return true;
    // Signal 0 sends nothing and just tests for the process. ESRCH means it has ended; a refusal
    // for lack of permission means it still runs, so its folder stays.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

bool ownRealFolder(const fs::path& folder) {
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

}  // namespace

fs::path ShareExport::fresh(const std::string& name) {
    if (!folder_) folder_ = parentFolder() / folderName;
    makePrivateFolder(*folder_);
    const fs::path file = *folder_ / name;
    std::error_code ignored;
    fs::remove(file, ignored);
    return file;
}

void ShareExport::clear() {
    std::error_code ignored;
    if (folder_) fs::remove_all(*folder_, ignored);
    folder_.reset();
    // Nothing of an earlier exporter (a closed sheet, a run that ended
    // badly) stays behind: its share folder, or the private folder it made.
    const fs::path base = runtimeBase();
    // The ownership check keeps the sweep from following a link or touching another user's folder.
    if (!base.empty() && ownRealFolder(base / folderName)) fs::remove_all(base / folderName, ignored);
    std::error_code walk;
    for (fs::directory_iterator it(temporaryFolder(), walk), end; !walk && it != end; it.increment(walk)) {
        const fs::path entry = it->path();
        // Our own parent matches the sweep's pattern too, since it carries our process id. It must
        // be caught first, because the kept clipboard copy lives in it; just the share folder
        // inside goes.
        if (ownParent_ && entry == *ownParent_) {
            fs::remove_all(entry / folderName, ignored);
            continue;
        }
        if (leftBehind(entry.filename().string(), privatePrefix) && ownRealFolder(entry))
            fs::remove_all(entry, ignored);
    }
}

ShareExport::~ShareExport() {
    clear();
    std::error_code ignored;
    // The kept copy goes here, after clear() has spared it: along with the private parent if there
    // is one, else from the runtime folder.
    if (ownParent_) fs::remove_all(*ownParent_, ignored);
    else if (const fs::path base = runtimeBase(); !base.empty()) fs::remove_all(base / copiedFolderName, ignored);
}

fs::path ShareExport::keepCopy(const fs::path& file) {
    // The folder is emptied before copying, so at most one kept file exists and `file` must not
    // itself lie in this folder.
    const fs::path folder = parentFolder() / copiedFolderName;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    makePrivateFolder(folder);
    const fs::path kept = folder / file.filename();
    std::error_code error;
    fs::copy_file(file, kept, fs::copy_options::overwrite_existing, error);
    if (error) throw ShareExportError("cannot keep a copy: " + error.message());
    return kept;
}

bool saveShareCopy(const fs::path& file, const fs::path& target) {
    if (target.empty() || !target.has_filename()) return false;
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    // The partial file sits in the target's own folder because rename can replace a file in one
    // step just within one file system.
    std::string name = ".";
    name += target.filename().string();
    name += ".partial-XXXXXX";
    std::string pattern = (folder / name).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return false;
    const fs::path partial = pattern;
    bool ok = true;
    {
        FILE* in = std::fopen(file.c_str(), "rb");
        if (!in) ok = false;
        char buffer[1 << 16];
        while (ok) {
            const std::size_t n = std::fread(buffer, 1, sizeof buffer, in);
            if (n == 0) {
                ok = !std::ferror(in);
                break;
            }
            // write may accept fewer bytes than asked, so the loop continues from `done` and
            // retries when a signal interrupts it.
            for (std::size_t done = 0; ok && done < n;) {
                const ssize_t w = ::write(fd, buffer + done, n - done);
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0) ok = false;
                else done += static_cast<std::size_t>(w);
            }
        }
        if (in) std::fclose(in);
    }
    // The copy reads as an ordinary new file, not a private temporary one.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // mkstemp makes the file 0600; a umask of 022 turns this into 0644. The data is synced before
    // the rename, so a crash should not leave the target's name on unwritten contents.
    ok = ok && ::fchmod(fd, 0666 & ~mask) == 0 && ::fsync(fd) == 0;
    // close comes first in the expression so that it runs even after an earlier failure.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(partial.c_str(), target.c_str()) == 0;
    if (!ok) {
        std::error_code ignored;
        fs::remove(partial, ignored);
    }
    return ok;
}

fs::path ShareExport::picture(const Recap& recap, ShareShape shape) {
    const Size points = size(recap, shape);
    const platform::View card = lightRoles(
        ShareCard{recap, shape, ShareMoment::still(), options_.now(), options_.calendar}.view());
    const platform::Image image = platform::render(card, points, renderScale(shape), options_.now());
    // Rendered before anything is touched, so a failure leaves the folder as it was.
    const fs::path file = fresh(fileName(recap, ShareFormat::picture));
    std::string error;
    if (!image.writePNG(file, &error)) throw ShareExportError("cannot write the picture: " + error);
    return file;
}

}  // namespace plumi
