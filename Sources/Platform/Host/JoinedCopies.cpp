#include "Platform/Host/JoinedCopies.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace plumi::platform {

namespace {

std::int64_t area(const cairo_rectangle_int_t& r) { return std::int64_t(r.width) * r.height; }

cairo_rectangle_int_t bounding(const cairo_rectangle_int_t& a, const cairo_rectangle_int_t& b) {
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width), bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

}  // namespace

void joinCopies(std::vector<cairo_rectangle_int_t>& rects, std::vector<std::int64_t>& scratch) {
    if (rects.size() < 2) return;
    // Top to bottom: neighbours meet early, and each group grows along.
    // Joining keeps that order, as a rectangle takes in only later ones.
    std::sort(rects.begin(), rects.end(),
              [](const auto& a, const auto& b) { return std::pair(a.y, a.x) < std::pair(b.y, b.x); });
    // The changed pixels each rectangle covers, as it grows.
    std::vector<std::int64_t>& changed = scratch;
    changed.clear();
    int tallest = 0;
    for (const cairo_rectangle_int_t& r : rects) {
        changed.push_back(area(r));
        tallest = std::max(tallest, r.height);
    }
    // Each rectangle takes in the one whose joining adds the fewest
    // unchanged pixels, while the bound holds; a few rounds join what the
    // first left apart, and a frame of scattered pieces costs no more.
    constexpr int rounds = 4;
    bool joined = true;
    for (int round = 0; round < rounds && joined && rects.size() > 1; ++round) {
        joined = false;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            // A rectangle starting a gap below this one that is taller than
            // both together cannot join it within the bound (the join would
            // be more than twice their areas), nor can any after it: the
            // search stops there.
            const std::int64_t lastTop = std::int64_t(rects[i].y) + 2 * std::int64_t(rects[i].height) + tallest;
            std::size_t best = rects.size();
            std::int64_t bestExtra = 0;
            for (std::size_t j = i + 1; j < rects.size() && rects[j].y <= lastTop; ++j) {
                const std::int64_t whole = area(bounding(rects[i], rects[j]));
                if (whole > 2 * (changed[i] + changed[j])) continue;
                const std::int64_t extra = whole - area(rects[i]) - area(rects[j]);
                if (best == rects.size() || extra < bestExtra) {
                    best = j;
                    bestExtra = extra;
                }
            }
            if (best == rects.size()) continue;
            rects[i] = bounding(rects[i], rects[best]);
            tallest = std::max(tallest, rects[i].height);
            changed[i] += changed[best];
            rects.erase(rects.begin() + std::ptrdiff_t(best));
            changed.erase(changed.begin() + std::ptrdiff_t(best));
            joined = true;
            --i;  // it may take in more
        }
    }
}

}  // namespace plumi::platform
