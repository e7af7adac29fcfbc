#include "Platform/Host/FrameBuffer.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "Platform/Host/BoxAround.hpp"
#include "PlumiCore/Foundation/Time.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plumi::platform {

namespace {

struct PixelSize {
    int width = 0;
    int height = 0;
    double scale = 1;
};

PixelSize pixelSizeOf(Size size, double scale) {
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
    const auto side = [&](double points) {
        return static_cast<int>(std::clamp<std::int64_t>(clampedInt64(std::ceil(points * scale), 1), 1, 32767));
    };
    return {side(size.width), side(size.height), scale};
}

#if defined(__SSE2__)
// Of four pixels, those that differ, as bits from the lowest.
std::uint32_t differingFour(const unsigned char* a, const unsigned char* b) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    return ~std::uint32_t(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(p, q)))) & 0xfu;
}
#endif

// The pixels from `from` to `to` (fewer than 32) that differ between two
// rows, as bits from the lowest: four at a compare where a pixel at a time
// would branch on each.
std::uint32_t differingIn(const unsigned char* a, const unsigned char* b, int from, int to) {
    std::uint32_t bits = 0;
    int x = from;
#if defined(__SSE2__)
    for (; x + 4 <= to; x += 4)
        bits |= differingFour(a + std::ptrdiff_t(x) * 4, b + std::ptrdiff_t(x) * 4) << (x - from);
#endif
    for (; x < to; ++x) {
        std::uint32_t p, q;
        std::memcpy(&p, a + std::ptrdiff_t(x) * 4, 4);
        std::memcpy(&q, b + std::ptrdiff_t(x) * 4, 4);
        bits |= std::uint32_t(p != q) << (x - from);
    }
    return bits;
}

// The same for a whole tile's row, unrolled.
std::uint32_t differingInTile(const unsigned char* a, const unsigned char* b) {
    static_assert(FrameBuffer::tile == 16);
#if defined(__SSE2__)
    return differingFour(a, b) | differingFour(a + 16, b + 16) << 4 | differingFour(a + 32, b + 32) << 8 |
           differingFour(a + 48, b + 48) << 12;
#else
    return differingIn(a, b, 0, FrameBuffer::tile);
#endif
}

}  // namespace

void FrameBuffer::render(Size size, double scale, const std::function<void(cairo_t*)>& draw) {
    const PixelSize pixels = pixelSizeOf(size, scale);
    const bool sameSize = surfaces_[current_] && pixels.width == width_ && pixels.height == height_ &&
                          pixels.scale == scale_;
    if (!sameSize) {
        redrawContext_.reset();
        for (auto& surface : surfaces_) surface.reset();
        width_ = pixels.width;
        height_ = pixels.height;
        scale_ = pixels.scale;
    }
    // A whole frame changed more than moving things.
    under_.clear();
    // The older of the two frames is drawn over; the last one stays to compare with.
    current_ ^= 1;
    CairoSurface& surface = surfaces_[current_];
    if (!surface) {
        surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_));
        cairo_surface_set_device_scale(surface.get(), scale_, scale_);
    }
    CairoContext cr(cairo_create(surface.get()));
    // Last frame's pixels go: the frame starts from nothing, as a fresh window surface would.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr.get());
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
    draw(cr.get());
    cairo_surface_flush(surface.get());
    drawnShare_ = 1;
    findDamage(sameSize);
}

bool FrameBuffer::redraw(Size size, double scale, const std::vector<Rect>& areas,
                         const std::function<void(cairo_t*)>& draw, double largest) {
    under_.clear();
    return redrawBoxes(size, scale, areas, draw, largest, nullptr);
}

bool FrameBuffer::redraw(Size size, double scale, const std::vector<Rect>& areas, const SplitDrawing& split,
                         double largest) {
    return redrawBoxes(size, scale, areas, split.all, largest, &split);
}

void FrameBuffer::forgetUnder(const Rect& area, std::uint64_t key) {
    const double x0 = std::floor(area.minX() * scale_) - 1, y0 = std::floor(area.minY() * scale_) - 1;
    const double x1 = std::ceil(area.maxX() * scale_) + 1, y1 = std::ceil(area.maxY() * scale_) + 1;
    std::erase_if(under_, [&](const Under& u) {
        return u.key != key && x0 < u.rect.x + u.rect.width && x1 > u.rect.x && y0 < u.rect.y + u.rect.height &&
               y1 > u.rect.y;
    });
}

