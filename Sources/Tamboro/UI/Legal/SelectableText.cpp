/*
 * Draws texts whose bytes can be selected with the pointer, copied with the keys and clicked where
 * they hold links. Placing a text hands its Pango layout and its frame to the shared selection; a
 * lookup for a text that was not placed yet finds nothing. Pointer events are then turned into
 * byte places through those layouts and set the anchor and the caret, and a change of either calls
 * `changed`. Drawing reads the selection back as one byte range per text and turns it into
 * rectangles. Offsets are bytes of UTF-8, not characters, and rectangles are in points from the
 * top left of the text's logical box.
 */
#include "Tamboro/UI/Legal/SelectableText.hpp"

#include <algorithm>
#include <cmath>

#include <cairo.h>
#include <pango/pango.h>

#include "Platform/Canvas.hpp"
#include "Platform/Handles.hpp"
#include "Platform/TextLayout.hpp"
#include "Platform/View/Clipboard.hpp"
#include "Platform/View/Controls.hpp"
#include "Platform/View/Dynamic.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/Leaves.hpp"
#include "Platform/View/ViewNode.hpp"
#include "Tamboro/UI/Design/Role.hpp"

namespace plumi {

using platform::Point;
using platform::Rect;
using platform::View;

namespace {

// Pango measures in units of 1/1024 point: 1536 units are 1.5 points.
double points(int pango) { return pango / static_cast<double>(PANGO_SCALE); }
// Rounds to the nearest unit instead of cutting off, so negative coordinates are not pulled
// towards zero.
int pangoUnits(double points) { return static_cast<int>(std::lround(points * PANGO_SCALE)); }

// Where the box a TextLayout draws starts, in Pango's layout space: the box
// begins at the widest line, not at the wrap width's edge.
PangoRectangle logicalBox(PangoLayout* layout) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return logical;
}

// Calls `each` with every line, its first byte, its length in bytes, its
// top and bottom and its baseline, in layout units.
template <class F>
void forEachLine(PangoLayout* layout, F each) {
    platform::PangoLayoutIterHandle iter(pango_layout_get_iter(layout));
    if (!iter) return;
    // The body runs before the first step because a layout has at least one line, even for an
    // empty text.
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter.get());
        int top = 0, bottom = 0;
        // The range shares the spacing between lines out among them, so the highlights of
        // neighbouring lines meet without a gap.
        pango_layout_iter_get_line_yrange(iter.get(), &top, &bottom);
        each(line, static_cast<std::size_t>(line->start_index), static_cast<std::size_t>(line->length), top, bottom,
             pango_layout_iter_get_baseline(iter.get()));
    } while (pango_layout_iter_next_line(iter.get()));
}

// The stretches of a line that hold the bytes [start, end), in layout x.
std::vector<std::pair<int, int>> xRanges(PangoLayoutLine* line, std::size_t start, std::size_t end) {
    int* ranges = nullptr;
    int count = 0;
    // One stretch of bytes can give several stretches of x where left-to-right and right-to-left
    // text mix. The array holds `count` pairs of start and end, and the caller must free it.
    pango_layout_line_get_x_ranges(line, static_cast<int>(start), static_cast<int>(end), &ranges, &count);
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < count; ++i) out.emplace_back(ranges[2 * i], ranges[2 * i + 1]);
    g_free(ranges);
    return out;
}

// The text's runs of bytes [start, end), line by line, as rectangles in the
// box's space; `baselineOnly` gives zero-height rectangles on the baselines.
std::vector<Rect> lineRects(PangoLayout* layout, std::size_t start, std::size_t end, bool baselineOnly) {
    std::vector<Rect> out;
    if (start >= end) return out;
    const PangoRectangle box = logicalBox(layout);
    forEachLine(layout,
                [&](PangoLayoutLine* line, std::size_t first, std::size_t length, int top, int bottom, int baseline) {
                    // Cuts the wanted bytes to this line: [5, 12) over lines holding [0, 8) and
                    // [8, 20) gives [5, 8) on the first and [8, 12) on the second.
                    const std::size_t from = std::max(start, first);
                    // A selection that runs on past the line's end covers its break too.
                    const std::size_t to = std::min(end, first + length);
                    // Lines outside the range, and empty lines, add no rectangle.
                    if (from >= to) return;
                    for (const auto& [x0, x1] : xRanges(line, from, to)) {
                        const double x = points(x0 - box.x);
                        const double w = points(x1 - x0);
                        if (baselineOnly) out.push_back({x, points(baseline - box.y), w, 0});
                        else out.push_back({x, points(top - box.y), w, points(bottom - top)});
                    }
                });
    return out;
}

