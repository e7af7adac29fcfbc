#pragma once

#include <filesystem>
#include <iosfwd>

#include "PlumiCore/Foundation/Clock.hpp"

namespace plumi::PreviewRenderer {

// The stills of the preview export, in the order they are taken.
inline constexpr const char* exportStills[] = {"menu",          "heads-up", "toast",         "collage-week",
                                               "collage-month", "story",    "break-resting", "break-secondary"};

// `--render-previews`: writes the app's main surfaces as PNG stills into
// `folder` (made with its parents) from seeded scratch data, headless,
// without touching the user's data folder, dated by `clock`. One line per
// still; answers the exit status: 0, or 1 when anything could not be written
// or removed.
int exportPreviews(const std::filesystem::path& folder, const Clock& clock, std::ostream* out = nullptr,
                   std::ostream* err = nullptr);

}  // namespace plumi::PreviewRenderer