FrameBuffer::Under* FrameBuffer::underFor(const SplitDrawing& split, bool& kept) {
    const auto found = std::find_if(under_.begin(), under_.end(), [&](const Under& u) { return u.key == split.key; });
    // The pixels of one that grows go on in its memory.
    std::vector<unsigned char> storage;
    Box bounds = boxes_.front();
    for (const Box& b : boxes_) bounds = boxAround(bounds, b);
    if (found != under_.end()) {
        const Box& r = found->rect;
        kept = bounds.x >= r.x && bounds.y >= r.y && bounds.x + bounds.width <= r.x + r.width &&
               bounds.y + bounds.height <= r.y + r.height;
        if (kept) return &*found;
        // Kept anew around both: a pose that reached past it may come back.
        bounds = boxAround(bounds, r);
        storage = std::move(found->pixels);
        under_.erase(found);
    }
    kept = false;
    // A little room around: the next poses reach a little further.
    constexpr int room = 8;
    const int x0 = std::max(bounds.x - room, 0), y0 = std::max(bounds.y - room, 0);
    const int x1 = std::min(bounds.x + bounds.width + room, width_);
    const int y1 = std::min(bounds.y + bounds.height + room, height_);
    // A few moving things at most are kept.
    constexpr std::size_t most = 4;
    if (under_.size() >= most) under_.pop_back();
    under_.insert(under_.begin(),
                  Under{.key = split.key, .rect = {x0, y0, x1 - x0, y1 - y0}, .pixels = std::move(storage)});
    return &under_.front();
}

namespace {

// A thing that turns or sways reaches a little further a few times before
// its poses repeat: room for twice as much spares its frames the heap then.
void growTo(std::vector<unsigned char>& pixels, std::size_t bytes) {
    if (bytes > pixels.capacity()) pixels.reserve(2 * bytes);
    pixels.resize(bytes);
}

}  // namespace

void FrameBuffer::putBackUnder(const Under& under) {
    cairo_surface_t* surface = surfaces_[current_].get();
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const std::size_t keptStride = static_cast<std::size_t>(under.rect.width) * 4;
    for (const Box& b : boxes_) {
        const std::size_t rowBytes = static_cast<std::size_t>(b.width) * 4;
        for (int y = b.y; y < b.y + b.height; ++y) {
            const unsigned char* from = under.pixels.data() + static_cast<std::size_t>(y - under.rect.y) * keptStride +
                                        static_cast<std::size_t>(b.x - under.rect.x) * 4;
            std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(b.x) * 4, from,
                        rowBytes);
        }
    }
    cairo_surface_mark_dirty(surface);
}

void FrameBuffer::keepUnder(Under& under, const SplitDrawing& split) {
    // Drawn in place, alone, then the rectangle's pixels are as they were:
    // the frame itself is drawn as ever.
    cairo_surface_t* surface = surfaces_[current_].get();
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const Box& r = under.rect;
    const std::size_t rowBytes = static_cast<std::size_t>(r.width) * 4;
    const auto row = [&](int y) { return data + static_cast<std::ptrdiff_t>(y) * stride + std::ptrdiff_t(r.x) * 4; };
    const std::size_t bytes = rowBytes * static_cast<std::size_t>(r.height);
    std::vector<unsigned char>& shown = keptScratch_;
    growTo(shown, bytes);
    for (int y = 0; y < r.height; ++y) std::memcpy(shown.data() + y * rowBytes, row(r.y + y), rowBytes);
    {
        CairoContext cr(cairo_create(surface));
        cairo_rectangle(cr.get(), r.x / scale_, r.y / scale_, r.width / scale_, r.height / scale_);
        cairo_clip(cr.get());
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr.get());
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
        split.under(cr.get());
    }
    cairo_surface_flush(surface);
    growTo(under.pixels, bytes);
    for (int y = 0; y < r.height; ++y) {
        std::memcpy(under.pixels.data() + y * rowBytes, row(r.y + y), rowBytes);
        std::memcpy(row(r.y + y), shown.data() + y * rowBytes, rowBytes);
    }
    cairo_surface_mark_dirty(surface);
}

