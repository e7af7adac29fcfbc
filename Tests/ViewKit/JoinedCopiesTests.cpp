// The rectangles a frame sends to its window, joined into few.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Platform/Host/JoinedCopies.hpp"

using plumi::platform::joinCopies;

namespace {

using Rects = std::vector<cairo_rectangle_int_t>;

// The width is widened to 64 bits before multiplying, so the product of two large ints cannot
// overflow. Overlapping rectangles count twice, which makes this the number of pixels sent, not
// the number of distinct pixels touched.
std::int64_t area(const Rects& rects) {
    std::int64_t sum = 0;
    for (const auto& r : rects) sum += std::int64_t(r.width) * r.height;
    return sum;
}

// One single rectangle must hold the whole piece; a piece covered only by two neighbours together
// counts as not covered. Shared edges are allowed, and an empty list covers nothing.
bool covered(const cairo_rectangle_int_t& piece, const Rects& by) {
    for (const auto& r : by)
        if (piece.x >= r.x && piece.y >= r.y && piece.x + piece.width <= r.x + r.width &&
            piece.y + piece.height <= r.y + r.height)
            return true;
    return false;
}

// What every join keeps: each changed rectangle sent whole, within twice the changed pixels.
void expectSound(const Rects& changed, const Rects& joined) {
    for (const auto& r : changed) EXPECT_TRUE(covered(r, joined)) << r.x << "," << r.y;
    EXPECT_LE(area(joined), 2 * area(changed));
}

// A grid of small pieces with gaps between, as the cells of a moving shape.
Rects grid(int x, int y, int columns, int rows, int size, int gap) {
    // Neighbouring pieces start size + gap apart, and no gap follows the last. With 12 columns, 16
    // rows, size 9 and gap 1 the grid spans 119 x 159 pixels, of which 192 x 81 = 15552 are
    // changed.
    Rects out;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) out.push_back({x + c * (size + gap), y + r * (size + gap), size, size});
    return out;
}

// The join as first written: every pair looked at again in every round.
void joinEveryPair(Rects& rects) {
    const auto box = [](const cairo_rectangle_int_t& a, const cairo_rectangle_int_t& b) {
        const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
        const int right = std::max(a.x + a.width, b.x + b.width), bottom = std::max(a.y + a.height, b.y + b.height);
        return cairo_rectangle_int_t{left, top, right - left, bottom - top};
    };
    const auto size = [](const cairo_rectangle_int_t& r) { return std::int64_t(r.width) * r.height; };
    if (rects.size() < 2) return;
    // The order decides which pairs are met first and so which joins happen: top to bottom, then
    // left to right.
    std::sort(rects.begin(), rects.end(),
              [](const auto& a, const auto& b) { return std::pair(a.y, a.x) < std::pair(b.y, b.x); });
    // Runs parallel to rects: the changed pixels each rectangle stands for, which stays the sum of
    // its original pieces however much its box grows. Both vectors must be erased at the same
    // index.
    std::vector<std::int64_t> changed;
    for (const auto& r : rects) changed.push_back(size(r));
    bool joined = true;
    // Four rounds at most, and none after a round that joined nothing.
    for (int round = 0; round < 4 && joined && rects.size() > 1; ++round) {
        joined = false;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            std::size_t best = rects.size();
            std::int64_t bestExtra = 0;
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const std::int64_t whole = size(box(rects[i], rects[j]));
                // The limit is measured against the original pixels, not the current boxes, so
                // waste cannot double again with each join. Two 4 x 4 dots at opposite corners
                // change 32 pixels, while their common box has 1904 x 1004, far over 64.
                if (whole > 2 * (changed[i] + changed[j])) continue;
                // Negative when the two boxes overlap, which makes such a pair the most
                // attractive. The strict comparison below keeps the earliest partner on a tie.
                const std::int64_t extra = whole - size(rects[i]) - size(rects[j]);
                if (best == rects.size() || extra < bestExtra) {
                    best = j;
                    bestExtra = extra;
                }
            }
            if (best == rects.size()) continue;
            rects[i] = box(rects[i], rects[best]);
            changed[i] += changed[best];
            // best is always greater than i, so erasing it leaves rects[i] in place.
            rects.erase(rects.begin() + std::ptrdiff_t(best));
            changed.erase(changed.begin() + std::ptrdiff_t(best));
            joined = true;
            // Looks at the same rectangle again, since its larger box may now take in others. At i
            // = 0 the unsigned value wraps round and the loop's ++i brings it back to 0.
            --i;
        }
    }
}

