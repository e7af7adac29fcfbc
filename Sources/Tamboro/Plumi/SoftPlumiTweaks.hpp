#pragma once

#include <optional>

#include "Platform/Color.hpp"

namespace plumi::SoftPlumi {

// Drawing options. The defaults are what the still mascot draws with. Widths
// are in art units (the 270-unit box); "side" is the smaller side of the
// drawing size in points.
struct Tweaks {
    // Which parts are painted.
    enum class Parts {
        all,
        // Everything but the eyes and the mouth (and the cheeks unless they
        // go with the body).
        body,
        // Only the eyes, the mouth and (unless they go with the body) the
        // cheeks, where they sit on the body.
        face,
    };

    // White sticker border; nothing: 0.028 side clamped to 1.5...5 points.
    std::optional<double> stickerWhite;
    // Dark line outside the border; nothing: 2 points from a side of 70, else 1.5.
    std::optional<double> stickerInk;
    // Scale of the whole face about the face anchor.
    double faceScale = 1;
    // Eyes, brows, mouth and freckles; nothing: the palette's ink.
    std::optional<platform::Color> faceInk;
    bool groundShadow = true;
    Parts parts = Parts::all;
    // Body height factor; nothing: 1 once the paws show, else 0.82.
    std::optional<double> bodyHeight;
    // Moves both cheeks towards the middle.
    double cheekInset = 0;
    // The cheeks belong to the body part instead of the face part.
    bool cheeksWithBody = false;
};

}  // namespace plumi::SoftPlumi