bool FrameBuffer::redrawBoxes(Size size, double scale, const std::vector<Rect>& areas,
                              const std::function<void(cairo_t*)>& draw, double largest, const SplitDrawing* split) {
    const PixelSize pixels = pixelSizeOf(size, scale);
    cairo_surface_t* surface = surfaces_[current_].get();
    if (!surface || pixels.width != width_ || pixels.height != height_ || pixels.scale != scale_) return false;
    // The areas as whole pixels inside the frame, without overlaps.
    std::vector<Box>& boxes = boxes_;
    boxes.clear();
    {
        // Emptied, not made anew, each frame.
        if (!region_) region_.reset(cairo_region_create());
        cairo_region_t* region = region_.get();
        const cairo_rectangle_int_t none{0, 0, 0, 0};
        cairo_region_intersect_rectangle(region, &none);
        for (const Rect& r : areas) {
            if (!(r.width > 0 && r.height > 0) || !std::isfinite(r.x) || !std::isfinite(r.y)) continue;
            const auto x0 = std::clamp<std::int64_t>(clampedInt64(std::floor(r.minX() * scale_), 0), 0, width_);
            const auto y0 = std::clamp<std::int64_t>(clampedInt64(std::floor(r.minY() * scale_), 0), 0, height_);
            const auto x1 = std::clamp<std::int64_t>(clampedInt64(std::ceil(r.maxX() * scale_), 0), 0, width_);
            const auto y1 = std::clamp<std::int64_t>(clampedInt64(std::ceil(r.maxY() * scale_), 0), 0, height_);
            if (x1 <= x0 || y1 <= y0) continue;
            const cairo_rectangle_int_t box{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
            cairo_region_union_rectangle(region, &box);
        }
        for (int i = 0; i < cairo_region_num_rectangles(region); ++i) {
            cairo_rectangle_int_t r;
            cairo_region_get_rectangle(region, i, &r);
            boxes.push_back({r.x, r.y, r.width, r.height});
        }
    }
    double share = 0;
    for (const Box& b : boxes) share += double(b.width) * b.height / (double(width_) * height_);
    if (share > largest) return false;
    // Under a moving thing: its kept pixels go back, or are kept now.
    Under* under = nullptr;
    bool underKept = false;
    if (split && split->key != 0 && split->under && !boxes.empty()) under = underFor(*split, underKept);
    damage_.clear();
    drawnShare_ = share;
    if (boxes.empty()) return true;
    // What the boxes showed, to find what changed in them.
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<std::size_t>& starts = starts_;
    starts.clear();
    std::size_t total = 0;
    for (const Box& b : boxes) {
        starts.push_back(total);
        total += static_cast<std::size_t>(b.width) * 4 * static_cast<std::size_t>(b.height);
    }
    // Kept from frame to frame: a fresh buffer this large each frame costs
    // the system a mapping and its page faults. Only ever grown: sized down
    // and up again, it would zero the difference each time it grew.
    if (before_.size() < total) before_.resize(total);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        const std::size_t rowBytes = static_cast<std::size_t>(b.width) * 4;
        unsigned char* to = before_.data() + starts[i];
        for (int y = b.y; y < b.y + b.height; ++y, to += rowBytes) {
            const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride +
                                       static_cast<std::ptrdiff_t>(b.x) * 4;
            std::memcpy(to, row, rowBytes);
        }
    }
    if (under && !underKept) keepUnder(*under, *split);
    groupBoxes();
    {
        // Kept from redraw to redraw of the same frame: the states the
        // drawing saves are then taken from those the last redraw restored,
        // not made anew. Each group draws between a save and a restore, so
        // every one starts from the context as it was made.
        if (!redrawContext_ || cairo_get_target(redrawContext_.get()) != surface)
            redrawContext_.reset(cairo_create(surface));
        cairo_t* cr = redrawContext_.get();
        // A group at a time: the views drawn are those that reach its boxes,
        // where one clip around boxes far apart (two mascots at either end
        // of a page) would take in every view between them too.
        for (std::size_t group = 0; group < groups_.size(); ++group) {
            cairo_save(cr);
            // The path is no part of the saved state: none is left from before.
            cairo_new_path(cr);
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                if (groupOf_[i] != group) continue;
                const Box& b = boxes[i];
                cairo_rectangle(cr, b.x / scale_, b.y / scale_, b.width / scale_, b.height / scale_);
            }
            cairo_clip(cr);
            if (underKept) {
                // Put back before the first group: it covers all.
                if (group == 0) {
                    cairo_surface_flush(surface);
                    putBackUnder(*under);
                }
                split->over(cr);
            } else {
                cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
                cairo_paint(cr);
                cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
                draw(cr);
            }
            cairo_restore(cr);
        }
        cairo_new_path(cr);
        // A context that failed stays failed: the next redraw makes another.
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) redrawContext_.reset();
    }
    cairo_surface_flush(surface);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        compareBox(boxes[i], before_.data() + starts[i], static_cast<std::ptrdiff_t>(boxes[i].width) * 4);
    return true;
}

