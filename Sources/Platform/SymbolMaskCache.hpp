#pragma once

#include <cstddef>
#include <list>
#include <unordered_map>

#include "Platform/Handles.hpp"

namespace plumi::platform {

// What decides a symbol's pixels on a device: its drawing, its side in
// device pixels and where its top left corner falls inside a pixel. Exact
// values, not rounded to a grid: a mask is reused only where it gives the
// pixels drawing afresh gives (short of a coordinate that lands exactly
// halfway between two of the rasteriser's steps and rounds the other way
// through another chain of transforms).
struct SymbolMaskKey {
    const void* drawing = nullptr;  // the symbol's loaded file
    double side = 0;
    double offsetX = 0, offsetY = 0;  // in [0, 1)
    // Whole pixels of the symbol's surroundings past the surface's top left
    // edge, left out of the mask (0 unless the symbol is that close).
    int cutX = 0, cutY = 0;
    bool operator==(const SymbolMaskKey&) const = default;
};

// A symbol's coverage on device pixels, trimmed to the pixels it inks.
struct SymbolMask {
    CairoSurface surface;  // null when the symbol inks nothing at this size
    // The surface's top left in device pixels from the pixel that holds
    // the icon's top left corner.
    int x = 0, y = 0;

    std::size_t bytes() const;
};

// How many masks a symbol library keeps, and in how much memory at most.
// No masks at all draws every symbol afresh.
struct SymbolMaskLimits {
    std::size_t masks = 128;
    std::size_t bytes = std::size_t{4} << 20;
};

// The most recently used symbol masks, within the limits. Main thread only.
class SymbolMaskCache {
public:
    explicit SymbolMaskCache(SymbolMaskLimits limits) : limits_(limits) {}

    bool enabled() const { return limits_.masks > 0 && limits_.bytes > 0; }
    // The mask kept for `key`, now the most recently used, or null.
    const SymbolMask* find(const SymbolMaskKey& key);
    // Keeps `mask`, dropping the least recently used ones past the limits.
    // A mask past the limits on its own is not kept.
    void keep(const SymbolMaskKey& key, SymbolMask mask);

    std::size_t size() const { return order_.size(); }

private:
    struct KeyHash {
        std::size_t operator()(const SymbolMaskKey& key) const;
    };
    struct Entry {
        SymbolMaskKey key;
        SymbolMask mask;
    };

    SymbolMaskLimits limits_;
    std::list<Entry> order_;  // the most recently used first
    std::unordered_map<SymbolMaskKey, std::list<Entry>::iterator, KeyHash> index_;
    std::size_t bytes_ = 0;
};

}  // namespace plumi::platform
