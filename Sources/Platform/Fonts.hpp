#pragma once

#include <filesystem>

namespace plumi::platform {

// The two families the app ships and drives by their variation axes.
inline constexpr const char* displayFamily = "Bricolage Grotesque";
inline constexpr const char* bodyFamily = "Figtree";

// Makes the font files (.ttf first, then .otf, each in name order) of
// `folder` available to this process only. Call it once at start, before
// the first Typesetter is made: a typesetter lists the fonts when it is
// created. Returns how many files were taken; a missing folder or an
// unreadable file is skipped without a word.
int registerFontFolder(const std::filesystem::path& folder);

// Registers the Fonts folder of the app's resources (see Resources.hpp): what
// the app does first thing at start.
int registerBundledFonts();

}  // namespace plumi::platform
