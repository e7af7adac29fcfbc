#pragma once

#include <vector>

#include "Platform/Canvas.hpp"
#include "Platform/Shape.hpp"
#include "Platform/View/View.hpp"
#include "Platform/View/ViewColor.hpp"

namespace plumi {

// A rounded rectangle with continuous corners, or a capsule, that can be
// inset (amounts add up); a rounded rectangle's radius shrinks with it.
using AnyInsettableShape = platform::Shape;

namespace Theme {
// A capsule with circular ends.
inline AnyInsettableShape capsule() { return platform::Shape::capsule(platform::CornerStyle::circular); }
}  // namespace Theme

// One layer of a sticker, back to front.
struct StickerLayer {
    enum class Part { shadow, shadowRim, dieCut, dieCutEdge, keyline, face, outline };
    Part part = Part::face;
    AnyInsettableShape shape;
    platform::Rect rect;  // the rectangle the shape is drawn in (before its own inset)
    platform::ViewColor color;
    double borderWidth = 0;  // 0: filled; otherwise a border inside the edge

    // Where the layer's edge lies: the rectangle after the shape's inset.
    platform::Rect edge() const { return rect.insetBy(shape.insetAmount, shape.insetAmount); }
};

// The paper-sticker drawing behind any content: a hard shadow block moved
// right and down by `lift`, a die-cut rim, the dark-mode keyline, the face
// and its outline. It fills the content's frame exactly; the shadow and the
// rim reach beyond it.
struct StickerBackground {
    platform::ViewColor fill;
    double radius = 0;
    double lift = 0;
    double line = 2;
    platform::ViewColor ink;
    platform::ViewColor shadow;
    double dieCut = 0;
    bool capsule = false;
    bool keyline = false;

    // The face's shape, and the rim's (radius + die cut).
    AnyInsettableShape inner() const;
    AnyInsettableShape outer() const;

    // The layers for a frame of `size`, in the given colour scheme, on or
    // off a pop sticker.
    std::vector<StickerLayer> layers(platform::Size size, platform::ColorScheme scheme, bool onPopSticker) const;
    // Places a kept picture of the sticker where the canvas allows it (a
    // mascot moving over a card redraws small parts many times a second),
    // or draws it directly.
    void draw(platform::Canvas& canvas, platform::Size size, const platform::Appearance& appearance,
              bool onPopSticker) const;
    // Always traces the layers anew.
    void drawDirectly(platform::Canvas& canvas, platform::Size size, const platform::Appearance& appearance,
                      bool onPopSticker) const;
    // How many pictures this thread has drawn anew, for tests.
    static int pictureDrawings();
    // Lets go of the pictures this thread keeps: nothing shows a sticker
    // for a while (the last note has gone), so they would only hold memory.
    static void forgetPictures();

    // The view: reads the colour scheme and the pop-sticker flag where it lands.
    platform::View view() const;
};

}  // namespace plumi
