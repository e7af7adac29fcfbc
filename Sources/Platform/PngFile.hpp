#pragma once

#include <filesystem>
#include <string>

#include "Platform/Handles.hpp"

namespace plumi::platform {

// How hard a PNG writer squeezes. `small` is what anything shipped or shared
// gets (zlib's default level, a filter chosen per row: the smallest files);
// `quick` is for a developer's working pictures, written often and thrown
// away (fastest zlib level, rows unfiltered: about four times faster, files
// up to a fifth larger).
enum class PngCompression { small, quick };

// Writes an ARGB32 or RGB24 image surface as a PNG with straight (not
// premultiplied) colour, as the drawing library's own writer does: an image
// whose every pixel is opaque is stored without alpha. The file is written
// beside `file` under a temporary name and renamed into place only once
// complete; on failure nothing is left behind and `error` (when given) says
// why.
bool writePngFile(cairo_surface_t* surface, const std::filesystem::path& file, std::string* error = nullptr,
                  PngCompression compression = PngCompression::small);

}  // namespace plumi::platform