// Order matters as well as content, and lists of different lengths are unequal.
bool same(const Rects& a, const Rects& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& p, const auto& q) {
        return p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height;
    });
}

}  // namespace

// Later rounds look only at the pairs where something grew since they were
// refused: the rectangles sent are exactly those of looking at every pair.
TEST(JoinedCopies, LaterRoundsJoinAsLookingAtEveryPairDoes) {
    std::mt19937 random(11);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        Rects changed;
        // Pieces of all sizes, some in clusters that join over several rounds.
        const int count = 20 + int(random() % 180);
        const int spread = 8 + int(random() % 120);
        for (int i = 0; i < count; ++i) {
            // Braces evaluate their values left to right, so the fixed seed gives the same pieces
            // on each run. Widths reach 40 on a pitch of 16, hence the full overlap test below;
            // touching edges pass it.
            const cairo_rectangle_int_t r{int(random() % spread) * 16, int(random() % 67) * 16, 1 + int(random() % 40),
                                          1 + int(random() % 24)};
            bool overlaps = false;
            for (const auto& o : changed)
                overlaps = overlaps ||
                           (r.x < o.x + o.width && o.x < r.x + r.width && r.y < o.y + o.height && o.y < r.y + r.height);
            if (!overlaps) changed.push_back(r);
        }
        Rects joined = changed;
        std::vector<std::int64_t> scratch;
        joinCopies(joined, scratch);
        Rects expected = changed;
        joinEveryPair(expected);
        EXPECT_TRUE(same(joined, expected)) << joined.size() << " against " << expected.size();
    }
}

TEST(JoinedCopies, CloseRectanglesGoAsOneAndFarOnesApart) {
    struct Case {
        std::string name;
        Rects changed;
        std::size_t most;   // at most this many requests
        std::size_t least;  // at least this many
    };
    Rects twoShapes = grid(0, 0, 8, 8, 10, 2);
    // Each shape alone fits the limit: its box is 94 x 94 = 8836 against 2 x 6400. A box around
    // both would be 1594 x 994, so two must remain.
    for (const auto& r : grid(1500, 900, 8, 8, 10, 2)) twoShapes.push_back(r);
    const std::vector<Case> cases = {
        {"a shape's many bands", grid(100, 100, 12, 16, 9, 1), 1, 1},
        {"two shapes far apart", twoShapes, 2, 2},
        {"two dots across a screen", {{0, 0, 4, 4}, {1900, 1000, 4, 4}}, 2, 2},
        {"one rectangle", {{5, 5, 30, 30}}, 1, 1},
        {"rows sharing their edges", {{0, 0, 50, 3}, {0, 3, 50, 3}, {0, 6, 50, 3}}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rects joined = c.changed;
        std::vector<std::int64_t> scratch;
        joinCopies(joined, scratch);
        expectSound(c.changed, joined);
        EXPECT_LE(joined.size(), c.most);
        EXPECT_GE(joined.size(), c.least);
    }
}

TEST(JoinedCopies, ScatteredPiecesNeverSendMoreThanTwiceWhatChanged) {
    // Confetti: small pieces anywhere, none overlapping.
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        Rects changed;
        for (int i = 0; i < 190; ++i) {
            const cairo_rectangle_int_t r{int(random() % 120) * 16, int(random() % 67) * 16, 1 + int(random() % 16),
                                          1 + int(random() % 16)};
            // Testing the corner pixel is enough: pieces are at most 16 wide and tall on a pitch
            // of 16, so two can overlap only when they start at the same point.
            if (!covered({r.x, r.y, 1, 1}, changed)) changed.push_back(r);
        }
        Rects joined = changed;
        std::vector<std::int64_t> scratch;
        joinCopies(joined, scratch);
        expectSound(changed, joined);
    }
}
