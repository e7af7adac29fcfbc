#pragma once

#include <string>

#include "Platform/View/View.hpp"

namespace plumi {

// A flat mango chip with a dark outline that shows a time, verbatim, in the
// small numeral type; 28 tall, never cut or wrapped.
platform::View timeChip(const std::string& text);

}  // namespace plumi