void FrameBuffer::groupBoxes() {
    groups_.clear();
    groupOf_.clear();
    const auto area = [](const Box& b) { return double(b.width) * b.height; };
    for (const Box& b : boxes_) {
        // A box joins the first group it keeps compact: the group's bounds
        // grown by it are no more than twice the area its boxes cover, and
        // it lies within a tile of them. The views drawn for a group are
        // those that reach its bounds: a mascot and a ring further down
        // would take in every text between them.
        std::size_t at = groups_.size();
        Box joined{};
        for (std::size_t g = 0; g < groups_.size(); ++g) {
            const Box& bounds = groups_[g].bounds;
            joined = boxAround(bounds, b);
            const bool near = joined.width <= bounds.width + b.width + tile &&
                              joined.height <= bounds.height + b.height + tile;
            if (near && area(joined) <= 2 * (groups_[g].covered + area(b))) {
                at = g;
                break;
            }
        }
        if (at == groups_.size()) {
            groups_.push_back({b, area(b)});
        } else {
            groups_[at].bounds = joined;
            groups_[at].covered += area(b);
        }
        groupOf_.push_back(at);
    }
}

void FrameBuffer::findDamage(bool comparable) {
    damage_.clear();
    const Box whole{0, 0, width_, height_};
    cairo_surface_t* before = surfaces_[current_ ^ 1].get();
    const unsigned char* b = before ? cairo_image_surface_get_data(before) : nullptr;
    if (!comparable || !b ||
        cairo_image_surface_get_stride(before) != cairo_image_surface_get_stride(surfaces_[current_].get())) {
        damage_.push_back({0, 0, width_ / scale_, height_ / scale_});
        return;
    }
    compareBox(whole, b, cairo_image_surface_get_stride(before));
}

void FrameBuffer::compareBox(const Box& box, const unsigned char* before, std::ptrdiff_t beforeStride) {
    cairo_surface_t* now = surfaces_[current_].get();
    const unsigned char* pixels = cairo_image_surface_get_data(now);
    if (!pixels) {
        damage_.push_back({box.x / scale_, box.y / scale_, box.width / scale_, box.height / scale_});
        return;
    }
    // Row by row of tiles (on the frame's grid, cut to the box). Each tile
    // that changed sends rectangles around its changed pixels, so a ring's
    // thin arc or a digit costs its own pixels, not its tiles'; neighbouring
    // tiles' rectangles that meet join, and so do those that go on from the
    // row of tiles above.
    const int firstColumn = box.x / tile;
    const Comparison c{.box = box,
                       .now = pixels,
                       .stride = cairo_image_surface_get_stride(now),
                       .before = before,
                       .beforeStride = beforeStride,
                       .firstColumn = firstColumn,
                       .columns = (box.x + box.width + tile - 1) / tile - firstColumn};
    makeRoomForEveryTile(c.columns);
    reaching_.clear();
    reachingNext_.clear();
    for (int top = box.y; top < box.y + box.height;) {
        const int bottom = std::min(box.y + box.height, (top / tile + 1) * tile);
        findChangedPieces(c, top, bottom);
        sortPiecesByColumn(c.columns);
        findWhereColumnsStart(c.columns);
        for (std::size_t i = 0; i < pieces_.size(); ++i) {
            if (pieces_[i].column < 0) continue;  // joined to its left neighbour's
            lengthenOrAddDamage(c, joinAcrossTiles(c, i), top, bottom);
        }
        std::swap(reaching_, reachingNext_);
        reachingNext_.clear();
        top = bottom;
    }
}

