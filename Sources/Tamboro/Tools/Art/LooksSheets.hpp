#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "Tamboro/Tools/Previews/StillOutput.hpp"

// Sheets that set the mascot's looks side by side (eyes and mouths at the
// nudge's and the pill's sizes, every accessory and keepsake on every
// flavor), and how far apart the eye and mouth looks are in pixels.
namespace plumi::LooksSheets {

struct Look {
    std::string name;
    PlumiDay day;
};

// The RGBA bytes of the mascot in the still pose in a side x side square at
// density 2; empty when it could not be drawn.
std::vector<std::uint8_t> rgba(const PlumiDay& day, double side);

// One pair of looks and their mean absolute byte difference.
struct Pair {
    std::string label;  // "a / b"
    double distance = 0;
};
// Every pair of looks whose pictures were both drawn, closest first (ties in
// the order made). A look without a picture takes part in no pair.
std::vector<Pair> closestPairs(const std::vector<std::vector<std::uint8_t>>& pictures,
                               const std::vector<std::string>& names);
// Prints the heading and the five closest pairs of the looks at 76 pt.
void closest(const std::string& name, const std::vector<Look>& looks, StillOutput& output);

// Writes the six sheets and the closest pairs; 1 when a sheet could not be written.
int exportSheets(const std::filesystem::path& folder, std::ostream* out = nullptr, std::ostream* err = nullptr);

}  // namespace plumi::LooksSheets
