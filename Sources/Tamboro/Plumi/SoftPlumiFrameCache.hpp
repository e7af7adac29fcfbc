#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "Platform/Canvas.hpp"
#include "Platform/Geometry.hpp"
#include "Platform/Image.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "Tamboro/Plumi/ArtRecording.hpp"
#include "Tamboro/Plumi/PlumiPose.hpp"

// A living mascot's motion is mostly periodic (its breathing, its sway and
// its blinks come back on the same instants of its frame grid), so the same
// poses are drawn again and again. One mascot's frames are kept here as
// pictures on the window's pixel grid and placed again unscaled: a repeated
// pose costs one composite instead of a drawing.
namespace plumi::SoftPlumi {

class LayerCache;

// Whether two poses draw the same: equal but for rounding (a millionth of a
// unit, far below a pixel) and for a sway or sag too small to draw.
bool drawsSame(const PlumiPose& a, const PlumiPose& b);

class FrameCache {
public:
    // Bounded in frames and in bytes (one breath of the break's mascot
    // takes about 160 frames and 12 MB). A living mascot's idle moves (its
    // blinks and gestures, each on a period of its own) meet its breath at
    // ever other phases and make poses that come back rarely or never, so
    // a full cache keeps the frames that came back most and gives a place
    // to a new pose only once it came back more often than the least used
    // kept frame: the breath stays, one-off poses go, and with a cycle
    // longer than the cache the frames kept still serve part of every cycle
    // (dropping the oldest would serve none). A pose not kept is painted
    // into a spare picture that serves it as long as it stays on screen.
    explicit FrameCache(std::size_t maxFrames = 200, std::size_t maxBytes = 16u << 20);

    // Where the pose paints (as plumiInk), from a kept frame when there is one.
    std::optional<platform::Rect> ink(const PlumiDay& day, const PlumiPose& pose, double side, bool sticker);

    // Draws the mascot in a square of `side` points at the canvas's transform,
    // as SoftPlumi::drawReusing with the standard tweaks does, leaving the
    // canvas's transform as it was. From a kept picture when this pose (but
    // for its floating props, painted over the picture) was drawn before at
    // the same size, pixel scale and place within a pixel;
    // everything kept is dropped once the mascot, its size, the scale or
    // that place changes for good (two frames in a row, so a moving or
    // zooming mascot draws directly instead of filling the cache).
    void draw(platform::Canvas& canvas, LayerCache& layers, double side, const PlumiDay& day, const PlumiPose& pose,
              bool sticker);

    std::size_t count() const { return frames_.size(); }
    std::size_t bytes() const { return bytes_; }
    // Frames drawn afresh since the cache was made (into pictures, or
    // straight onto the canvas): what the cache did not serve.
    std::size_t painted() const { return painted_; }
    // Frames drawn and of them painted afresh, by every cache of the
    // process since it started: what the benchmarks read.
    struct Totals {
        std::size_t draws = 0;
        std::size_t painted = 0;
    };
    static Totals totals();

private:
    // What every kept frame shares: the mascot and where its pixels lie.
    struct Setting {
        PlumiDay day;
        double side = 0;
        bool sticker = true;
        double scaleX = 1, scaleY = 1;
        // The mascot's origin's place within a device pixel.
        double fractionX = 0, fractionY = 0;

        bool same(const Setting& other) const;
    };
    // A picture's place in device pixels from the whole pixel the mascot's
    // origin lies in; empty when it would be too large.
    struct Place {
        int left = 0, top = 0, width = 0, height = 0;
    };
    struct Frame {
        PlumiPose pose;
        std::optional<platform::Rect> ink;
        Place at;
        platform::Image picture;
        // How often the pose came back (drawn again after another pose),
        // halved now and then so that what stopped coming back can go.
        std::uint32_t uses = 1;
        std::uint64_t lastDrawn = 0;
    };
    // A pose seen but not kept, and how often it was seen.
    struct Seen {
        PlumiPose pose;
        std::uint32_t uses = 0;
    };

    const Frame* find(const PlumiPose& pose) const;
    Frame* find(const PlumiPose& pose);
    bool adopt(const Setting& setting);
    void clear();
    // Notes that a pose not kept was drawn; how often it was seen so far.
    std::uint32_t sighted(const PlumiPose& pose);
    // Adds a pose to those seen, in place of the oldest once there are as
    // many as the cache holds frames.
    void remember(const PlumiPose& pose, std::uint32_t uses);
    // A pose seen before counts as not seen (it is kept, or seen anew).
    void forgetSeen(const PlumiPose& pose);
    void age();
    // Keeps a frame, in place of those worth less when the cache is full;
    // null when every kept frame is worth more.
    Frame* keep(Frame&& frame, std::size_t size);
    static Place place(const Setting& s, const platform::Rect& ink);
    // The drawing recorded with the last ink worked out, when it is of this
    // very pose.
    const ArtRecording* recorded(const PlumiDay& day, const PlumiPose& pose, double side, bool sticker) const;
    // From the recording when there is one, else drawn anew.
    static platform::Image paint(LayerCache& layers, const Setting& s, const PlumiPose& pose, const Place& at,
                                 const ArtRecording* recording);

    std::size_t maxFrames_;
    std::size_t maxBytes_;
    std::optional<Setting> setting_;
    std::optional<Setting> candidate_;
    std::vector<Frame> frames_;
    // The last pose drawn that is not kept: it stays on screen for a few
    // frames while other parts of the window move.
    std::optional<Frame> spare_;
    // Poses seen but not kept, oldest first, at most maxFrames_.
    std::vector<Seen> seen_;
    std::size_t seenNext_ = 0;
    // What was drawn last, so that a pose drawn again in the next frame
    // does not count as coming back.
    std::optional<PlumiPose> lastPose_;
    std::uint64_t draws_ = 0;
    std::size_t missesSinceAging_ = 0;
    // The last ink worked out for a pose not kept yet: a view asks for the
    // ink of a frame just before it draws it.
    struct LastInk {
        PlumiDay day;
        double side = 0;
        bool sticker = true;
        PlumiPose pose;
        std::optional<platform::Rect> ink;
    };
    std::optional<LastInk> lastInk_;
    ArtRecording recording_;
    std::size_t bytes_ = 0;
    std::size_t painted_ = 0;
};

}  // namespace plumi::SoftPlumi
