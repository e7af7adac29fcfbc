#pragma once

#include <string>

namespace plumi {

// "13 percent": the whole number nearest to value × 100, halves away from
// zero, as assistive technologies read a fraction. A value that is not a
// number reads 0; an infinite one reads as its end of the 0 ... 1 range
// (0 or 100); others beyond the integer range are held to it.
std::string percentText(double value);

}  // namespace plumi
