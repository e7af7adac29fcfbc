#pragma once

#include "Platform/View/View.hpp"
#include "Platform/View/ViewColor.hpp"

namespace plumi {

// A dashed separator 1.5 tall, as wide as it is offered: 4 on, 4 off.
platform::View dashedRule(platform::ViewColor color);

}  // namespace plumi
