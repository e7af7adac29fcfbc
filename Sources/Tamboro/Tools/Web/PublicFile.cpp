#include "Tamboro/Tools/Web/PublicFile.hpp"

#include <sys/stat.h>

#include "PlumiCore/Storage/DataFileIO.hpp"

namespace plumi::WebAssets {

bool writePublicFile(const std::filesystem::path& file, const std::string& text) {
    // The atomic writer makes its temporary file private; the finished file
    // is opened up once it stands in place.
    if (!fileio::writeAtomically(file, text, fileio::Durability::cached)) return false;
    return ::chmod(file.c_str(), 0644) == 0;
}

}  // namespace plumi::WebAssets
