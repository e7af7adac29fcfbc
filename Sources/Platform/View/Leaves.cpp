// The leaf views: text, shapes, fills, canvases, images and symbols.

#include "Platform/View/Leaves.hpp"

#include <glib.h>

#include <algorithm>
#include <cmath>

#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/ViewNode.hpp"
#include "Platform/View/ViewResources.hpp"

namespace plumi::platform {
namespace {

// GLib returns a new string that has to be released with `g_free`, hence the copy before it is
// freed. Case mapping follows Unicode, so the result may differ in length from the input.
std::string lowerCased(const std::string& s) {
    gchar* lowered = g_utf8_strdown(s.c_str(), static_cast<gssize>(s.size()));
    std::string out = lowered ? lowered : s;
    g_free(lowered);
    return out;
}

// The whole frame counts as hit, gaps between letters or image parts included, provided
// `insideControl` holds for the node as well.
Hit surfaceHit(const LayoutNode& self, Point p) {
    return self.frame.contains(p) && insideControl(self) ? Hit{true, nullptr} : Hit{};
}

// `measure` and `place` both get their layout from `fitted`; `place` keeps its result in
// `self.scratch`, and `draw` and `laidOutText` read it from there. Until a node is placed it has
// no layout, and `draw` does nothing.
class TextNode final : public ViewNode {
public:
    explicit TextNode(std::vector<TextSpan> spans) : spans_(std::move(spans)) {
        // Stays true while every span is empty, so a text without spans is empty as well. Such a
        // text measures 0 by 0, not one line high, and gets no layout.
        for (const auto& s : spans_) empty_ = empty_ && s.text.empty();
    }

    Measured measure(LayoutNode& self, ProposedSize p, LayoutPass& pass) const override {
        if (empty_) return Measured::plain({0, 0});
        auto layout = fitted(self, p, pass);
        Size size = layout->size();
        // A single word can be wider than the offer; the width reported is held to it all the
        // same. Height is not cut here.
        if (p.width && std::isfinite(*p.width)) size.width = std::min(size.width, std::max(0.0, *p.width));
        Measured m = Measured::plain(size);
        m.firstBaseline = layout->firstBaseline();
        m.lastBaseline = lastBaseline(*layout);
        // Tells wrappers that the baselines are real ones, to be moved with the text and not
        // replaced by a bottom edge.
        m.explicitBaseline = true;
        return m;
    }

    void place(LayoutNode& self, const Rect& bounds, ProposedSize p, LayoutPass& pass) const override {
        if (empty_) return;
        // Centred and trailing lines line up within the text's own width.
        if (self.env[textSettingsKey].alignment != TextAlignment::leading && p.width) {
            // The layout is drawn from the frame's origin, so a text 80 wide centred in an offer
            // of 200 would land off its frame. Setting it to the width of the bounds avoids that,
            // and the extra 0.01 keeps rounding from wrapping a line that just fits.
            p.width = bounds.width + 0.01;
        }
        // The cast is there for the type of `scratch`; the layout is still to be treated as const,
        // which is how the readers cast it back.
        self.scratch = std::const_pointer_cast<TextLayout>(fitted(self, p, pass));
    }

    void draw(const LayoutNode& self, DrawContext& context) const override {
        if (!self.scratch) return;
        static_cast<const TextLayout*>(self.scratch.get())->draw(context.canvas, self.frame.origin());
    }

    Hit hitTest(const LayoutNode& self, Point p) const override { return surfaceHit(self, p); }

    // Joins the spans as they were given, so an upper or lower case setting does not change the
    // text reported here.
    std::optional<std::string> accessibleText() const override {
        std::string all;
        for (const auto& s : spans_) all += s.text;
        return all;
    }

    const TextLayout* laidOutText(const LayoutNode& self) const override {
        return static_cast<const TextLayout*>(self.scratch.get());
    }

private:
    static double lastBaseline(const TextLayout& layout) {
        double baseline = layout.firstBaseline();
        if (layout.lineCount() <= 1) return baseline;  // most texts: no walk over the lines
        PangoLayoutIterHandle iter(pango_layout_get_iter(layout.pango()));
        if (!iter) return baseline;
        // Moves on until there is no next line, which leaves the iterator on the last one.
        while (pango_layout_iter_next_line(iter.get())) {
        }
        PangoRectangle logical;
        pango_layout_get_extents(layout.pango(), nullptr, &logical);
        // Baselines are measured from the layout's top, like firstBaseline.
        return (pango_layout_iter_get_baseline(iter.get()) - logical.y) / static_cast<double>(PANGO_SCALE);
    }