// Needs Control and ignores the other modifiers; both letter cases count because Shift or Caps
// Lock changes the key value.
bool isCopy(const platform::KeyEvent& e) {
    if (!(e.modifiers & platform::modControl)) return false;
    return e.keyval == 'c' || e.keyval == 'C' || e.keyval == 0xff63 /* Insert */;
}

bool isSelectAll(const platform::KeyEvent& e) {
    return (e.modifiers & platform::modControl) && (e.keyval == 'a' || e.keyval == 'A');
}

// Draws the selection behind the text and the links' underlines over it,
// and hands the laid-out text to the selection.
class SelectableNode final : public platform::UnaryNode {
public:
    SelectableNode(std::string id, std::vector<TextLink> links, std::shared_ptr<TextSelection> selection, View text)
        : UnaryNode(std::move(text)), id_(std::move(id)), links_(std::move(links)), selection_(std::move(selection)) {}
    bool paintsItself() const override { return true; }

    // The child must be placed first, since its laid-out text and its frame are read right after.
    // The shared pointer points at the layout but owns the child's scratch, which therefore lives
    // as long as the selection holds the layout. Every new placing replaces what the selection
    // knew of this text.
    void place(platform::LayoutNode& self, const Rect& bounds, platform::ProposedSize proposal,
               platform::LayoutPass& pass) const override {
        ViewNode::place(self, bounds, proposal, pass);
        const platform::LayoutNode& text = only(self);
        if (const platform::TextLayout* laid = text.view->laidOutText(text))
            selection_->laidOut(id_, std::shared_ptr<const platform::TextLayout>(text.scratch, laid), text.frame);
    }

    void draw(const platform::LayoutNode& self, platform::DrawContext& context) const override {
        const platform::LayoutNode& text = only(self);
        // A canvas that draws nothing gives no cairo context; the fills are then skipped, while
        // the children still get their draw call.
        cairo_t* cr = context.canvas.drawsNothing() ? nullptr : context.canvas.cairo();
        const Point origin = text.frame.origin();
        const platform::Appearance appearance = platform::appearanceOf(self.env);
        // Moves rectangles from the box's space to the child's frame. They go into one path that
        // is filled once, so a translucent colour does not darken where two of them overlap.
        const auto fillRects = [&](const std::vector<Rect>& rects, const platform::Color& c, bool lines) {
            if (!cr || rects.empty()) return;
            cairo_save(cr);
            cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
            for (const Rect& r : rects) {
                // An underline sits a little under the baseline, 1 point thick.
                if (lines) cairo_rectangle(cr, origin.x + r.x, origin.y + r.y + 1.5, r.width, 1);
                else cairo_rectangle(cr, origin.x + r.x, origin.y + r.y, r.width, r.height);
            }
            cairo_fill(cr);
            cairo_restore(cr);
        };
        // Has no value for a text outside the selection, so each text can ask this for itself
        // without knowing the others.
        if (const auto range = selection_->rangeIn(id_)) {
            const auto [start, end] = *range;
            fillRects(selection_->rects(id_, start, end), Role::selected().opacity(0.3).resolve(appearance), false);
        }
        // The text comes after the highlight, so that its letters are not tinted, and before the
        // underlines.
        drawChildren(self, context);
        for (const TextLink& link : links_)
            fillRects(selection_->underlines(id_, link.start, link.end), Role::mark().resolve(appearance), true);
    }

private:
    std::string id_;
    std::vector<TextLink> links_;
    std::shared_ptr<TextSelection> selection_;
};

// What the pointer and the keys do to one text.
struct Gestures {
    std::string id;
    std::vector<TextLink> links;
    std::string plain;
    std::shared_ptr<TextSelection> selection;
    std::function<void(const std::string&)> openLink;

