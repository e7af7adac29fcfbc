#pragma once

#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include <librsvg/rsvg.h>

#include "Platform/Canvas.hpp"
#include "Platform/Color.hpp"
#include "Platform/Handles.hpp"

namespace plumi::platform {

enum class SymbolWeight { regular, fill };

// One symbol name the views use, and the Phosphor icon drawn for it.
struct SymbolEntry {
    std::string_view name;   // "eye.fill"
    std::string_view icon;   // Phosphor's icon name, "eye"
    SymbolWeight weight;
};

// The one table of symbol names.
std::span<const SymbolEntry> symbolTable();
// The entry for a name, or nothing when the table has none.
const SymbolEntry* findSymbol(std::string_view name);
// The SVG file of an entry below the symbols folder (regular/eye.svg,
// fill/eye-fill.svg).
std::filesystem::path symbolFile(const SymbolEntry& entry);

// Draws symbols from the SVG files under a folder (Resources/Symbols),
// loading each file once. Main thread only.
class SymbolLibrary {
public:
    explicit SymbolLibrary(std::filesystem::path folder);

    // Draws the symbol fitted into `box` (keeping its square shape, centred)
    // in one colour. An unknown name or a missing file draws nothing and
    // returns false; debug builds say so once per name on standard error.
    bool draw(Canvas& canvas, std::string_view name, const Rect& box, const Color& color);

private:
    RsvgHandle* handleFor(std::string_view name);

    std::filesystem::path folder_;
    std::unordered_map<std::string, GObjectHandle<RsvgHandle>> loaded_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace plumi::platform
