#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/Canvas.hpp"
#include "Platform/Color.hpp"
#include "Platform/PixelPicture.hpp"
#include "Platform/Path.hpp"
#include "Platform/View/View.hpp"
#include "Platform/View/ViewColor.hpp"

namespace plumi {

// A ring's paths kept from frame to frame: the disc, rim and track made
// again only when the ring's size changes, the arc only when its progress
// or the size does. Safe to share between threads.
class CountdownRingPaths {
public:
    struct Shapes {
        platform::Path disc, rim, track, arc;
    };
    // Calls `use` with the paths for a ring of `progress` drawn in `size`.
    template <class Use>
    void with(double progress, platform::Size size, const Use& use) {
        std::lock_guard lock(mutex_);
        use(fit(progress, size));
    }

    // The parts that never move (disc, rim and track) in these colours.
    struct Face {
        platform::Color disc, rim, track;
        friend bool operator==(const Face&, const Face&) = default;
    };
    // Paints the face of a ring drawn in `size` at the canvas's transform.
    // Live, the face is kept as a picture on the window's pixels and placed
    // again while its size, colours and place within a pixel stay, so a
    // frame that moves only the arc strokes only the arc; where a picture
    // cannot be placed pixel for pixel (a turned canvas), it is painted.
    void paintFace(platform::Canvas& canvas, platform::Size size, const Face& face);
    // Faces painted into pictures since the paths were made.
    int facesPainted() const { return facesPainted_; }

private:
    const Shapes& fit(double progress, platform::Size size);

    struct KeptFace {
        platform::Size size;
        Face face;
        platform::PixelPlacement placement;
        platform::PixelPicture picture;
    };

    std::mutex mutex_;
    std::optional<platform::Size> size_;
    std::optional<double> progress_;
    Shapes shapes_;
    std::optional<KeptFace> face_;
    int facesPainted_ = 0;
};

// The round countdown of a running break: a disc with a rim, a track and a
// progress arc from the top, clockwise, with the time left inside. It fills
// the frame its host gives it.
struct CountdownRing {
    double progress = 0;  // 0 just started ... 1 over; the host clamps it
    std::string label;    // the time left, as the host formats it
    // Where the ring keeps its paths across frames and pages; none: the ring
    // keeps its own for as long as this value's view lives.
    std::shared_ptr<CountdownRingPaths> paths;

    // The arc for a ring drawn in `size`: empty at 0, a full circle at 1.
    static platform::Path arc(double progress, platform::Size size);
    // The same into `path`, reusing its room: the arc glides every frame.
    static void arc(double progress, platform::Size size, platform::Path& path);
    static constexpr double trackInset = 11;
    static constexpr double trackWidth = 6;

    platform::View view() const;

private:
    // The disc, rim, track and an arc of `progress`.
    static platform::View arcs(double progress, const std::shared_ptr<CountdownRingPaths>& paths);
};

// The dotted page texture: dots 2.4 points across, `spacing` apart, the first
// half a spacing in from the top left.
platform::View DotGrid(double spacing, platform::ViewColor color);

}  // namespace plumi