    void drag(const platform::DragEvent& e) const {
        TextSelection& s = *selection;
        // The event's location is in this text's own space. Without a layout there is neither a
        // place nor a frame, and the event is dropped.
        const auto at = s.placeAt(id, e.location);
        const auto frame = s.frameOf(id);
        if (!at || !frame) return;
        // The press itself comes as a drag that has not moved yet.
        if (e.phase == platform::DragEvent::Phase::changed && e.location == e.start) {
            // Shift-click extends the selection there is, from any text.
            const bool extend = (e.modifiers & platform::modShift) && !s.text().empty();
            // A plain press puts anchor and caret on the same byte, which selects nothing but
            // gives later moves their anchor. With Shift the old anchor stays, even if it is a
            // bare caret in another text.
            s.select(extend ? s.anchorPlace() : TextPlace{id, *at}, TextPlace{id, *at});
            return;
        }
        // On past this text's edges the drag selects into the texts there.
        const auto place = s.placeAt(Point{frame->x + e.location.x, frame->y + e.location.y});
        // The anchor stays where the press put it and the caret follows the pointer, in whichever
        // text lies there.
        s.select(s.anchorPlace(), place.value_or(TextPlace{id, *at}));
        if (e.phase != platform::DragEvent::Phase::ended) return;
        // Compares press and release, not the way between: a release 2 points right and 2 down is
        // about 2.8 away and still a click, one 3 points to the right is not.
        const bool click = std::hypot(e.location.x - e.start.x, e.location.y - e.start.y) < 3;
        if (!click || (e.modifiers & platform::modShift)) return;
        // Asks for the letter hit and not for the nearest place, so a click in the blank after a
        // line that ends in a link does not open it.
        if (const auto letter = s.letterAt(id, e.location)) {
            for (const TextLink& link : links) {
                if (*letter >= link.start && *letter < link.end) {
                    // The press left a caret in this text; it is dropped before the link's handler
                    // runs, which may itself change the page.
                    s.clear();
                    if (openLink) openLink(link.target);
                    return;
                }
            }
        }
    }

    // Answers whether the key was used. Copy with nothing selected answers false, so the key stays
    // free for others.
    bool key(const platform::KeyEvent& e, const std::shared_ptr<platform::TextClipboard>& clipboard) const {
        TextSelection& s = *selection;
        if (isSelectAll(e)) {
            s.selectAll();
            return true;
        }
        if (isCopy(e) && !s.isEmpty()) {
            // Without a clipboard nothing is copied, yet the key still counts as used.
            if (clipboard) clipboard->setText(s.selectedText());
            return true;
        }
        return false;
    }
};

}  // namespace

// The spans are joined with nothing between them, so a byte offset in the result counts on through
// the spans in turn.
std::string LinkedText::plain() const {
    std::string out;
    for (const auto& span : spans) out += span.text;
    return out;
}

// Goes by reading order, not by the anchor: after a drag upwards this is the caret's text. A bare
// caret also names its text here, although `isEmpty()` is true.
std::string TextSelection::text() const { return ordered().first.text; }

// Known texts are numbered from 0 to size - 1, so an unknown id gets a number behind all of them.
std::size_t TextSelection::orderOf(const std::string& text) const {
    auto it = layouts_.find(text);
    return it == layouts_.end() ? layouts_.size() : it->second.order;
}

// Counts bytes of the text the layout holds: "é" counts as 2 when written as one code point. A
// text without a layout has length 0.
std::size_t TextSelection::lengthOf(const std::string& text) const {
    const platform::TextLayout* layout = layoutOf(text);
    return layout ? std::string_view(pango_layout_get_text(layout->pango())).size() : 0;
}

// Compares the texts' order first and the bytes only within the same order. An anchor at byte 5 of
// the third text and a caret at byte 9 of the first give the caret first.
std::pair<TextPlace, TextPlace> TextSelection::ordered() const {
    const std::size_t a = orderOf(anchor_.text), c = orderOf(caret_.text);
    if (a < c || (a == c && anchor_.at <= caret_.at)) return {anchor_, caret_};
    return {caret_, anchor_};
}

std::pair<std::size_t, std::size_t> TextSelection::range() const {
    return rangeIn(text()).value_or(std::pair<std::size_t, std::size_t>{0, 0});
}

// With a selection from byte 4 of text A to byte 7 of text C, A answers from 4 to its length, a
// text B between them from 0 to its length, and C from 0 to 7.
std::optional<std::pair<std::size_t, std::size_t>> TextSelection::rangeIn(const std::string& text) const {
    if (isEmpty() || text.empty()) return std::nullopt;
    const auto [first, last] = ordered();
    const std::size_t at = orderOf(text);
    if (text != first.text && text != last.text) {
        // A text between the ends is selected whole.
        if (!layouts_.contains(text) || at < orderOf(first.text) || at > orderOf(last.text)) return std::nullopt;
        return std::pair{std::size_t{0}, lengthOf(text)};
    }
    const std::size_t from = text == first.text ? first.at : 0;
    const std::size_t to = text == last.text ? last.at : lengthOf(text);
    // Keeps the range from running backwards when the first text has become shorter than the
    // selected offset; it is then empty.
    return std::pair{from, std::max(from, to)};
}

