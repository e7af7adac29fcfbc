/*
 * Draws paths, paints, images, groups and shadows on a cairo context, turning away values that
 * would put the context into its lasting error state. Transforms go to cairo as long as they can
 * be inverted; one that cannot is kept in the canvas instead, and drawing calls then return early
 * until restore or setTransform brings back a usable one. The stack of saved states therefore
 * moves in step with cairo's own. Layers, masks and shadows run a callback on this same canvas
 * while its output is redirected, and undo the redirection even when the callback throws.
 */
#include "Platform/Canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "Platform/GaussianBlur.hpp"
#include "PlumiCore/Foundation/Time.hpp"

namespace plumi::platform {
namespace {

double unit(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); }

// An image can be drawn into the rectangle: it holds pixels and the rectangle is finite and not empty.
bool drawable(const Image& image, const Rect& r) {
    // drawImage divides by both pixel sides, so a zero side has to be refused here.
    return image.width() > 0 && image.height() > 0 && !r.isEmpty() && std::isfinite(r.x) && std::isfinite(r.y) &&
           std::isfinite(r.width) && std::isfinite(r.height);
}

// Clips to `r` (the state must have been saved).
void clipTo(cairo_t* cr, const Rect& r) {
    // Drops a path left over on the context, which would otherwise become part of the clip.
    cairo_new_path(cr);
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_clip(cr);
}

// The fields map to cairo's xx, yx, xy, yy, x0, y0 in that order, so x' = a * x + c * y + tx.
// fromCairo must list them the same way.
cairo_matrix_t toCairo(const Transform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

Transform fromCairo(const cairo_matrix_t& m) { return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}; }

// Runs a function when leaving a scope, also by an exception.
template <typename F>
class ScopeExit {
public:
    explicit ScopeExit(F f) : f_(std::move(f)) {}
    ~ScopeExit() { f_(); }
    // A copy would run the function a second time.
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F f_;
};

// Replaces the context's current path. `last` follows the current point, which the quadratic case
// needs to find its first cubic control, and `start` is where the open subpath began.
void appendPath(cairo_t* cr, const Path& path) {
    cairo_new_path(cr);
    Point last;
    Point start;
    for (const PathElement& e : path.elements()) {
        switch (e.verb) {
            case PathVerb::move:
                cairo_move_to(cr, e.points[0].x, e.points[0].y);
                last = start = e.points[0];
                break;
            case PathVerb::line:
                cairo_line_to(cr, e.points[0].x, e.points[0].y);
                last = e.points[0];
                break;
            case PathVerb::quad: {
                // A quadratic curve is the cubic with controls 2/3 of the way
                // from each end to the quadratic's control point.
                const Point q = e.points[0];
                const Point end = e.points[1];
                // From (0, 0) with control (3, 3) to (6, 0), the cubic controls come out as (2, 2)
                // and (4, 2).
                const Point c1 = last + (q - last) * (2.0 / 3.0);
                const Point c2 = end + (q - end) * (2.0 / 3.0);
                cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
                last = end;
                break;
            }
            case PathVerb::cubic:
                cairo_curve_to(cr, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x,
                               e.points[2].y);
                last = e.points[2];
                break;
            case PathVerb::close:
                cairo_close_path(cr);
                // Closing moves the current point back to the subpath's start, so a curve that
                // follows without a move begins there.
                last = start;
                break;
        }
    }
}

cairo_fill_rule_t toCairo(FillRule rule) {
    return rule == FillRule::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}

void addStops(cairo_pattern_t* pattern, const std::vector<GradientStop>& stops) {
    for (const GradientStop& s : stops) {
        // Without this, unit() would turn a NaN location into a stop at 0 and an infinite one into
        // a stop at 0 or 1.
        if (!std::isfinite(s.location)) continue;
        cairo_pattern_add_color_stop_rgba(pattern, unit(s.location), unit(s.color.red), unit(s.color.green),
                                          unit(s.color.blue), unit(s.color.alpha));
    }
}

bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The dash list cairo accepts, or none for a solid line.
std::vector<double> usableDashes(const std::vector<double>& dashes) {
    // cairo treats a negative length, or a list of nothing but zeros, as an error that stops
    // further drawing on the context. Such lists give a solid line instead: {4, 2} passes, {0, 0}
    // and {4, -1} do not.
    bool anyPositive = false;
    for (double d : dashes) {
        if (!std::isfinite(d) || d < 0) return {};
        if (d > 0) anyPositive = true;
    }
    return anyPositive ? dashes : std::vector<double>{};
}

}  // namespace

