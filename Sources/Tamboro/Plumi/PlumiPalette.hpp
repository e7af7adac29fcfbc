#pragma once

#include "PlumiCore/Mascot/PlumiBase.hpp"
#include "Platform/Color.hpp"

namespace plumi::SoftPlumi {

// The four colours of a flavor.
struct Palette {
    platform::Color body;   // the body fill
    platform::Color shade;  // bottom shading, paw shade, texture
    platform::Color light;  // glint, paw sheen, catch-lights, texture
    platform::Color ink;    // the face

    friend bool operator==(const Palette&, const Palette&) = default;
};

// The face ink of every flavor but black sesame: 73585C.
const platform::Color& defaultInk();

Palette palette(PlumiBase base);

// The design's artwork ink (141418), the same in every appearance: the
// sticker's cut line.
const platform::Color& artInk();

}  // namespace plumi::SoftPlumi