    // Sets the text at one scale. Font size, tracking and line spacing are scaled together so the
    // proportions hold. The request belongs to `resources` and its runs are reused, so every field
    // of a run has to be set or reset here; otherwise a font or colour from an earlier text would
    // show up in this one.
    std::shared_ptr<const TextLayout> set(const LayoutNode& self, ViewResources& resources, double scale,
                                          std::optional<double> width, int lineLimit) const {
        const TextSettings& settings = self.env[textSettingsKey];
        Appearance appearance = appearanceOf(self.env);
        ViewResources::TextRequest& request = resources.textRequest();
        TextStyle& style = request.style;
        style.font = settings.font;
        style.font.size *= scale;
        style.color = self.env[foregroundColorKey].resolve(appearance);
        style.tracking = settings.tracking * scale;
        style.lineSpacing = settings.lineSpacing * scale;
        style.tabularFigures = settings.monospacedDigits;
        style.upperCase = settings.textCase == TextCase::upper;
        style.alignment = settings.alignment;
        std::vector<TextRun>& runs = request.runs;
        runs.resize(spans_.size());
        for (std::size_t i = 0; i < spans_.size(); ++i) {
            const TextSpan& s = spans_[i];
            TextRun& r = runs[i];
            if (settings.textCase == TextCase::lower) r.text = lowerCased(s.text);
            else r.text = s.text;
            // A span's own font wins, and its weight is then ignored. With a weight alone the span
            // starts from `style.font`, which is already scaled and must not be scaled again.
            if (s.font) {
                r.font = *s.font;
                r.font->size *= scale;
            } else if (s.weight) {
                r.font = style.font;
                r.font->weight = *s.weight;
                // An explicit wght axis would override the weight: move it too.
                for (auto& axis : r.font->axes) {
                    if (axis.tag == "wght") axis.value = *s.weight;
                }
            } else {
                r.font.reset();
            }
            if (s.color) r.color = s.color->resolve(appearance);
            else r.color.reset();
        }
        TextWrap wrap;
        // An absent or infinite width sets no wrapping width, and a negative one becomes 0.
        if (width && std::isfinite(*width)) wrap.width = std::max(0.0, *width);
        wrap.lineLimit = lineLimit;
        return resources.layout(runs, style, wrap);
    }

    // Finds the layout for an offer in up to three steps: full size first, then fewer lines if the
    // height is too small, then a smaller scale if the width still does not fit. A line limit from
    // the settings skips the second step.
    std::shared_ptr<const TextLayout> fitted(const LayoutNode& self, ProposedSize p, LayoutPass& pass) const {
        const TextSettings& settings = self.env[textSettingsKey];
        ViewResources& res = pass.resources();
        // A missing or negative limit becomes 0, which stands for no limit below.
        int limit = std::max(0, settings.lineLimit.value_or(0));
        auto layout = set(self, res, 1, p.width, limit);
        // Lines that do not fit the offered height are cut (at least one stays).
        if (limit == 0 && p.height && std::isfinite(*p.height) && layout->size().height > *p.height + 0.001 &&
            layout->lineCount() > 1) {
            // Uses the average line height: 4 lines in 80 make 20 each, so an offer of 50 keeps
            // floor(50.001 / 20) = 2 lines. An offer of 10 would give 0 and is raised to 1. The
            // 0.001 saves a line that fits exactly from being lost to rounding.
            double lineHeight = layout->size().height / layout->lineCount();
            limit = std::max(1, static_cast<int>(clampedInt64(std::floor((*p.height + 0.001) / lineHeight), 1)));
            layout = set(self, res, 1, p.width, limit);
        }
        // The lower bound keeps the font size above zero, and a factor of 1 turns shrinking off.
        double minScale = std::clamp(settings.minimumScaleFactor, 0.01, 1.0);
        if (minScale < 1 && p.width && std::isfinite(*p.width) && !fits(*layout, *p.width)) {
            // The largest scale that fits, found to within half a percent.
            auto smallest = set(self, res, minScale, p.width, limit);
            // Even the smallest scale does not fit, so it is used as it is.
            if (!fits(*smallest, *p.width)) return smallest;
            double lo = minScale, hi = 1;
            std::shared_ptr<const TextLayout> best = smallest;
            // `lo` is a scale known to fit, `hi` one that does not, and `best` is the layout set
            // at `lo`. Each trial halves the gap: from 0.5...1 it takes seven to get below 0.005.
            // The line limit stays as found at full size.
            while (hi - lo > 0.005) {
                double mid = (lo + hi) / 2;
                auto trial = set(self, res, mid, p.width, limit);
                if (fits(*trial, *p.width)) {
                    lo = mid;
                    best = trial;
                } else {
                    hi = mid;
                }
            }
            return best;
        }
        return layout;
    }

