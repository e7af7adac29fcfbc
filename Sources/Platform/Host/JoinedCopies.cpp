#include "Platform/Host/JoinedCopies.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace plumi::platform {

namespace {

// The rectangles as the search reads them: each field of all of them side
// by side in the caller's scratch, so that looking at the next one reads
// on along the same few lines of memory.
struct Edges {
    std::int64_t* left;
    std::int64_t* top;
    std::int64_t* right;
    std::int64_t* bottom;
    // The pixels it covers now, or less than none once taken in by another.
    std::int64_t* area;
    // The changed pixels it covers, as it grows.
    std::int64_t* changed;
    // The least "top less height" over it and those after it, as the round
    // began (see below).
    std::int64_t* reachAfter;
    static constexpr std::size_t fields = 7;

    Edges(std::vector<std::int64_t>& scratch, std::size_t n) {
        scratch.assign(fields * n, 0);
        std::int64_t* at = scratch.data();
        for (std::int64_t** field : {&left, &top, &right, &bottom, &area, &changed, &reachAfter}) {
            *field = at;
            at += n;
        }
    }
    bool gone(std::size_t i) const { return area[i] < 0; }
    // The pixels of the box around two.
    std::int64_t joined(std::size_t i, std::size_t j) const {
        return (std::max(right[i], right[j]) - std::min(left[i], left[j])) *
               (std::max(bottom[i], bottom[j]) - std::min(top[i], top[j]));
    }
    void takeIn(std::size_t i, std::size_t j) {
        left[i] = std::min(left[i], left[j]);
        top[i] = std::min(top[i], top[j]);
        right[i] = std::max(right[i], right[j]);
        bottom[i] = std::max(bottom[i], bottom[j]);
        area[i] = (right[i] - left[i]) * (bottom[i] - top[i]);
        changed[i] += changed[j];
        area[j] = -1;
    }
    // Those taken in leave, the rest keep their order; how many stay.
    std::size_t compact(std::size_t count) {
        std::size_t kept = 0;
        for (std::size_t k = 0; k < count; ++k) {
            if (gone(k)) continue;
            for (std::int64_t* field : {left, top, right, bottom, area, changed}) field[kept] = field[k];
            ++kept;
        }
        return kept;
    }
};

}  // namespace

void joinCopies(std::vector<cairo_rectangle_int_t>& rects, std::vector<std::int64_t>& scratch) {
    if (rects.size() < 2) return;
    // Top to bottom: neighbours meet early, and each group grows along.
    // Joining keeps every top, as a rectangle takes in only later ones.
    std::sort(rects.begin(), rects.end(),
              [](const auto& a, const auto& b) { return std::pair(a.y, a.x) < std::pair(b.y, b.x); });
    Edges e(scratch, rects.size());
    for (std::size_t k = 0; k < rects.size(); ++k) {
        const cairo_rectangle_int_t& r = rects[k];
        e.left[k] = r.x;
        e.top[k] = r.y;
        e.right[k] = std::int64_t(r.x) + r.width;
        e.bottom[k] = std::int64_t(r.y) + r.height;
        e.area[k] = e.changed[k] = std::int64_t(r.width) * r.height;
    }
    std::size_t count = rects.size();
    // Each rectangle takes in the one whose joining adds the fewest
    // unchanged pixels, while the bound holds; a few rounds join what the
    // first left apart, and a frame of scattered pieces costs no more.
    constexpr int rounds = 4;
    bool joined = true;
    for (int round = 0; round < rounds && joined && count > 1; ++round) {
        joined = false;
        // Only the rectangle being looked at grows in a round, and it comes
        // before the ones it looks at: what lies after it is as the round
        // began, or less.
        std::int64_t least = std::numeric_limits<std::int64_t>::max();
        for (std::size_t k = count; k-- > 0;) {
            least = std::min(least, 2 * e.top[k] - e.bottom[k]);
            e.reachAfter[k] = least;
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (e.gone(i)) continue;
            // One starting below this one by a gap more than both heights
            // together cannot join it within the bound: the join would hold
            // more than twice their areas. So none after can where each of
            // them has its top less its height below this one's bottom plus
            // its height.
            const std::int64_t reach = 2 * e.bottom[i] - e.top[i];
            std::size_t best = count;
            std::int64_t bestExtra = 0;
            for (std::size_t j = i + 1; j < count && e.reachAfter[j] <= reach; ++j) {
                if (e.gone(j)) continue;
                const std::int64_t whole = e.joined(i, j);
                if (whole > 2 * (e.changed[i] + e.changed[j])) continue;
                const std::int64_t extra = whole - e.area[i] - e.area[j];
                if (best == count || extra < bestExtra) {
                    best = j;
                    bestExtra = extra;
                }
            }
            if (best == count) continue;
            // The one taken in stays in place, marked, until the round
            // ends: taking it out at once would move all after it.
            e.takeIn(i, best);
            joined = true;
            --i;  // it may take in more
        }
        count = e.compact(count);
    }
    rects.resize(count);
    for (std::size_t k = 0; k < count; ++k)
        rects[k] = {int(e.left[k]), int(e.top[k]), int(e.right[k] - e.left[k]), int(e.bottom[k] - e.top[k])};
}

}  // namespace plumi::platform
