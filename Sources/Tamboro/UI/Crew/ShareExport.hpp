#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "Platform/Geometry.hpp"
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
    struct Options {
        // Where "Tamboro share" goes; $XDG_RUNTIME_DIR when empty.
        std::filesystem::path runtimeFolder;
        // The encoder; "ffmpeg" on PATH when empty.
        std::string ffmpeg;
        // The summary sentence and "Today" are worded against these.
        std::function<Time()> now;
        Calendar calendar;
    };

    static constexpr int framesPerSecond = 30;
    static constexpr int frameCount = 240;
    static constexpr const char* folderName = "Tamboro share";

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
    std::filesystem::path video(const Recap& recap, ShareShape shape,
                                const std::function<void(double)>& progress = {},
                                const std::function<bool()>& cancelled = {});
    // Removes the folder and everything in it; failures are ignored.
    void clear();

    // Whether an encoder can be started at all.
    bool canMakeVideos() const;
    // The folder, once made; nothing before the first export.
    const std::optional<std::filesystem::path>& folder() const { return folder_; }

private:
    std::filesystem::path fresh(const std::string& name);
    std::string ffmpegPath() const;

    Options options_;
    std::optional<std::filesystem::path> folder_;
    // The private parent made with mkdtemp when there is no runtime folder.
    std::optional<std::filesystem::path> ownParent_;
};

// Puts a made file on the clipboard: a picture as an image, a video as a
// file link. Needs GTK started.
bool copyShareFileToClipboard(const std::filesystem::path& file, ShareFormat format);
// Asks where to save a copy with a GTK save dialog; false when cancelled or
// the copy failed.
bool saveShareFileWithDialog(const std::filesystem::path& file, ShareFormat format, void* parentWindow = nullptr);

}  // namespace plumi
