/*
 * Renders a recap's share card as an MP4 clip, one frame at a time, and looks up the ffmpeg
 * program that encodes it. The clip is made in one blocking call that draws each frame into a
 * shared bitmap, passes its bytes to the encoder and checks for cancelling between frames. Once
 * the encoder runs, a cancel or an encoder failure stops it first, then deletes the partial file,
 * then throws.
 */
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/Canvas.hpp"
#include "Platform/Video/VideoEncoder.hpp"
#include "Platform/View/ViewLayout.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/UI/Crew/ShareExport.hpp"
#include "Tamboro/Plumi/PlumiClock.hpp"
#include "Tamboro/UI/Crew/ShareCards.hpp"
#include "Tamboro/UI/Design/Role.hpp"

namespace plumi {

namespace fs = std::filesystem;

// Without a configured program this is a bare name, which canMakeVideos looks for in the
// directories of PATH.
std::string ShareExport::ffmpegPath() const {
    return options_.ffmpeg.empty() ? std::string("ffmpeg") : options_.ffmpeg;
}

// Checks only that an executable entry is there. It does not run the program, so video() can still
// fail afterwards.
bool ShareExport::canMakeVideos() const {
    const std::string program = ffmpegPath();
    // A name with a slash is a path already and is tested as it stands, without PATH.
    if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // Steps through the colon-separated list. For "/usr/bin:/bin", 13 characters long, the first
    // colon is at 8 and gives "/usr/bin"; the next start is 9, no colon is left, so the end is 13
    // and gives "/bin"; start 14 then ends the loop.
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string dir = dirs.substr(start, end - start);
        // Empty entries, as in "a::b" or after a last colon, are skipped and do not stand for the
        // current directory.
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Draws and encodes the whole clip before returning its path, so the calling thread is busy until
// then. Both callbacks run on that thread and may be empty.
fs::path ShareExport::video(const Recap& recap, ShareShape shape, const std::function<void(double)>& progress,
                            const std::function<bool()>& cancelled) {
    const platform::Size points = size(recap, shape);
    const Pixels frame = pixelsFor(points, shape);
    if (frame.width <= 0 || frame.height <= 0) throw ShareExportError("the card has no size");
    const Time base;  // every clip starts at the reference date
    // Read once, so every frame of the clip is drawn for the same present moment even if encoding
    // runs past midnight.
    const Time now = options_.now();
    const double scale = renderScale(shape);

    const fs::path file = fresh(fileName(recap, ShareFormat::video));
    // Five bits per pixel for each second of video: 1080 by 1920 pixels give 10,368,000 bits per
    // second. The cast comes first so that the product is not worked out in int.
    const long long bitRate = static_cast<long long>(frame.width) * frame.height * 5;
    std::unique_ptr<platform::VideoEncoder> encoder;
    try {
        // The stream has no sound and a keyframe at least once a second, which keeps seeking
        // quick. Its yuv420p pixels share colour between 2 by 2 blocks, hence the even frame size.
        // With faststart the index is moved to the front, so playback can begin before the whole
        // file is read.
        encoder = std::make_unique<platform::VideoEncoder>(platform::VideoEncoder::Options{
            .program = ffmpegPath(),
            .pixels = {frame.width, frame.height},
            .fps = framesPerSecond,
            .output = file,
            .outputArguments = {"-an",
                                "-c:v",
                                "libx264",
                                "-profile:v",
                                "high",
                                "-pix_fmt",
                                "yuv420p",
                                "-b:v",
                                std::to_string(bitRate),
                                "-g",
                                std::to_string(framesPerSecond),
                                "-color_primaries",
                                "bt709",
                                "-color_trc",
                                "bt709",
                                "-colorspace",
                                "bt709",
                                "-movflags",
                                "+faststart",
                                "-f",
                                "mp4"},
            .quiet = true,
        });
    } catch (const platform::VideoEncoderError& error) {
        throw ShareExportError(error.what());
    }

    // At least one frame, which also keeps the progress division away from zero.
    const int frames = std::max(1, options_.frames);
    platform::ViewResources resources(standingClock(options_.now()));
    // One bitmap of the frame's pixels, cleared and redrawn for every frame,
    // and one buffer for the encoder's bytes: a fresh 8 MB picture and copy
    // per frame cost about as much as the drawing itself.
    platform::Image target(frame.width, frame.height, scale);
    std::vector<std::uint8_t> rgba;
    // The card's points stretched a hair to the even frame, where they differ.
    const double stretchX = frame.width / (points.width * scale);
    // If a card 401 points high got a 402 pixel frame at scale 1, this would be 402 / 401, about
    // 1.0025.
    const double stretchY = frame.height / (points.height * scale);
    // Stops and reaps the encoder and drops its partial file.
    auto abandon = [&] {
        // The encoder has to be gone before the file is removed, as it could otherwise still be
        // writing it.
        encoder.reset();
        // The error code form does not throw, so a file that was never created cannot replace the
        // exception about to be thrown.
        std::error_code ignored;
        fs::remove(file, ignored);
    };
    for (int i = 0; i < frames; ++i) {
        // Checked once a frame, so a cancel waits for no more than the frame being drawn and
        // written.
        if (cancelled && cancelled()) {
            abandon();
            throw ShareExportCancelled();
        }
        // Worked out from the index rather than added up, so rounding errors do not grow. At 30
        // frames a second, frame 45 is at exactly 1.5 seconds.
        const double t = static_cast<double>(i) / framesPerSecond;
        const Time at = base + t;
        const platform::View card = lightRoles(shareClipCard(recap, shape, t, now, options_.calendar));
        {
            platform::Canvas canvas(target);
            // The bitmap still holds the previous frame, which would show through wherever the new
            // card is transparent. Normal blending must be back before the card is drawn.
            canvas.setBlendMode(platform::BlendMode::clear);
            canvas.paint(platform::Paint{platform::Color{}});
            canvas.setBlendMode(platform::BlendMode::normal);
            if (stretchX != 1 || stretchY != 1) canvas.scale(stretchX, stretchY);
            const platform::ViewLayout layout(card, points, at, resources, platform::rootEnvironment({}, at, scale));
            layout.draw(canvas);
        }
        // The inner block has ended by now, so the canvas and the layout are gone before the
        // pixels are read.
        resources.endFrame();
        target.premultipliedRGBA(rgba);
        if (!encoder->writeFrame(rgba.data())) {
            abandon();
            throw ShareExportError("the video encoder stopped");
        }
        // Reports after every eighth frame. With 240 frames the first report is 8 / 240, about
        // 0.03, and the last one here is already 1.0, so a value of 1.0 does not yet mean the file
        // is ready.
        if (i % 8 == 7 && progress) progress(static_cast<double>(i + 1) / frames);
    }
    // A true result counts as failure here, the opposite of writeFrame().
    if (encoder->finish()) {
        abandon();
        throw ShareExportError("the video encoder failed");
    }
    encoder.reset();
    // Catches an encoder that ended without an error but left no file.
    if (!fs::exists(file)) throw ShareExportError("the video encoder wrote nothing");
    if (progress) progress(1.0);
    return file;
}

}  // namespace plumi
