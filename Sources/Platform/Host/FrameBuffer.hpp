#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "Platform/Geometry.hpp"
#include "Platform/Handles.hpp"
#include "Platform/Image.hpp"

namespace plumi::platform {

// A window's picture kept in client memory. Drawing thousands of small
// shapes straight onto an X11 surface sends each one to the server; drawing
// them here and sending the finished frame once costs a single image upload.
// The frame before is kept too, and only the tiles that differ from it need
// to go to the window: a mascot that breathes on a still page sends its own
// few tiles, not the whole screen. The buffers are kept between frames and
// remade only when the size or scale changes. Main thread only.
class FrameBuffer {
public:
    // Draws a new frame: `draw` gets a context on the buffer in points (y
    // down, scaled by `scale`) that starts fully transparent.
    void render(Size size, double scale, const std::function<void(cairo_t*)>& draw);
    // Draws the last frame anew only within `areas` (points), keeping every
    // pixel outside them: `draw` gets a context clipped to them, cleared
    // there. The damage lies within them too. False, with nothing drawn,
    // when there is no last frame of this size and scale, or when the areas
    // together cover more than the share `largest` of the frame.
    bool redraw(Size size, double scale, const std::vector<Rect>& areas, const std::function<void(cairo_t*)>& draw,
                double largest = 1);
    // A frame drawn whole (`all`) or in two parts: what lies under the one
    // thing that moves (the same from frame to frame while `key` is), and
    // that thing with all that goes over it. Key 0 (or no `under`): nothing
    // is kept, but what is kept for others stays.
    struct SplitDrawing {
        std::uint64_t key = 0;
        std::function<void(cairo_t*)> all, under, over;
    };
    // As redraw, but the pixels under the moving thing are kept the first
    // time (for a little more than the areas) and put back in later frames
    // with the same key instead of being drawn again. (The other redraw
    // lets go of all that is kept: it does not know what changed.)
    bool redraw(Size size, double scale, const std::vector<Rect>& areas, const SplitDrawing& split, double largest = 1);
    // Lets go of what was kept under moving things where `area` (points)
    // changed, but for the one of `key`, which is drawn over its own.
    void forgetUnder(const Rect& area, std::uint64_t key);
    // Lets go of all of it: a frame that changed more than moving things.
    void forgetUnder() { under_.clear(); }
    // The share of the frame's pixels the last render or redraw drew.
    double drawnShare() const { return drawnShare_; }
    // Where the last frame differs from the one before it, in points, as
    // rectangles of whole pixels that do not overlap; the whole frame after
    // a change of size or scale, nothing when it is the same picture.
    const std::vector<Rect>& damage() const { return damage_; }
    // Puts the last frame on `target`, within its clip: in place of what
    // it showed (a window of its own), or over it (a widget whose window
    // drew its background first).
    enum class Mode { replace, over };
    void present(cairo_t* target, Mode mode = Mode::replace) const;
    // A copy of the last frame as drawn; nothing before the first one.
    std::optional<Image> picture() const;
    // The last frame itself, to read in place until the next frame; null
    // before the first one.
    cairo_surface_t* surface() const { return surfaces_[current_].get(); }

