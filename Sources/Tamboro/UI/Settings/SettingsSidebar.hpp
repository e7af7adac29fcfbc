#pragma once

#include <string>

#include "Platform/View/View.hpp"

namespace plumi::settingsui {

// The sidebar's status line as it shows under the page list: a caption in
// at most two lines, set so that its second line never holds a lone short
// word.
platform::View sidebarStatusLine(const std::string& line);

}  // namespace plumi::settingsui
