#pragma once

#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/View.hpp"

namespace plumi {

// The text of a view in lower case, whatever case it was written in.
inline platform::View lowerCased(const platform::View& view) { return view.textCase(platform::TextCase::lower); }

// At most `lines` lines (cut with an ellipsis).
inline platform::View lineLimit(const platform::View& view, int lines) { return view.lineLimit(lines); }

}  // namespace plumi