// The base transform takes points to pixels: at an image scale of 2, the point (10, 5) lands on
// pixel (20, 10).
Canvas::Canvas(Image& image) : cr_(cairo_create(image.surface())) {
    base_ = Transform::scaling(image.scale(), image.scale());
    const cairo_matrix_t m = toCairo(base_);
    cairo_set_matrix(cr_.get(), &m);
}

// Takes a reference of its own, so the caller keeps theirs. The matrix found on the context
// becomes the base that setTransform and transform() work against.
Canvas::Canvas(cairo_t* context) : cr_(cairo_reference(context)) {
    // A window's canvas saves and restores a few levels deep every frame:
    // room for them at once instead of growing step by step.
    states_.reserve(8);
    cairo_matrix_t m;
    cairo_get_matrix(cr_.get(), &m);
    base_ = fromCairo(m);
}

// cairo knows nothing of a hidden transform, so it is stored beside cairo's own saved state. The
// two stacks must grow and shrink together.
void Canvas::save() {
    cairo_save(cr_.get());
    states_.push_back({hidden_, hiddenTransform_});
}

void Canvas::restore() {
    // An unmatched cairo_restore would put the context into an error state, so a surplus call is
    // ignored.
    if (states_.empty()) return;
    cairo_restore(cr_.get());
    hidden_ = states_.back().hidden;
    hiddenTransform_ = states_.back().hiddenTransform;
    states_.pop_back();
}

void Canvas::unwindTo(std::size_t depth) {
    while (states_.size() > depth) restore();
}

// While hidden, cairo still holds the last invertible matrix, so the stored transform is the one
// to report.
Transform Canvas::deviceTransform() const {
    if (hidden_) return hiddenTransform_;
    cairo_matrix_t m;
    cairo_get_matrix(cr_.get(), &m);
    return fromCairo(m);
}

// The new transform acts before the present one. cairo rejects a matrix without an inverse, so
// scale(0, 1) hides the canvas. A later scale(2, 1) cannot undo that, as a product with a singular
// transform stays singular; it is just accumulated.
void Canvas::applyTransform(const Transform& t) {
    const Transform next = t.then(deviceTransform());
    if (hidden_ || !next.inverted()) {
        hidden_ = true;
        hiddenTransform_ = next;
        return;
    }
    const cairo_matrix_t m = toCairo(t);
    cairo_transform(cr_.get(), &m);
}

void Canvas::translate(double dx, double dy) { applyTransform(Transform::translation(dx, dy)); }
void Canvas::scale(double sx, double sy) { applyTransform(Transform::scaling(sx, sy)); }
void Canvas::rotate(double radians) { applyTransform(Transform::rotation(radians)); }
void Canvas::concat(const Transform& t) { applyTransform(t); }

Transform Canvas::transform() const {
    // Removes the base again, so callers see points: with a base scale of 2, a device offset of 20
    // reads as 10.
    const auto toPoints = base_.inverted();
    return toPoints ? deviceTransform().then(*toPoints) : Transform::identity();
}

// Replaces the transform instead of adding to it, which is why it can also end the hidden state.
void Canvas::setTransform(const Transform& t) {
    const Transform full = t.then(base_);
    if (!full.inverted()) {
        hidden_ = true;
        hiddenTransform_ = full;
        return;
    }
    hidden_ = false;
    const cairo_matrix_t m = toCairo(full);
    cairo_set_matrix(cr_.get(), &m);
}

void Canvas::setBlendMode(BlendMode mode) {
    cairo_set_operator(cr_.get(), mode == BlendMode::clear ? CAIRO_OPERATOR_CLEAR : CAIRO_OPERATOR_OVER);
}

