#pragma once

#include <optional>

#include "Platform/Canvas.hpp"
#include "Platform/Geometry.hpp"
#include "Platform/PixelPicture.hpp"
#include "Platform/View/ViewColor.hpp"
#include "Tamboro/UI/Crew/Shelf.hpp"

namespace plumi {

// The shelf's backdrop kept as a picture of the canvas's own pixels: a live
// crew page redraws the corners of its breathing mascots many times a
// second, and placing those pixels again costs far less than tracing the
// wall, the dots and the board anew. Drawn again only when the shelf, its
// size, the chosen cubby, the look or where the canvas's pixels fall
// changes. A canvas that rotates or skews gets the backdrop drawn directly.
// Main thread only.
class ShelfPicture {
public:
    // Paints what `shelf.drawBackdrop(canvas, scale, chosen, look)` paints.
    void draw(platform::Canvas& canvas, const Shelf& shelf, double scale, std::optional<platform::Rect> chosen,
              const platform::Appearance& look);
    // How many times the picture was drawn anew, for tests.
    int drawings() const { return drawings_; }

private:
    struct Key {
        bool month = false;
        int rows = 0;
        int leading = 0;
        std::size_t days = 0;
        double scale = 0;
        std::optional<platform::Rect> chosen;
        platform::Appearance look;
        platform::PixelPlacement placement;
        friend bool operator==(const Key&, const Key&) = default;
    };

    std::optional<Key> key_;
    platform::PixelPicture picture_;
    int drawings_ = 0;
};

}  // namespace plumi
