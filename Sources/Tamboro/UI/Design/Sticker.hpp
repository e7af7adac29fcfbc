#pragma once

#include "Platform/View/View.hpp"
#include "Tamboro/UI/Design/StickerBackground.hpp"
#include "Tamboro/UI/Design/Surface.hpp"

namespace plumi {

// What the sticker modifier puts around content.
struct StickerSurface {
    Surface surface = Surface::card;
    Radius radius = Radius::card;
    Lift lift = Lift::raised;
    bool floating = false;
    platform::ViewColor shadow;
    bool capsule = false;

    // The content colour: text on neutral, onSelected on selected, onPop on pop.
    platform::ViewColor contentColor() const;
    // The background for an air (the extra lift of floating stickers).
    StickerBackground background(double air) const;
    platform::View apply(const platform::View& content) const;
};

// Makes a view a paper sticker: its surface's fill with an outline and a
// shadow block `lift` points right and down. A floating sticker gets a 3-point
// die-cut rim and rises with the environment's sticker air. On a night
// ground (`onDark`) the shadow is the fill darkened 40 % toward black. The
// layout slot includes the rim and the shadow.
platform::View sticker(const platform::View& content, Surface surface, Radius radius = Radius::card,
                       Lift lift = Lift::raised, bool floating = false, bool onDark = false);

// The dark-mode keyline behind a view: the shape grown by 1.5 points in
// Role.keyline, only when `active`, in dark mode and off pop stickers.
platform::View keyline(const platform::View& content, const AnyInsettableShape& shape, bool active);

}  // namespace plumi