void Canvas::clip(const Path& path, FillRule rule) {
    if (hidden_) return;
    if (!path.isFinite()) {
        // An outline that cannot be placed encloses nothing.
        cairo_new_path(cr_.get());
        // Clipping to an empty path leaves an empty region, so nothing shows until the state is
        // restored.
        cairo_clip(cr_.get());
        return;
    }
    appendPath(cr_.get(), path);
    cairo_set_fill_rule(cr_.get(), toCairo(rule));
    cairo_clip(cr_.get());
}

// Gradient coordinates are taken in the transform in force at this call, so it must be set
// beforehand. A gradient with non-finite geometry becomes a fully transparent source. cairo holds
// its own reference to the pattern, so the local handle may go.
void Canvas::setSource(const Paint& paint) {
    cairo_t* cr = cr_.get();
    if (const auto* c = std::get_if<Color>(&paint)) {
        cairo_set_source_rgba(cr, unit(c->red), unit(c->green), unit(c->blue), unit(c->alpha));
    } else if (const auto* g = std::get_if<LinearGradient>(&paint)) {
        if (!finite(g->start) || !finite(g->end)) {
            cairo_set_source_rgba(cr, 0, 0, 0, 0);
            return;
        }
        CairoPattern p(cairo_pattern_create_linear(g->start.x, g->start.y, g->end.x, g->end.y));
        addStops(p.get(), g->stops);
        cairo_pattern_set_extend(p.get(), CAIRO_EXTEND_PAD);
        cairo_set_source(cr, p.get());
    } else if (const auto* r = std::get_if<RadialGradient>(&paint)) {
        if (!finite(r->center) || !std::isfinite(r->startRadius) || !std::isfinite(r->endRadius)) {
            cairo_set_source_rgba(cr, 0, 0, 0, 0);
            return;
        }
        CairoPattern p(cairo_pattern_create_radial(r->center.x, r->center.y, std::max(0.0, r->startRadius), r->center.x,
                                                   r->center.y, std::max(0.0, r->endRadius)));
        addStops(p.get(), r->stops);
        cairo_pattern_set_extend(p.get(), CAIRO_EXTEND_PAD);
        cairo_set_source(cr, p.get());
    }
}

void Canvas::fill(const Path& path, const Paint& paint, FillRule rule) {
    if (hidden_ || path.isEmpty() || !path.isFinite()) return;
    cairo_t* cr = cr_.get();
    appendPath(cr, path);
    cairo_set_fill_rule(cr, toCairo(rule));
    setSource(paint);
    cairo_fill(cr);
}

