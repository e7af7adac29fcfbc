#pragma once

#include "Platform/View/View.hpp"
#include "Platform/View/ViewColor.hpp"

namespace plumi::promo {

// The white sticker plate of staged captions, clocks and labels: a sticker
// background in ink, centred behind the view.
platform::View rawSticker(const platform::View& view, platform::ViewColor fill, double radius, double lift,
                          double line);

}  // namespace plumi::promo
