#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include <librsvg/rsvg.h>

#include "Platform/Canvas.hpp"
#include "Platform/Color.hpp"
#include "Platform/Handles.hpp"
#include "Platform/SymbolMaskCache.hpp"
#include "Platform/SymbolOutline.hpp"

namespace plumi::platform {

enum class SymbolWeight { regular, fill };

// One symbol name the views use, and the Phosphor icon drawn for it.
struct SymbolEntry {
    std::string_view name;  // "eye.fill"
    std::string_view icon;  // Phosphor's icon name, "eye"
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
// loading each file once: a file in the bundled icons' simple form as its
// outline, any other through librsvg. Where the canvas maps onto its pixels without
// turning or stretching, a symbol's coverage at each size and sub-pixel
// position is kept (within `limits`) and reused when it is drawn again, as a
// live window redraws the same few symbols every frame. The pixels are those
// of drawing it afresh, except where a clip cuts through the symbol: a kept
// coverage is cut like anything else drawn, while drawing afresh rasterises
// the symbol through the clip (a few levels apart along its edges). Main
// thread only.
class SymbolLibrary {
public:
    explicit SymbolLibrary(std::filesystem::path folder, SymbolMaskLimits limits = {});

    // Draws the symbol fitted into `box` (keeping its square shape, centred)
    // in one colour. An unknown name or a missing file draws nothing and
    // returns false; debug builds say so once per name on standard error.
    bool draw(Canvas& canvas, std::string_view name, const Rect& box, const Color& color);

    // How many symbol coverages are kept for reuse.
    std::size_t cachedMasks() const { return masks_.size(); }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    // A loaded symbol file: its outline, else its librsvg handle; neither
    // when the file is missing or unreadable.
    struct Drawing {
        std::optional<SymbolOutline> outline;
        GObjectHandle<RsvgHandle> svg;
        bool exists() const { return outline || svg; }
    };

    const Drawing* drawingFor(std::string_view name);

    std::filesystem::path folder_;
    std::unordered_map<std::string, Drawing, NameHash, std::equal_to<>> loaded_;
    SymbolMaskCache masks_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace plumi::platform
