#pragma once

#include <functional>
#include <vector>

#include "Platform/Handles.hpp"
#include "Platform/Image.hpp"
#include "Platform/Paint.hpp"
#include "Platform/Path.hpp"
#include "Platform/Shape.hpp"
#include "Platform/View/ViewMemory.hpp"

namespace plumi::platform {

// Draws vector graphics into an Image or into a context a window hands over.
// Coordinates are in points with y down; on an image the canvas starts
// scaled by the image's scale so that one point covers `scale` pixels.
//
// All drawing is antialiased. A transform that flattens the plane (a scale
// of 0) or holds a NaN makes everything drawn under it invisible until the
// state is restored, as a zero scale would on screen; the canvas never falls
// into an error state.
class Canvas {
public:
    explicit Canvas(Image& image);
    // Draws through a context someone else made; keeps its own reference.
    explicit Canvas(cairo_t* context);
    ~Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The graphics state (transform, clip, blend mode) as a stack.
    void save();
    // Does nothing when nothing is saved.
    void restore();

    // Saves now and restores when it goes out of scope.
    class SavedState {
    public:
        explicit SavedState(Canvas& canvas) : canvas_(&canvas) { canvas_->save(); }
        ~SavedState() { canvas_->restore(); }
        SavedState(const SavedState&) = delete;
        SavedState& operator=(const SavedState&) = delete;

    private:
        Canvas* canvas_;
    };
    [[nodiscard]] SavedState saved() { return SavedState(*this); }

    // Each changes the user space for what follows: `t` applies to a point
    // before the current transform does.
    void translate(double dx, double dy);
    void scale(double sx, double sy);
    void rotate(double radians);
    void concat(const Transform& t);
    // The current transform from user space to the canvas's points.
    Transform transform() const;
    void setTransform(const Transform& t);

    void setBlendMode(BlendMode mode);
    // Narrows the drawable area to the inside of `path` (antialiased edges).
    void clip(const Path& path, FillRule rule = FillRule::nonZero);

    void fill(const Path& path, const Paint& paint, FillRule rule = FillRule::nonZero);
    // Strokes centred on the outline: half the width lies outside.
    void stroke(const Path& path, const Paint& paint, const StrokeStyle& style);
    // Strokes only inside the outline, `style.width` wide: the path is used
    // as a clip and stroked twice as wide, so the outer edge is exactly the
    // fill's edge, whatever the path.
    void strokeInside(const Path& path, const Paint& paint, const StrokeStyle& style);
    // A border inside a shape's edge: the shape inset by half the width,
    // stroked (a rounded rectangle's corners shrink with the inset).
    void strokeBorder(const Shape& shape, const Rect& rect, const Paint& paint, const StrokeStyle& style);
    // Fills everything inside the current clip.
    void paint(const Paint& paint);
    // Draws an image stretched into `destination` with smooth scaling.
    void drawImage(const Image& image, const Rect& destination, double opacity = 1);

    // Fills `area` with `tile` repeated edge to edge, one tile per
    // `tile.pointSize()`, the first one at the user space's origin.
    void fillTiled(const Image& tile, const Rect& area);
    // Device pixels per user-space point (1 on a plain window, 2 on a
    // doubled one), for callers that cache pictures drawn at that scale.
    double pixelScale() const;

    // Draws `content` into a separate layer, then composites the layer as a
    // whole at `opacity`: overlapping parts do not show through each other.
    void layer(double opacity, const std::function<void(Canvas&)>& content);
    // Draws `content`, keeping it only where what `mask` draws is opaque
    // (scaled by the mask's alpha); the mask's colours do not matter.
    void masked(const std::function<void(Canvas&)>& content, const std::function<void(Canvas&)>& mask);
    // Draws `content` with a blurred drop shadow of everything it draws.
    void shadowed(const Shadow& shadow, const std::function<void(Canvas&)>& content);

    // For the text and symbol drawing of this layer.
    cairo_t* cairo() const { return cr_.get(); }
    // True while the transform is degenerate: nothing would show.
    bool drawsNothing() const { return hidden_; }

private:
    struct State {
        bool hidden = false;
        Transform hiddenTransform;
    };

    Transform deviceTransform() const;
    void applyTransform(const Transform& t);
    void setSource(const Paint& paint);
    void unwindTo(std::size_t depth);

    CairoContext cr_;
    Transform base_;
    bool hidden_ = false;
    Transform hiddenTransform_;  // the degenerate user-to-device transform while hidden
    // In room kept on the thread: a window's canvas is made every frame.
    using States = std::vector<State, ViewAllocator<State>>;
    States states_;
};

}  // namespace plumi::platform