    // The side of the square tiles compared, in pixels.
    static constexpr int tile = 16;

private:
    struct Box {
        int x, y, width, height;
    };
    // Where some of a tile's pixels changed: columns from the box's left
    // edge, rows of the frame; empty until one did. `covered` counts the
    // pixels of the rows' spans of changed pixels it was made of.
    struct Bounds {
        int left = std::numeric_limits<int>::max(), right = std::numeric_limits<int>::min();
        int top = 0, bottom = 0;
        int covered = 0;
        bool empty() const { return bottom <= top; }
    };
    // A rectangle of changes in a tile of the row of tiles being compared.
    struct Piece {
        int column;  // the tile's, from the box's first; -1 once joined to its left neighbour's
        Bounds bounds;
    };
    struct Group {
        Box bounds;
        double covered = 0;  // pixels its boxes hold
    };
    // A box being compared: the frame's pixels and the box's earlier ones,
    // and the columns of tiles it reaches (cut to the box at its edges).
    struct Comparison {
        Box box;
        const unsigned char* now;
        std::ptrdiff_t stride;
        const unsigned char* before;  // the box's own pixels, its top left first
        std::ptrdiff_t beforeStride;
        int firstColumn;  // of the frame's tiles
        int columns;
        // A column's edges, in pixels from the box's left edge.
        int tileLeft(int column) const { return std::max(box.x, (firstColumn + column) * tile) - box.x; }
        int tileRight(int column) const {
            return std::min(box.x + box.width, (firstColumn + column + 1) * tile) - box.x;
        }
        const unsigned char* rowNow(int y) const { return now + y * stride + std::ptrdiff_t(box.x) * 4; }
        const unsigned char* rowBefore(int y) const { return before + (y - box.y) * beforeStride; }
    };
    // Pixels kept from under a moving thing, `rect` of the frame's.
    struct Under {
        std::uint64_t key = 0;
        Box rect{};
        std::vector<unsigned char> pixels;
    };
    bool redrawBoxes(Size size, double scale, const std::vector<Rect>& areas, const std::function<void(cairo_t*)>& draw,
                     double largest, const SplitDrawing* split);
    // Where a redraw of `split` keeps what lies under it, when the boxes
    // lie within; else a fresh one to keep it in (the boxes then grow to it).
    Under* underFor(const SplitDrawing& split, bool& kept);
    void putBackUnder(const Under& under);
    // Keeps what lies under `split` in the rectangle of `under`.
    void keepUnder(Under& under, const SplitDrawing& split);
    // Sorts the boxes of a redraw into groups that lie close together.
    void groupBoxes();
    void findDamage(bool comparable);
    // Adds to the damage the tiles of `box` whose pixels differ from
    // `before`, which holds the box's earlier pixels at `stride` bytes a row.
    void compareBox(const Box& box, const unsigned char* before, std::ptrdiff_t stride);
    // The steps of a comparison, one row of tiles (rows `top` to `bottom`)
    // at a time.
    void makeRoomForEveryTile(int columns);
    void findChangedPieces(const Comparison& c, int top, int bottom);
    static Bounds changedSpan(const Comparison& c, const unsigned char* rowNow, const unsigned char* rowBefore, int y,
                              int column);
    void growPiece(int column, const Bounds& span);
    void sortPiecesByColumn(int columns);
    void findWhereColumnsStart(int columns);
    Bounds joinAcrossTiles(const Comparison& c, std::size_t first);
    void lengthenOrAddDamage(const Comparison& c, const Bounds& run, int top, int bottom);

    CairoSurface surfaces_[2];  // the last frame and the one before it
    int current_ = 0;
    int width_ = 0;
    int height_ = 0;
    double scale_ = 1;
    std::vector<Rect> damage_;
    double drawnShare_ = 0;
    std::vector<unsigned char> before_;  // what a redraw's areas showed, to compare with
    // Kept from frame to frame, so that a steady frame allocates nothing.
    std::vector<Box> boxes_;
    std::vector<std::size_t> starts_;
    std::vector<Bounds> changedTiles_;  // each tile's rectangle still growing
    std::vector<Piece> pieces_;
    std::vector<Piece> sortedPieces_;
    std::vector<std::size_t> pieceFirsts_;  // where each column's pieces start
    // A rectangle of the damage that ends where the row of tiles being
    // compared starts: its columns from the box's left edge, its first row.
    struct Reach {
        std::size_t index;
        int left, right, top;
    };
    std::vector<Reach> reaching_, reachingNext_;
    std::vector<Group> groups_;
    std::vector<std::size_t> groupOf_;  // each box's group
    CairoRegion region_;                // the areas of a redraw joined
    CairoContext redrawContext_;        // on the frame redraws draw over
    std::vector<Under> under_;          // the newest first
    std::vector<unsigned char> keptScratch_;
};

}  // namespace plumi::platform
