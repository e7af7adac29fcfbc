/*
 * Holds rendered masks in a list ordered by last use, with a hash index of iterators into it, so a
 * lookup and a move to the front cost the same however many are kept. `keep` adds and evicts in
 * both together and carries a running byte total.
 */
#include "Platform/SymbolMaskCache.hpp"

#include <bit>
#include <cstdint>
#include <functional>

namespace plumi::platform {

std::size_t SymbolMask::bytes() const {
    if (!surface) return 0;
    return static_cast<std::size_t>(cairo_image_surface_get_stride(surface.get())) *
           static_cast<std::size_t>(cairo_image_surface_get_height(surface.get()));
}

std::size_t SymbolMaskCache::KeyHash::operator()(const SymbolMaskKey& key) const {
    std::size_t h = std::hash<const void*>{}(key.drawing);
    // Adding 0 turns -0 into +0: the two compare equal and must hash alike.
    for (const double v : {key.side + 0.0, key.offsetX + 0.0, key.offsetY + 0.0})
        h = h * 1000003u ^ std::hash<std::uint64_t>{}(std::bit_cast<std::uint64_t>(v));
    for (const int v : {key.cutX, key.cutY}) h = h * 1000003u ^ std::hash<int>{}(v);
    return h;
}

const SymbolMask* SymbolMaskCache::find(const SymbolMaskKey& key) {
    const auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    // Splicing relinks the node without copying it, so the iterator stored in the index stays
    // valid.
    order_.splice(order_.begin(), order_, it->second);
    return &it->second->mask;
}

void SymbolMaskCache::keep(const SymbolMaskKey& key, SymbolMask mask) {
    const std::size_t size = mask.bytes();
    if (!enabled() || size > limits_.bytes || index_.contains(key)) return;
    // Room is made before the new mask goes in, so neither limit is passed. A symbol that inks
    // nothing counts 0 bytes but still takes a place.
    while (!order_.empty() && (order_.size() >= limits_.masks || bytes_ + size > limits_.bytes)) {
        bytes_ -= order_.back().mask.bytes();
        index_.erase(order_.back().key);
        order_.pop_back();
    }
    order_.push_front(Entry{.key = key, .mask = std::move(mask)});
    index_.emplace(key, order_.begin());
    bytes_ += size;
}

}  // namespace plumi::platform
