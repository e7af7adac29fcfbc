#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "Platform/Geometry.hpp"
#include "Platform/Video/SignalCleanup.hpp"
#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Mascot/Recap.hpp"
#include "Tamboro/UI/Crew/ShareScript.hpp"

namespace plumi {

// Why an export failed; the share sheet shows its own words instead.
class ShareExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The export was cancelled between frames.
class ShareExportCancelled : public ShareExportError {
public:
    ShareExportCancelled() : ShareExportError("cancelled") {}
};

// Turns a week's or a month's share card into a PNG picture or an 8-second
// H.264 video in a private "Tamboro share" folder: under $XDG_RUNTIME_DIR,
// else in a 0700 folder of its own made with mkdtemp. The video is encoded
// by ffmpeg run as a child process (argument vector, raw RGBA on its stdin).
// Main thread only.
class ShareExport {
public:
    static constexpr int framesPerSecond = 30;
    static constexpr int frameCount = 240;

    struct Options {
        // Where "Tamboro share" goes; $XDG_RUNTIME_DIR when empty.
        std::filesystem::path runtimeFolder;
        // The encoder; "ffmpeg" on PATH when empty.
        std::string ffmpeg;
        // The summary sentence and "Today" are worded against these; the
        // owner's clock, which it must give.
        std::function<Time()> now;
        Calendar calendar;
        // Where private folders are made without a runtime folder; $TMPDIR
        // or /tmp when empty.
        std::filesystem::path temporaryFolder;
        // How many frames a video has: 8 seconds unless a test asks for a
        // shorter one, made the same way.
        int frames = frameCount;
    };
    static constexpr const char* folderName = "Tamboro share";
    // Beside the share folder: the one file on the clipboard, kept when the
    // share folder is cleared, until the next copied file replaces it.
    static constexpr const char* copiedFolderName = "Tamboro copied";
    // The prefix of the private parents made without a runtime folder.
    static constexpr const char* privatePrefix = "tamboro-share-";

    explicit ShareExport(Options options);
    ~ShareExport();
    ShareExport(const ShareExport&) = delete;
    ShareExport& operator=(const ShareExport&) = delete;

    // The card's size in points: 360 × 640 tall, the wide card as measured.
    platform::Size size(const Recap& recap, ShareShape shape) const;
    // The video frame in pixels: size × scale, truncated, even sides.
    struct Pixels {
        int width = 0;
        int height = 0;
    };
    Pixels pixels(const Recap& recap, ShareShape shape) const;
    static Pixels pixelsFor(platform::Size points, ShareShape shape);
    static double renderScale(ShareShape shape) { return shape == ShareShape::tall ? 3 : 2; }
    static std::string fileName(const Recap& recap, ShareFormat format);

    std::filesystem::path picture(const Recap& recap, ShareShape shape);
    // Calls `progress` after every 8th frame and with 1.0 when the file is
    // complete; `cancelled` is asked before each frame.
    std::filesystem::path video(const Recap& recap, ShareShape shape, const std::function<void(double)>& progress = {},
                                const std::function<bool()>& cancelled = {});
    // Removes the folder and everything in it, and the private folders that
    // earlier exporters left behind; failures are ignored.
    void clear();
    // A copy of a made file that outlives clear(), for the clipboard; the
    // previous kept copy goes. Throws when it cannot be made.
    std::filesystem::path keepCopy(const std::filesystem::path& file);

    // Whether an encoder can be started at all.
    bool canMakeVideos() const;
    // The folder, once made; nothing before the first export.
    const std::optional<std::filesystem::path>& folder() const { return folder_; }

private:
    std::filesystem::path fresh(const std::string& name);
    // The parent of the share folder, made private when it is our own.
    std::filesystem::path parentFolder();
    std::filesystem::path temporaryFolder() const;
    std::filesystem::path runtimeBase() const;
    std::string ffmpegPath() const;

    Options options_;
    std::optional<std::filesystem::path> folder_;
    // The private parent made with mkdtemp when there is no runtime folder.
    std::optional<std::filesystem::path> ownParent_;
    // A quit signal removes the private folder with everything in it.
    std::unique_ptr<platform::SignalCleanup> ownParentCleanup_;
    // In the runtime folder, which outlives the process, it removes the
    // share folder and the kept copies.
    std::unique_ptr<platform::SignalCleanup> shareFolderCleanup_;
    std::unique_ptr<platform::SignalCleanup> copiedFolderCleanup_;
};

// Copies `file` to `target`, replacing what is there only once the new copy
// is complete: written beside the target, then renamed over it. False when
// it failed; the target is then as it was.
bool saveShareCopy(const std::filesystem::path& file, const std::filesystem::path& target);

// Puts a made file on the clipboard: a picture as an image (image/png), a
// video as a file link (text/uri-list). Needs GTK started.
bool copyShareFileToClipboard(const std::filesystem::path& file, ShareFormat format);
// Asks where to save a copy with the native save dialog, suggesting the
// file's name and allowing only its type; `chosen` gets the place, or
// nothing when the dialog was cancelled. Returns at once.
void chooseShareSaveTarget(const std::filesystem::path& file, ShareFormat format, void* parentWindow,
                           std::function<void(std::optional<std::filesystem::path>)> chosen);
// The stand-ins for the share picker: the desktop portal's "open with"
// chooser (OpenFile with ask), and the file shown in the file manager
// (org.freedesktop.FileManager1). Asynchronous. When no chooser can open
// (no session bus, no desktop portal), `unavailable` runs on the main loop;
// a failed reveal is silent.
void openShareFileWith(const std::filesystem::path& file, void* parentWindow, std::function<void()> unavailable);
void revealShareFile(const std::filesystem::path& file);
// A menu of the two under `anchor` (area points) of the view area `widget`.
void showShareMenu(void* widget, platform::Rect anchor, std::function<void()> openWith, std::function<void()> reveal);

}  // namespace plumi