void FrameBuffer::makeRoomForEveryTile(int columns) {
    // Room for a rectangle a tile, made once, so that a steady run of
    // frames asks the heap for none as the changes vary (a frame of many
    // slanted edges grows it once).
    const std::size_t across = static_cast<std::size_t>((width_ + tile - 1) / tile);
    damage_.reserve(across * static_cast<std::size_t>((height_ + tile - 1) / tile));
    changedTiles_.reserve(across + 1);
    changedTiles_.resize(static_cast<std::size_t>(columns));
    pieces_.reserve(2 * (across + 1));
    sortedPieces_.reserve(2 * (across + 1));
    pieceFirsts_.reserve(across + 2);
    reaching_.reserve(across + 1);
    reachingNext_.reserve(across + 1);
}

void FrameBuffer::findChangedPieces(const Comparison& c, int top, int bottom) {
    std::fill(changedTiles_.begin(), changedTiles_.end(), Bounds{});
    pieces_.clear();
    const std::size_t rowBytes = static_cast<std::size_t>(c.box.width) * 4;
    for (int y = top; y < bottom; ++y) {
        const unsigned char* rowNow = c.rowNow(y);
        const unsigned char* rowBefore = c.rowBefore(y);
        // Most pixel rows are the same as before: each is compared whole first.
        if (std::memcmp(rowNow, rowBefore, rowBytes) == 0) continue;
        for (int column = 0; column < c.columns; ++column) {
            const Bounds span = changedSpan(c, rowNow, rowBefore, y, column);
            if (!span.empty()) growPiece(column, span);
        }
    }
    for (int column = 0; column < c.columns; ++column) {
        const Bounds& open = changedTiles_[static_cast<std::size_t>(column)];
        if (!open.empty()) pieces_.push_back({column, open});
    }
}

FrameBuffer::Bounds FrameBuffer::changedSpan(const Comparison& c, const unsigned char* rowNow,
                                             const unsigned char* rowBefore, int y, int column) {
    const int from = c.tileLeft(column);
    const int to = c.tileRight(column);
    // One bit a pixel of the tile's row that differs: its first and last
    // set bits bound the span, and their count is the span's changed pixels.
    const std::uint32_t changed = to - from == tile ? differingInTile(rowNow + std::ptrdiff_t(from) * 4,
                                                                      rowBefore + std::ptrdiff_t(from) * 4)
                                                    : differingIn(rowNow, rowBefore, from, to);
    if (changed == 0) return {};
    return {.left = from + std::countr_zero(changed),
            .right = from + 32 - std::countl_zero(changed),
            .top = y,
            .bottom = y + 1,
            .covered = std::popcount(changed)};
}

void FrameBuffer::growPiece(int column, const Bounds& span) {
    // A row's span of changed pixels joins the rectangle above it while that
    // stays within one and a half times the changed pixels it holds,
    // otherwise it starts one of its own (a slanted edge is several thin
    // ones, not one box).
    Bounds& open = changedTiles_[static_cast<std::size_t>(column)];
    if (open.empty()) {
        open = span;
        return;
    }
    const Bounds joined{.left = std::min(open.left, span.left),
                        .right = std::max(open.right, span.right),
                        .top = open.top,
                        .bottom = span.bottom,
                        .covered = open.covered + span.covered};
    if (2 * (joined.right - joined.left) * (joined.bottom - joined.top) <= 3 * joined.covered) {
        open = joined;
    } else {
        pieces_.push_back({column, open});
        open = span;
    }
}

void FrameBuffer::sortPiecesByColumn(int columns) {
    // Left to right, and down within a tile. A tile's pieces came in order
    // from the top, so putting them in column order, keeping their order
    // within each, sorts them.
    const auto inOrder = [](const Piece& p, const Piece& q) { return p.column < q.column; };
    if (std::is_sorted(pieces_.begin(), pieces_.end(), inOrder)) return;
    std::vector<std::size_t>& firsts = pieceFirsts_;
    firsts.assign(static_cast<std::size_t>(columns) + 1, 0);
    for (const Piece& p : pieces_) ++firsts[static_cast<std::size_t>(p.column) + 1];
    for (std::size_t column = 1; column < firsts.size(); ++column) firsts[column] += firsts[column - 1];
    sortedPieces_.resize(pieces_.size());
    for (const Piece& p : pieces_) sortedPieces_[firsts[static_cast<std::size_t>(p.column)]++] = p;
    std::swap(pieces_, sortedPieces_);
}