    // A text cut by its line limit does not fit, whatever its width. Text that merely wraps does
    // fit, so without a limit it is wrapped and not shrunk.
    static bool fits(const TextLayout& layout, double width) {
        return !layout.isTruncated() && layout.size().width <= width + 0.001;
    }

    std::vector<TextSpan> spans_;
    bool empty_ = true;
};

// A shape has no size of its own: it takes the offer, with 10 for an absent dimension. No
// `stroke_` means filled, and `inside_` matters just for a stroke.
class ShapeNode final : public ViewNode {
public:
    ShapeNode(ViewShape shape, ShapeStyle style, std::optional<StrokeStyle> stroke, bool inside)
        : shape_(std::move(shape)), style_(std::move(style)), stroke_(std::move(stroke)), inside_(inside) {}

    Measured measure(LayoutNode&, ProposedSize p, LayoutPass&) const override {
        return Measured::plain(p.replacingUnspecified());
    }
    void draw(const LayoutNode& self, DrawContext& context) const override {
        Appearance appearance = appearanceOf(self.env);
        Paint paint = style_.paint(self.frame, appearance, self.env[foregroundColorKey]);
        // A shape drawn every frame then asks the heap for no path.
        Path& path = keptPath();
        if (!stroke_) {
            shape_.path(self.frame, path);
            context.canvas.fill(path, paint);
        } else if (!inside_) {
            shape_.path(self.frame, path);
            context.canvas.stroke(path, paint, *stroke_);
        } else if (shape_.isCircle() || shape_.isCustom()) {
            shape_.path(self.frame, path);
            context.canvas.strokeInside(path, paint, *stroke_);
        } else {
            context.canvas.strokeBorder(shape_.shape(), self.frame, paint, *stroke_);
        }
    }
    // Tests the shape, not its frame, so the corners around a circle miss. The stroke plays no
    // part: an outlined shape is hit by the same test as a filled one.
    Hit hitTest(const LayoutNode& self, Point p) const override {
        return shape_.contains(self.frame, p) && insideControl(self) ? Hit{true, nullptr} : Hit{};
    }

private:
    ViewShape shape_;
    ShapeStyle style_;
    std::optional<StrokeStyle> stroke_;
    bool inside_;
};

class CanvasNode final : public ViewNode {
public:
    CanvasNode(ViewFunction<void(Canvas&, Size)> draw, std::optional<Rect> ink, bool withinBounds = false)
        : draw_(std::move(draw)), ink_(ink), withinBounds_(withinBounds) {}
    Measured measure(LayoutNode&, ProposedSize p, LayoutPass&) const override {
        return Measured::plain(p.replacingUnspecified());
    }
    void draw(const LayoutNode& self, DrawContext& context) const override {
        if (!draw_) return;
        auto saved = context.canvas.saved();
        // The drawing function works from its own top left and gets the frame's size, so it need
        // not know where the canvas sits.
        context.canvas.translate(self.frame.x, self.frame.y);
        draw_(context.canvas, self.frame.size());
    }
    Hit hitTest(const LayoutNode& self, Point p) const override { return surfaceHit(self, p); }
    // Nothing clips a canvas: what it draws may spill past its bounds (a
    // mascot's squash, a burst's pieces); a quarter of its size is the guess.
    double inkReach(const LayoutNode& self) const override {
        // With neither an ink rectangle nor the promise to stay in bounds, an 80 by 40 canvas is
        // taken to reach 80 / 4 = 20 past its frame. Otherwise `ownInk` gives the area and no
        // guess is added.
        return ink_ || withinBounds_ ? 0 : std::max(self.frame.width, self.frame.height) / 4;
    }
    std::optional<Rect> ownInk(const LayoutNode& self) const override {
        if (withinBounds_) return self.frame;
        if (!ink_) return std::nullopt;
        // The ink is given in the canvas's own coordinates and moved by the frame: an x of -5 in a
        // frame at 100 becomes 95.
        return ink_->offsetBy(self.frame.x, self.frame.y);
    }

private:
    ViewFunction<void(Canvas&, Size)> draw_;
    std::optional<Rect> ink_;
    bool withinBounds_ = false;
};

// Without an image the node's own size is 0 by 0 and nothing is drawn. A resizable image takes
// each offered dimension by itself, so a 200 by 100 image offered a width of 50 and no height
// becomes 50 by 100 and is drawn distorted; an aspect ratio around it keeps the proportions.
class ImageNode final : public ViewNode {
public:
    ImageNode(std::shared_ptr<const Image> image, bool resizable) : image_(std::move(image)), resizable_(resizable) {}
    Measured measure(LayoutNode&, ProposedSize p, LayoutPass&) const override {
        Size own = image_ ? image_->pointSize() : Size{0, 0};
        if (resizable_) return Measured::plain({p.width.value_or(own.width), p.height.value_or(own.height)});
        return Measured::plain(own);
    }
    void draw(const LayoutNode& self, DrawContext& context) const override {
        if (image_) context.canvas.drawImage(*image_, self.frame);
    }
    Hit hitTest(const LayoutNode& self, Point p) const override { return surfaceHit(self, p); }

private:
    std::shared_ptr<const Image> image_;
    bool resizable_;
};

// Ignores the offer and is a square of `size_`, so a small parent does not shrink it. The colour
// is resolved when drawing, not when measuring.
class SymbolNode final : public ViewNode {
public:
    SymbolNode(std::string name, double size) : name_(std::move(name)), size_(size) {}
    Measured measure(LayoutNode&, ProposedSize, LayoutPass&) const override { return Measured::plain({size_, size_}); }
    void draw(const LayoutNode& self, DrawContext& context) const override {
        Color color = self.env[foregroundColorKey].resolve(appearanceOf(self.env));
        context.resources.symbols().draw(context.canvas, name_, self.frame, color);
    }
    Hit hitTest(const LayoutNode& self, Point p) const override { return surfaceHit(self, p); }

private:
    std::string name_;
    double size_;
};

}  // namespace

Text::Text(std::string text) : Text(std::vector<TextSpan>{TextSpan{std::move(text)}}) {}
Text::Text(std::vector<TextSpan> spans) : View(makeShared<TextNode>(std::move(spans))) {}
// No stroke makes the node fill its shape, so the last argument has no effect here.
ShapeView::ShapeView(ViewShape shape, ShapeStyle style)
    : View(makeShared<ShapeNode>(std::move(shape), std::move(style), std::nullopt, false)) {}
StrokeView::StrokeView(ViewShape shape, ShapeStyle style, StrokeStyle stroke, bool inside)
    : View(makeShared<ShapeNode>(std::move(shape), std::move(style), std::move(stroke), inside)) {}
Fill::Fill(ShapeStyle style)
    : View(makeShared<ShapeNode>(ViewShape::rectangle(), std::move(style), std::nullopt, false)) {}
// The three constructors differ in what is known of the ink: nothing, so its reach is guessed; a
// given rectangle; or the frame itself, on the caller's word.
CanvasView::CanvasView(ViewFunction<void(Canvas&, Size)> draw)
    : View(makeShared<CanvasNode>(std::move(draw), std::nullopt)) {}
CanvasView::CanvasView(ViewFunction<void(Canvas&, Size)> draw, Rect ink)
    : View(makeShared<CanvasNode>(std::move(draw), ink)) {}
CanvasView::CanvasView(ViewFunction<void(Canvas&, Size)> draw, InkWithinBounds)
    : View(makeShared<CanvasNode>(std::move(draw), std::nullopt, true)) {}
ImageView::ImageView(std::shared_ptr<const Image> image, bool resizable)
    : View(makeShared<ImageNode>(std::move(image), resizable)) {}
SymbolView::SymbolView(std::string name, double pointSize) : View(makeShared<SymbolNode>(std::move(name), pointSize)) {}

}  // namespace plumi::platform
