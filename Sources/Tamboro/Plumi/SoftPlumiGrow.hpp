#pragma once

#include <optional>

#include "Platform/Path.hpp"

namespace plumi::SoftPlumi {

// The region a round-joined stroke `2 * radius` wide covers together with
// the inside of `path`, as one closed outline: the path grown outwards by
// `radius`, to be filled by the non-zero rule (it crosses itself around
// inward corners). Filling it costs far less than the stroke. Curves are
// flattened to within `tolerance`. Nothing unless the path is one closed
// outline that does not cross itself (anything else needs the real stroke).
std::optional<platform::Path> grownOutline(const platform::Path& path, double radius, double tolerance);
// The same into `out`, reusing its room; false (and `out` undefined) for nothing.
bool grownOutline(const platform::Path& path, double radius, double tolerance, platform::Path& out);

}  // namespace plumi::SoftPlumi