void FrameBuffer::findWhereColumnsStart(int columns) {
    // Where each column's pieces start, and the last one's end.
    std::vector<std::size_t>& firsts = pieceFirsts_;
    firsts.assign(static_cast<std::size_t>(columns) + 1, pieces_.size());
    for (std::size_t i = pieces_.size(); i-- > 0;) firsts[static_cast<std::size_t>(pieces_[i].column)] = i;
    for (std::size_t column = firsts.size() - 1; column-- > 0;)
        firsts[column] = std::min(firsts[column], firsts[column + 1]);
}

FrameBuffer::Bounds FrameBuffer::joinAcrossTiles(const Comparison& c, std::size_t first) {
    // Neighbouring tiles' pieces whose changes meet at the edge between
    // them, row for row, join into one rectangle. A column's pieces lie one
    // below the other, in order: only the next column's one that starts on
    // the same row can go on.
    Bounds run = pieces_[first].bounds;
    int column = pieces_[first].column;
    while (column + 1 < c.columns && run.right == c.tileLeft(column + 1)) {
        const auto next = static_cast<std::size_t>(column) + 1;
        Piece* match = nullptr;
        for (std::size_t j = pieceFirsts_[next]; j < pieceFirsts_[next + 1] && pieces_[j].bounds.top <= run.top; ++j) {
            if (pieces_[j].bounds.top == run.top) {
                match = &pieces_[j];
                break;
            }
        }
        if (!match || match->column != column + 1 || match->bounds.left != run.right ||
            match->bounds.bottom != run.bottom)
            break;
        run.right = match->bounds.right;
        column = match->column;
        match->column = -1;  // taken
    }
    return run;
}

void FrameBuffer::lengthenOrAddDamage(const Comparison& c, const Bounds& run, int top, int bottom) {
    // A rectangle that goes on from one of the row of tiles above, as wide
    // and where that one ends, lengthens it: a steep edge is one rectangle,
    // not one a tile.
    const auto above = run.top != top ? reaching_.end()
                                      : std::find_if(reaching_.begin(), reaching_.end(), [&](const Reach& r) {
                                            return r.left == run.left && r.right == run.right;
                                        });
    std::size_t index = damage_.size();
    if (above != reaching_.end()) {
        index = above->index;
        damage_[index].height = (run.bottom - above->top) / scale_;
    } else {
        damage_.push_back({(c.box.x + run.left) / scale_, run.top / scale_, (run.right - run.left) / scale_,
                           (run.bottom - run.top) / scale_});
    }
    // It may go on in the next row of tiles.
    if (run.bottom == bottom)
        reachingNext_.push_back({.index = index,
                                 .left = run.left,
                                 .right = run.right,
                                 .top = above != reaching_.end() ? above->top : run.top});
}

void FrameBuffer::present(cairo_t* target, Mode mode) const {
    const CairoSurface& frame = surfaces_[current_];
    if (!frame) return;
    cairo_save(target);
    cairo_set_operator(target, mode == Mode::replace ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(target, frame.get(), 0, 0);
    cairo_paint(target);
    cairo_restore(target);
}

std::optional<Image> FrameBuffer::picture() const {
    const CairoSurface& frame = surfaces_[current_];
    if (!frame) return std::nullopt;
    Image copy(width_, height_, scale_);
    cairo_surface_t* target = copy.surface();
    cairo_surface_flush(target);
    const int from = cairo_image_surface_get_stride(frame.get());
    const int to = cairo_image_surface_get_stride(target);
    const unsigned char* source = cairo_image_surface_get_data(frame.get());
    unsigned char* data = cairo_image_surface_get_data(target);
    if (!source || !data) return std::nullopt;
    for (int y = 0; y < height_; ++y)
        std::memcpy(data + static_cast<std::ptrdiff_t>(y) * to, source + static_cast<std::ptrdiff_t>(y) * from,
                    static_cast<std::size_t>(width_) * 4);
    cairo_surface_mark_dirty(target);
    return copy;
}

}  // namespace plumi::platform
