#pragma once

#include <filesystem>
#include <iostream>

namespace plumi {

// `--export-sounds DIR`: writes the seven cue files (boop, hello, giggle,
// dizzy, boing, pop and chime, the break-end chime) as WAV into the folder,
// creating it. Prints nothing when all went well; a file that cannot be
// written is named on `errors`, the others are still written, and the result
// is then 1.
int runExportSounds(const std::filesystem::path& folder, std::ostream& errors = std::cerr);

}  // namespace plumi