std::string TextSelection::selectedText() const {
    if (isEmpty()) return {};
    std::vector<std::pair<std::size_t, std::string>> texts;
    // The map is sorted by id, so the texts are sorted again by their reading order before they
    // are joined.
    for (const auto& [id, laid] : layouts_) texts.emplace_back(laid.order, id);
    std::sort(texts.begin(), texts.end());
    std::string out;
    bool any = false;
    for (const auto& [order, id] : texts) {
        const auto range = rangeIn(id);
        if (!range) continue;
        const std::string all = pango_layout_get_text(layoutOf(id)->pango());
        const auto [start, end] = *range;
        // The flag counts texts, not output: a selection that starts at the very end of one text
        // and runs into the next still begins with a line break.
        if (any) out += '\n';
        any = true;
        // Offsets may be older than the present layout. A start past the end would make `substr`
        // throw, and the end is cut to the text's length.
        if (start < all.size()) out += all.substr(start, std::min(end, all.size()) - start);
    }
    return out;
}

void TextSelection::select(const std::string& text, std::size_t anchor, std::size_t caret) {
    select(TextPlace{text, anchor}, TextPlace{text, caret});
}

// Moves within the same place change nothing and call nothing, so a drag asks for a new draw only
// when an end really moves. The offsets are taken as given, without a check against the text's
// length.
void TextSelection::select(TextPlace anchor, TextPlace caret) {
    if (anchor == anchor_ && caret == caret_) return;
    anchor_ = std::move(anchor);
    caret_ = std::move(caret);
    changed();
}