void Canvas::stroke(const Path& path, const Paint& paint, const StrokeStyle& style) {
    if (hidden_ || path.isEmpty() || !path.isFinite()) return;
    // Written as a negated comparison so that a NaN width is refused too.
    if (!(style.width > 0) || !std::isfinite(style.width)) return;
    cairo_t* cr = cr_.get();
    appendPath(cr, path);
    cairo_set_line_width(cr, style.width);
    cairo_set_line_cap(cr, style.cap == LineCap::round    ? CAIRO_LINE_CAP_ROUND
                           : style.cap == LineCap::square ? CAIRO_LINE_CAP_SQUARE
                                                          : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, style.join == LineJoin::round   ? CAIRO_LINE_JOIN_ROUND
                            : style.join == LineJoin::bevel ? CAIRO_LINE_JOIN_BEVEL
                                                            : CAIRO_LINE_JOIN_MITER);
    // A limit that is not finite or lies below 1 falls back to 10.
    cairo_set_miter_limit(cr, std::isfinite(style.miterLimit) && style.miterLimit >= 1 ? style.miterLimit : 10);
    const std::vector<double> dashes = usableDashes(style.dashes);
    cairo_set_dash(cr, dashes.empty() ? nullptr : dashes.data(), static_cast<int>(dashes.size()),
                   std::isfinite(style.dashPhase) ? style.dashPhase : 0);
    setSource(paint);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

// A stroke is centred on its path, so half of it falls outside. Doubling the width and clipping to
// the path leaves the inner half: a width of 3 is stroked as 6, and 3 remain visible.
void Canvas::strokeInside(const Path& path, const Paint& paint, const StrokeStyle& style) {
    if (hidden_) return;
    auto state = saved();
    clip(path);
    StrokeStyle doubled = style;
    doubled.width = style.width * 2;
    stroke(path, paint, doubled);
}

void Canvas::strokeBorder(const Shape& shape, const Rect& rect, const Paint& paint, const StrokeStyle& style) {
    // Insetting by half the width puts the stroke's outer edge on the shape's own edge: a width of
    // 4 runs along an outline 2 further in.
    stroke(shape.inset(style.width / 2).path(rect), paint, style);
}

void Canvas::paint(const Paint& paint) {
    if (hidden_) return;
    setSource(paint);
    cairo_paint(cr_.get());
}

void Canvas::drawImage(const Image& image, const Rect& destination, double opacity) {
    if (hidden_ || !drawable(image, destination)) return;
    cairo_t* cr = cr_.get();
    auto state = saved();
    clipTo(cr, destination);
    cairo_translate(cr, destination.x, destination.y);
    // From here one unit is one image pixel: an image 200 pixels wide in a destination 50 wide is
    // scaled by 0.25.
    cairo_scale(cr, destination.width / image.width(), destination.height / image.height());
    cairo_set_source_surface(cr, image.surface(), 0, 0);
    cairo_pattern_t* source = cairo_get_source(cr);
    cairo_pattern_set_filter(source, CAIRO_FILTER_GOOD);
    // Padding keeps the filter from blending the border pixels with transparency. It also extends
    // the image without end, which the clip above cuts off at the destination.
    cairo_pattern_set_extend(source, CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(cr, unit(opacity));
}

void Canvas::fillTiled(const Image& tile, const Rect& area) {
    if (hidden_ || !drawable(tile, area)) return;
    cairo_t* cr = cr_.get();
    auto state = saved();
    clipTo(cr, area);
    // Tiles start at the origin of the current coordinates, not at the corner of `area`, so
    // neighbouring areas continue one pattern. A 32-pixel tile of scale 2 covers 16 points.
    cairo_scale(cr, 1 / tile.scale(), 1 / tile.scale());
    cairo_set_source_surface(cr, tile.surface(), 0, 0);
    cairo_pattern_t* source = cairo_get_source(cr);
    cairo_pattern_set_extend(source, CAIRO_EXTEND_REPEAT);
    // Tile pixels that land on whole device pixels are copied as they are.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // On a canvas of scale 2, a tile of scale 2 gives 2 * 1/2 = 1, which counts as aligned when
    // the offset is whole too. Rotation or a fractional offset needs the smoother filter.
    const bool aligned = m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && m.x0 == std::floor(m.x0) &&
                         m.y0 == std::floor(m.y0);
    cairo_pattern_set_filter(source, aligned ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_paint(cr);
}

double Canvas::pixelScale() const {
    const Transform t = deviceTransform();
    // The root of the area factor, so unequal scales are averaged: 2 across and 8 down give 4. A
    // hidden canvas is measured by its stored transform.
    return std::sqrt(std::abs(t.a * t.d - t.b * t.c));
}

// Content is collected in a group and painted once with the opacity, so overlapping shapes inside
// it do not show through one another.
void Canvas::layer(double opacity, const std::function<void(Canvas&)>& content) {
    if (hidden_) return;
    cairo_t* cr = cr_.get();
    const std::size_t depth = states_.size();
    cairo_push_group(cr);
    {
        ScopeExit popGroup([&] {
            // Saves the content left open must be undone first, because popping the group restores
            // the cairo state saved when it was pushed.
            unwindTo(depth);
            cairo_pop_group_to_source(cr);
        });
        content(*this);
    }
    cairo_paint_with_alpha(cr, unit(opacity));
}

// Both callbacks are drawn into groups of their own, then the first is painted through the alpha
// of the second. Colours in the mask have no effect.
void Canvas::masked(const std::function<void(Canvas&)>& content, const std::function<void(Canvas&)>& mask) {
    if (hidden_) return;
    cairo_t* cr = cr_.get();
    const std::size_t depth = states_.size();
    const auto drawGroup = [&](const std::function<void(Canvas&)>& draw) {
        cairo_push_group(cr);
        CairoPattern group;
        {
            // The group is filled in as this scope closes, so the return has to stay after the
            // inner block.
            ScopeExit popGroup([&] {
                unwindTo(depth);
                group.reset(cairo_pop_group(cr));
            });
            draw(*this);
        }
        return group;
    };
    CairoPattern drawn = drawGroup(content);
    CairoPattern coverage = drawGroup(mask);
    cairo_save(cr);
    cairo_set_source(cr, drawn.get());
    cairo_mask(cr, coverage.get());
    cairo_restore(cr);
}

// Draws the content into an offscreen surface, blurs its alpha into a mask, paints the mask in the
// shadow's colour and puts the content on top. With a transparent shadow, an offset that is not
// finite or a region too large for an image, the content is drawn directly without a shadow.
void Canvas::shadowed(const Shadow& shadow, const std::function<void(Canvas&)>& content) {
    if (hidden_) return;
    const double radius = std::isnan(shadow.radius) ? 0.0 : std::max(0.0, shadow.radius);
    if (!(unit(shadow.color.alpha) > 0) || !finite(shadow.offset)) return content(*this);
    cairo_t* cr = cr_.get();

    // Work in device space: the visible area is the clip's box; content up to
    // three deviations and one offset beyond it can still cast into it.
    cairo_matrix_t userMatrix;
    cairo_get_matrix(cr, &userMatrix);
    // The deviation is half the radius, then scaled to device units: radius 8 at a scale of 2
    // gives 4 and then 8, and a spread of 25 below.
    const double sigmaUser = radius / 2;
    const double sigma = sigmaUser * std::sqrt(std::fabs(fromCairo(userMatrix).determinant()));
    double ox = shadow.offset.x;
    double oy = shadow.offset.y;
    cairo_user_to_device_distance(cr, &ox, &oy);
    double x1, y1, x2, y2;
    cairo_save(cr);
    // cairo reports clip extents in user coordinates, so the identity matrix is what makes them
    // device coordinates.
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    cairo_restore(cr);
    const double spread = std::ceil(3 * sigma) + 1;
    const double left = std::floor(x1 - spread - std::fabs(ox));
    const double top = std::floor(y1 - spread - std::fabs(oy));
    const double right = std::ceil(x2 + spread + std::fabs(ox));
    const double bottom = std::ceil(y2 + spread + std::fabs(oy));
    double scaleX = 1, scaleY = 1;
    // A surface may have several pixels per device unit, so the offscreen copy takes the same
    // factor to keep its sharpness.
    cairo_surface_get_device_scale(cairo_get_target(cr), &scaleX, &scaleY);
    const auto pixelsWide = checkedInt64(std::ceil((right - left) * scaleX));
    const auto pixelsHigh = checkedInt64(std::ceil((bottom - top) * scaleY));
    if (!pixelsWide || !pixelsHigh || *pixelsWide <= 0 || *pixelsHigh <= 0 || *pixelsWide > Image::maxSide ||
        *pixelsHigh > Image::maxSide)
        return content(*this);
    const int width = static_cast<int>(*pixelsWide);
    const int height = static_cast<int>(*pixelsHigh);

    CairoSurface drawn(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_surface_set_device_scale(drawn.get(), scaleX, scaleY);
    {
        CairoContext offscreen(cairo_create(drawn.get()));
        cairo_matrix_t m = userMatrix;
        // Shifts the content so that device point (left, top) falls on the offscreen surface's
        // origin.
        m.x0 -= left;
        m.y0 -= top;
        cairo_set_matrix(offscreen.get(), &m);
        cairo_set_operator(offscreen.get(), CAIRO_OPERATOR_OVER);
        States outerStates;
        // The callback draws through this canvas, so the context is exchanged for its duration.
        // The state stack starts empty, as its entries belong to the outer context and a stray
        // restore must not pop them.
        std::swap(outerStates, states_);
        std::swap(cr_, offscreen);
        // Declared after `offscreen`, so it runs before that is destroyed and the outer context is
        // back in place by then. The hidden flag was false on entry, so clearing it restores it.
        ScopeExit swapBack([&] {
            std::swap(cr_, offscreen);
            std::swap(outerStates, states_);
            hidden_ = false;
        });
        content(*this);
    }
    // Pending drawing must reach the pixels before they are read directly.
    cairo_surface_flush(drawn.get());

    // Only the part that was drawn on, and the blur's reach around it, needs
    // work.
    const int drawnStride = cairo_image_surface_get_stride(drawn.get());
    const unsigned char* pixels = cairo_image_surface_get_data(drawn.get());
    const auto alphaAt = [&](int x, int y) {
        std::uint32_t v;
        std::memcpy(&v, pixels + static_cast<std::ptrdiff_t>(y) * drawnStride + static_cast<std::ptrdiff_t>(x) * 4, 4);
        // Each pixel is a native 32-bit value with alpha in the top byte, so the shift works in
        // either byte order.
        return v >> 24;
    };
    // The box starts inside out, so the first inked pixel sets all four sides; a right side still
    // at -1 means there was none.
    int inkX0 = width, inkY0 = height, inkX1 = -1, inkY1 = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (alphaAt(x, y) == 0) continue;
            inkX0 = std::min(inkX0, x);
            inkX1 = std::max(inkX1, x);
            inkY0 = std::min(inkY0, y);
            inkY1 = std::max(inkY1, y);
        }
    }
    if (inkX1 < 0) return;  // nothing was drawn, so nothing casts a shadow
    // Below the image size limit here: the region check above includes it.
    const int reach =
        static_cast<int>(std::min<std::int64_t>(clampedInt64(std::ceil(3 * sigma * scaleX)), Image::maxSide)) + 1;
    // The box is widened by the blur's reach and held inside the surface: ink from column 10 with
    // a reach of 25 starts at 0, not -15.
    const int x0 = std::max(0, inkX0 - reach);
    const int y0 = std::max(0, inkY0 - reach);
    const int w = std::min(width - 1, inkX1 + reach) - x0 + 1;
    const int h = std::min(height - 1, inkY1 + reach) - y0 + 1;

    // The blurred alpha of what was drawn, as an 8-bit mask.
    std::vector<float> alpha(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                static_cast<float>(alphaAt(x0 + x, y0 + y)) / 255.0f;
    // The blur counts in pixels, so the deviation is multiplied by the surface's device scale.
    softBlur(alpha, w, h, sigma * scaleX);
    CairoSurface mask(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h));
    cairo_surface_set_device_scale(mask.get(), scaleX, scaleY);
    cairo_surface_flush(mask.get());
    const int maskStride = cairo_image_surface_get_stride(mask.get());
    unsigned char* maskPixels = cairo_image_surface_get_data(mask.get());
    for (int y = 0; y < h; ++y) {
        // Rows are found by the stride, which cairo may pad beyond the width.
        unsigned char* row = maskPixels + static_cast<std::ptrdiff_t>(y) * maskStride;
        for (int x = 0; x < w; ++x) {
            const float a =
                alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
            // Never negative, so adding a half rounds; lround would cost a call per pixel.
            // NOLINTNEXTLINE(bugprone-incorrect-roundings)
            row[x] = static_cast<unsigned char>((a > 0.0f ? (a < 1.0f ? a : 1.0f) : 0.0f) * 255.0f + 0.5f);
        }
    }
    // Tells cairo that the pixels were changed behind its back.
    cairo_surface_mark_dirty(mask.get());

    cairo_save(cr);
    // Everything below is placed in device units, so the user transform must not apply a second
    // time.
    cairo_identity_matrix(cr);
    const Color& c = shadow.color;
    cairo_set_source_rgba(cr, unit(c.red), unit(c.green), unit(c.blue), unit(c.alpha));
    // Pixel offsets are divided by the device scale: with left -30, x0 20, scale 2 and ox 4, the
    // mask starts at -30 + 10 + 4 = -16.
    cairo_mask_surface(cr, mask.get(), left + x0 / scaleX + ox, top + y0 / scaleY + oy);
    cairo_new_path(cr);
    // Limits the copy to the inked box, which spares compositing the empty rest of the surface.
    cairo_rectangle(cr, left + inkX0 / scaleX, top + inkY0 / scaleY, (inkX1 - inkX0 + 1) / scaleX,
                    (inkY1 - inkY0 + 1) / scaleY);
    cairo_clip(cr);
    cairo_set_source_surface(cr, drawn.get(), left, top);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace plumi::platform
