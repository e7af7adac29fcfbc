#include "Platform/Host/JoinedCopies.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "Platform/Host/BoxAround.hpp"

namespace plumi::platform {

namespace {

std::int64_t area(const cairo_rectangle_int_t& r) { return std::int64_t(r.width) * r.height; }

}  // namespace

void joinCopies(std::vector<cairo_rectangle_int_t>& rects, std::vector<std::int64_t>& scratch) {
    if (rects.size() < 2) return;
    // Top to bottom: neighbours meet early, and each group grows along.
    // Joining keeps every top, as a rectangle takes in only later ones.
    std::sort(rects.begin(), rects.end(),
              [](const auto& a, const auto& b) { return std::pair(a.y, a.x) < std::pair(b.y, b.x); });
    // Two numbers for each rectangle: the changed pixels it covers, as it
    // grows; and the least of "top less height" over it and those after it
    // (see below), as the round began.
    constexpr std::size_t changedPixels = 0, reachAfter = 1, each = 2;
    scratch.clear();
    for (const cairo_rectangle_int_t& r : rects) {
        scratch.push_back(area(r));
        scratch.push_back(0);
    }
    const auto at = [&](std::size_t i, std::size_t field) -> std::int64_t& { return scratch[each * i + field]; };
    // Each rectangle takes in the one whose joining adds the fewest
    // unchanged pixels, while the bound holds; a few rounds join what the
    // first left apart, and a frame of scattered pieces costs no more.
    constexpr int rounds = 4;
    bool joined = true;
    for (int round = 0; round < rounds && joined && rects.size() > 1; ++round) {
        joined = false;
        // Only the rectangle being looked at grows in a round, and it comes
        // before the ones it looks at: what lies after it is as the round
        // began, or less.
        std::int64_t least = std::numeric_limits<std::int64_t>::max();
        for (std::size_t k = rects.size(); k-- > 0;) {
            least = std::min(least, std::int64_t(rects[k].y) - rects[k].height);
            at(k, reachAfter) = least;
        }
        for (std::size_t i = 0; i < rects.size(); ++i) {
            // One starting below this one by a gap more than both heights
            // together cannot join it within the bound: the join would hold
            // more than twice their areas. So none after can where each of
            // them has its top less its height below this one's bottom plus
            // its height.
            const std::int64_t reach = std::int64_t(rects[i].y) + 2 * std::int64_t(rects[i].height);
            std::size_t best = rects.size();
            std::int64_t bestExtra = 0;
            for (std::size_t j = i + 1; j < rects.size() && at(j, reachAfter) <= reach; ++j) {
                const std::int64_t whole = area(boxAround(rects[i], rects[j]));
                if (whole > 2 * (at(i, changedPixels) + at(j, changedPixels))) continue;
                const std::int64_t extra = whole - area(rects[i]) - area(rects[j]);
                if (best == rects.size() || extra < bestExtra) {
                    best = j;
                    bestExtra = extra;
                }
            }
            if (best == rects.size()) continue;
            rects[i] = boxAround(rects[i], rects[best]);
            at(i, changedPixels) += at(best, changedPixels);
            rects.erase(rects.begin() + std::ptrdiff_t(best));
            scratch.erase(scratch.begin() + std::ptrdiff_t(each * best),
                          scratch.begin() + std::ptrdiff_t(each * (best + 1)));
            joined = true;
            --i;  // it may take in more
        }
    }
}

}  // namespace plumi::platform