// First and last go by order, not by the map's keys. Before any text is laid out this leaves the
// selection as it is.
void TextSelection::selectAll() {
    const auto firstLaid = std::min_element(
        layouts_.begin(), layouts_.end(), [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
    const auto lastLaid = std::max_element(
        layouts_.begin(), layouts_.end(), [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
    if (firstLaid == layouts_.end()) return;
    select(TextPlace{firstLaid->first, 0}, TextPlace{lastLaid->first, lengthOf(lastLaid->first)});
}

// A bare caret is cleared too; with no anchor set, `changed` is not called.
void TextSelection::clear() {
    if (anchor_.text.empty()) return;
    anchor_ = caret_ = {};
    changed();
}

// The layouts go first, so `changed` already finds the old page's texts gone. The next text laid
// out is number 0 again.
void TextSelection::reset() {
    layouts_.clear();
    clear();
}

// A text keeps the number of its first layout, however often it is laid out again: the third new
// text gets 2 and stays 2. Numbers have no gaps because texts are forgotten only all at once. It
// does not call `changed`, since it runs during layout.
void TextSelection::laidOut(const std::string& text, std::shared_ptr<const platform::TextLayout> layout, Rect frame) {
    auto [it, added] = layouts_.try_emplace(text);
    if (added) it->second.order = layouts_.size() - 1;
    it->second.layout = std::move(layout);
    it->second.frame = frame;
}

// The pointer is borrowed: a new layout of the same text or a reset may end its life, so it must
// not be kept.
const platform::TextLayout* TextSelection::layoutOf(const std::string& text) const {
    auto it = layouts_.find(text);
    return it == layouts_.end() ? nullptr : it->second.layout.get();
}

std::optional<Rect> TextSelection::frameOf(const std::string& text) const {
    auto it = layouts_.find(text);
    if (it == layouts_.end()) return std::nullopt;
    return it->second.frame;
}

std::optional<TextPlace> TextSelection::placeAt(Point point) const {
    // The text under the point, or else the last one (in reading order)
    // that starts above it: between paragraphs a drag holds the end of
    // the one above.
    const std::pair<const std::string, Laid>* under = nullptr;
    // A frame that holds the point wins at once. Otherwise the candidate with the highest order
    // among those starting at or above the point remains, whatever the map's own order.
    for (const auto& entry : layouts_) {
        const Rect& f = entry.second.frame;
        if (f.contains(point)) {
            under = &entry;
            break;
        }
        if (f.y <= point.y && (!under || entry.second.order > under->second.order)) under = &entry;
    }
    if (!under) {
        // Above every text: the first one's start.
        for (const auto& entry : layouts_)
            if (entry.second.order == 0) return TextPlace{entry.first, 0};
        return std::nullopt;
    }
    const Rect& f = under->second.frame;
    // With frames from y 0 to 20 and 30 to 50, a point at y 25 gives the end of the first text. A
    // point at y 40 beside the second goes on to the nearest place in that text's line.
    if (!f.contains(point) && point.y >= f.maxY()) return TextPlace{under->first, lengthOf(under->first)};
    const auto at = placeAt(under->first, Point{point.x - f.x, point.y - f.y});
    if (!at) return std::nullopt;
    return TextPlace{under->first, *at};
}

std::optional<std::size_t> TextSelection::placeAt(const std::string& text, Point point) const {
    const platform::TextLayout* layout = layoutOf(text);
    if (!layout) return std::nullopt;
    PangoLayout* pango = layout->pango();
    const PangoRectangle box = logicalBox(pango);
    // Above the first line is the start, below the last the end.
    if (point.y < 0) return 0;
    const std::string all = pango_layout_get_text(pango);
    // The height is that of the logical box, so blank room in the frame below the last line also
    // counts as the end.
    if (point.y >= points(box.height)) return all.size();
    int index = 0, trailing = 0;
    // The answer whether the point is inside is not used: outside, Pango still gives the nearest
    // position, which is what a drag needs.
    pango_layout_xy_to_index(pango, pangoUnits(point.x) + box.x, pangoUnits(point.y) + box.y, &index, &trailing);
    const char* at = all.c_str() + index;
    // `trailing` counts characters past the one hit: its far edge is nearer.
    while (trailing-- > 0 && *at) at = g_utf8_next_char(at);
    return static_cast<std::size_t>(at - all.c_str());
}

// Pango answers false for a point outside the text, which gives no letter here. `trailing` is left
// out on purpose of the result: on the right half of "ñ" in "añb" this is 1, where `placeAt` gives
// 3, so a link over [1, 3) is still hit.
std::optional<std::size_t> TextSelection::letterAt(const std::string& text, Point point) const {
    const platform::TextLayout* layout = layoutOf(text);
    if (!layout) return std::nullopt;
    PangoLayout* pango = layout->pango();
    const PangoRectangle box = logicalBox(pango);
    int index = 0, trailing = 0;
    if (!pango_layout_xy_to_index(pango, pangoUnits(point.x) + box.x, pangoUnits(point.y) + box.y, &index, &trailing))
        return std::nullopt;
    return static_cast<std::size_t>(index);
}

std::vector<Rect> TextSelection::rects(const std::string& text, std::size_t start, std::size_t end) const {
    const platform::TextLayout* layout = layoutOf(text);
    return layout ? lineRects(layout->pango(), start, end, false) : std::vector<Rect>{};
}

std::vector<Rect> TextSelection::underlines(const std::string& text, std::size_t start, std::size_t end) const {
    const platform::TextLayout* layout = layoutOf(text);
    return layout ? lineRects(layout->pango(), start, end, true) : std::vector<Rect>{};
}

View selectableText(SelectableTextParts parts) {
    const std::string plain = parts.text.plain();
    const View drawn(std::make_shared<SelectableNode>(parts.id, parts.text.links, parts.selection,
                                                      platform::Text(parts.text.spans)));
    const Gestures gestures{parts.id, parts.text.links, plain, parts.selection, parts.openLink};
    const std::string id = parts.id;
    const platform::AccessibilityInfo spoken{.role = parts.role, .label = plain, .headingLevel = parts.headingLevel};
    // The closure runs after this function has returned, so it holds copies of the view, the
    // gestures and the id.
    return platform::EnvironmentReader([drawn, gestures, id, spoken](const platform::Environment& env) {
        // Only a reference here, but the key handler below captures the shared pointer by value
        // and so keeps the clipboard alive.
        const std::shared_ptr<platform::TextClipboard>& clipboard = env[platform::clipboardKey];
        platform::ControlActions actions{
            .onDrag = [gestures](const platform::DragEvent& e) { gestures.drag(e); },
            .onKey = [gestures, clipboard](const platform::KeyEvent& e) { return gestures.key(e, clipboard); },
            .skipsFocus = true,
            .cursor = platform::CursorStyle::text,
            .accessibility = spoken,
        };
        // The content ignores the control's state, so hovering or pressing does not alter the
        // text's look.
        return View(
            platform::Control(id, std::move(actions), [drawn](const platform::ControlState&) { return drawn; }));
    });
}

}  // namespace plumi
