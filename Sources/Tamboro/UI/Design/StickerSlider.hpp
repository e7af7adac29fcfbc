#pragma once

#include <functional>
#include <string>

#include "Platform/View/View.hpp"

namespace plumi {

// The slider's rules. The thumb travels w − 16 points; its centre sits at
// travel + 8, overhanging the track ends by 3 at both extremes.
namespace SliderMath {

inline constexpr double thumbAllowance = 16;

// (value − lower) ÷ (upper − lower) held to 0 ... 1; 0 when not a number.
double fraction(double value, double lower, double upper);
// How far the thumb has travelled in a slider `width` wide.
double thumbTravel(double width, double fraction);
// The value under the pointer at `x` in a slider `width` wide.
double valueAt(double x, double width, double lower, double upper);
// The adjustable actions: a tenth of the range up or down, held to it.
double increment(double value, double lower, double upper);
double decrement(double value, double lower, double upper);

}  // namespace SliderMath

// A continuous slider 24 tall, as wide as it is offered. Dragging, or a
// click, puts the thumb's centre under the pointer and hands the new value
// to `onChange`; a value outside the range draws at the nearest end until
// the user moves it.
platform::View stickerSlider(std::string id, double value, double lower, double upper,
                             std::function<void(double)> onChange);

}  // namespace plumi
