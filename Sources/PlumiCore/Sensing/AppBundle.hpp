#pragma once

// Path rules for application bundles: the folders ending in ".app" that hold
// an executable, and the product name of a bundle's display name. Pure.

#include <optional>
#include <string>
#include <vector>

namespace plumi::AppBundle {

// The bundles that contain the executable, outermost first.
std::vector<std::string> appPaths(const std::string& executable);
std::optional<std::string> outermostAppPath(const std::string& executable);
// "Foo Helper (Renderer)" -> "Foo": cut before " (", then before " Helper", trim.
std::string productName(const std::string& name);

}  // namespace plumi::AppBundle
