#pragma once

#include <pango/pango.h>

#include <cstdint>

#include "Platform/Canvas.hpp"
#include "Platform/Geometry.hpp"
#include "Platform/Handles.hpp"
#include "Platform/TextPictures.hpp"

namespace plumi::platform {

// A text set in lines, ready to measure and draw. Made by a Typesetter;
// measures do not depend on the canvas it is later drawn into, so a window
// and a PNG of the same view lay out alike.
class TextLayout {
public:
    TextLayout(TextLayout&&) noexcept = default;
    TextLayout& operator=(TextLayout&&) noexcept = default;

    // The box of the set lines: the widest line by the height of all lines.
    Size size() const;
    // Distance from the top of the box to the first line's baseline.
    double firstBaseline() const;
    int lineCount() const;
    // True when the line limit cut the text (an ellipsis shows).
    bool isTruncated() const;
    // Draws with the box's top-left corner at `origin`. A text drawn again
    // where its pixels fall alike (the same pixel scale and fraction of a
    // pixel) is placed from a picture kept from an earlier drawing, without
    // setting the glyphs again; every drawing there gives the same pixels.
    void draw(Canvas& canvas, Point origin) const;
    // Sets the glyphs straight onto the canvas, keeping no picture. Where
    // neighbouring glyphs share a pixel it may round a level apart from draw.
    void drawDirectly(Canvas& canvas, Point origin) const;
    // Around everything the text draws (antialiased edges included), from
    // the box's top-left corner.
    Rect inkBounds() const { return ink_; }

    PangoLayout* pango() const { return layout_.get(); }

private:
    friend class Typesetter;
    TextLayout(GObjectHandle<PangoLayout> layout, Color color, bool truncated);

    GObjectHandle<PangoLayout> layout_;
    Color color_;
    bool truncated_ = false;
    PangoRectangle logical_{};
    Rect ink_;
    int baseline_ = 0;
    // Names this text's kept pictures (the layout's address may be reused).
    TextSerial serial_;
};

}  // namespace plumi::platform
