#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "Platform/Canvas.hpp"
#include "Platform/Geometry.hpp"
#include "Platform/Image.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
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
    // takes about 160 frames and 12 MB). A full cache keeps what it holds
    // and draws new poses directly: with a cycle longer than the cache,
    // keeping the first frames still serves part of every cycle, where
    // dropping the oldest would serve none.
    explicit FrameCache(std::size_t maxFrames = 200, std::size_t maxBytes = 16u << 20);

    // Where the pose paints (as plumiInk), from a kept frame when there is one.
    std::optional<platform::Rect> ink(const PlumiDay& day, const PlumiPose& pose, double side, bool sticker);

    // Draws the mascot in a square of `side` points at the canvas's transform,
    // as SoftPlumi::drawReusing with the standard tweaks does, leaving the
    // canvas's transform as it was. From a kept picture when this pose was
    // drawn before at the same size, pixel scale and place within a pixel;
    // everything kept is dropped once the mascot, its size, the scale or
    // that place changes for good (two frames in a row, so a moving or
    // zooming mascot draws directly instead of filling the cache).
    void draw(platform::Canvas& canvas, LayerCache& layers, double side, const PlumiDay& day, const PlumiPose& pose,
              bool sticker);

    std::size_t count() const { return frames_.size(); }
    std::size_t bytes() const { return bytes_; }
    // Frames drawn into pictures since the cache was made.
    std::size_t painted() const { return painted_; }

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
    };

    const Frame* find(const PlumiPose& pose) const;
    bool adopt(const Setting& setting);
    static Place place(const Setting& s, const platform::Rect& ink);
    static platform::Image paint(LayerCache& layers, const Setting& s, const PlumiPose& pose, const Place& at);

    std::size_t maxFrames_;
    std::size_t maxBytes_;
    std::optional<Setting> setting_;
    std::optional<Setting> candidate_;
    std::vector<Frame> frames_;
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
    std::size_t bytes_ = 0;
    std::size_t painted_ = 0;
};

}  // namespace plumi::SoftPlumi
