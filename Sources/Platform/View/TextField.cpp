/*
 * Builds a focusable control whose callbacks edit a shared FieldState, with a face inside that
 * measures and draws it. The state is looked up by the field's id in the view state store, so
 * caret, selection and scroll outlive the nodes. Placing the face records the text layout and its
 * origin, which drawing and the mouse callback then read. Edits change the state at once and are
 * reported to the owner, whose text wins at the next build.
 */
#include "Platform/View/TextField.hpp"

#include <pango/pango.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "Platform/Canvas.hpp"
#include "Platform/TextLayout.hpp"
#include "Platform/View/Clipboard.hpp"
#include "Platform/View/Controls.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/TextEditing.hpp"
#include "Platform/View/ViewNode.hpp"
#include "Platform/View/ViewResources.hpp"
#include "Platform/View/ViewStateStore.hpp"

namespace plumi::platform {

namespace {

// X keysyms of the editing keys.
enum : std::uint32_t {
    keyBackSpace = 0xff08,
    keyReturn = 0xff0d,
    keyHome = 0xff50,
    keyLeft = 0xff51,
    keyRight = 0xff53,
    keyEnd = 0xff57,
    // The keypad sends its own keysyms, so handleKey lists each of these beside its main-key twin.
    keyKeypadEnter = 0xff8d,
    keyKeypadHome = 0xff95,
    keyKeypadLeft = 0xff96,
    keyKeypadRight = 0xff98,
    keyKeypadEnd = 0xff9c,
    keyKeypadDelete = 0xff9f,
    keyDelete = 0xffff,
};

// What the host keeps for one field between frames.
struct FieldState {
    TextEditing editing;
    double scroll = 0;  // how far the text is moved left to keep the caret in sight
    // Of the last frame: the set text and where its origin sat in the field.
    std::shared_ptr<const TextLayout> layout;
    // Negative while long text is scrolled, positive when short text is centred or trailing.
    double textX = 0;
    // Byte position and length of the composition in the shown text. With 3 and 2, shown offset 6
    // is text offset 4, while 4, inside the composition, is text offset 3.
    std::size_t preeditAt = 0;
    std::size_t preeditLength = 0;

    // The caret offset for a point `x` from the field's leading edge.
    std::size_t offsetAt(double x) const {
        // Before the first placement there is no layout to ask, so the caret goes to the end.
        if (!layout) return editing.text.size();
        int index = 0, trailing = 0;
        // Pango works in its own units, PANGO_SCALE to a point, and x must be relative to the
        // text's origin rather than the field's edge.
        pango_layout_xy_to_index(layout->pango(), static_cast<int>(std::lround((x - textX) * PANGO_SCALE)), 0, &index,
                                 &trailing);
        std::size_t at = static_cast<std::size_t>(std::max(0, index));
        const std::string shown = pango_layout_get_text(layout->pango());
        // `trailing` counts characters, not bytes, so each one is stepped over as UTF-8.
        for (int i = 0; i < trailing; ++i) at = nextCharacter(shown, at);
        // Offsets past a composition count from before it.
        if (preeditLength > 0 && at > preeditAt) at = at >= preeditAt + preeditLength ? at - preeditLength : preeditAt;
        // An empty field is laid out as one space, so Pango can answer 1 where the text has length
        // 0.
        return std::min(at, editing.text.size());
    }
};

// The letter case from the settings is not applied. The set text thus keeps the bytes of the
// edited text, and offsets hold for both.
TextStyle styleOf(const Environment& env, const ViewColor& color) {
    const TextSettings& settings = env[textSettingsKey];
    TextStyle style;
    style.font = settings.font;
    style.color = color.resolve(appearanceOf(env));
    style.tracking = settings.tracking;
    style.tabularFigures = settings.monospacedDigits;
    return style;
}

// In the field's own colour, the one the views around set.
TextStyle styleOf(const Environment& env) { return styleOf(env, env[foregroundColorKey]); }

// `offset` is a byte index into the text as laid out, composition included. Convert text offsets
// with displayOffset() or displayCaret() first.
double caretX(const TextLayout& layout, std::size_t offset) {
    PangoRectangle strong;
    pango_layout_get_cursor_pos(layout.pango(), static_cast<int>(offset), &strong, nullptr);
    return strong.x / static_cast<double>(PANGO_SCALE);
}

// The field's face: the text with its composition, the selection, the
// caret and the placeholder, one line clipped to the field.
class FieldFaceNode final : public ViewNode {
public:
    FieldFaceNode(TextFieldSpec options, std::shared_ptr<FieldState> state, bool focused, std::string preedit)
        : options_(std::move(options)), state_(std::move(state)), focused_(focused), preedit_(std::move(preedit)) {}

    Measured measure(LayoutNode& self, ProposedSize p, LayoutPass& pass) const override {
        auto layout = set(self, pass, shownText(), std::nullopt);
        // A proposed width is taken whole, however long the text is. Without one the field fits
        // its text plus room for the caret at the end.
        const double width = p.width ? std::max(0.0, *p.width) : layout->size().width + caretWidth;
        Measured m = Measured::plain({width, layout->size().height});
        m.firstBaseline = m.lastBaseline = layout->firstBaseline();
        m.explicitBaseline = true;
        return m;
    }

    void place(LayoutNode& self, const Rect& bounds, ProposedSize, LayoutPass& pass) const override {
        FieldState& s = *state_;
        const std::string shown = shownText();
        // Stored for draw() and for offsetAt(), which need the same layout that textX was worked
        // out for.
        s.layout = set(self, pass, shown, std::nullopt);
        const double textWidth = s.layout->size().width;
        // The caret's width is held back so that it still fits after the last character.
        const double room = std::max(0.0, bounds.width - caretWidth);
        if (textWidth <= room) {
            s.scroll = 0;
            // With room 100 and text 60 wide, trailing gives 40 and centre 20.
            s.textX = options_.alignment == TextAlignment::trailing ? room - textWidth
                      : options_.alignment == TextAlignment::center ? (room - textWidth) / 2
                                                                    : 0;
        } else {
            // Keep the caret in sight, moving the text as little as possible.
            const double caret = caretX(*s.layout, displayCaret());
            // Brings the caret into the range 0 to `room` of the field. With room 100, caret 180
            // and scroll 0, scroll becomes 80 and the caret sits at the right edge.
            s.scroll = std::clamp(s.scroll, caret - room, caret);
            // Must come second: after a deletion it pulls the text back so that no gap opens at
            // its end. The caret stays in sight, since it never lies beyond the text's width.
            s.scroll = std::clamp(s.scroll, 0.0, textWidth - room);
            s.textX = -s.scroll;
        }
    }

    void draw(const LayoutNode& self, DrawContext& context) const override {
        const FieldState& s = *state_;
        if (!s.layout) return;
        auto saved = context.canvas.saved();
        context.canvas.clip(rectanglePath(self.frame.insetBy(-1, -2)));
        // Selection, text, underline and caret all start from this point, so they scroll together.
        const Point origin{self.frame.x + s.textX, self.frame.y};
        const double height = self.frame.height;
        // Filled before the text is drawn, so the letters lie on top of the tint.
        if (focused_ && s.editing.hasSelection()) {
            const double x0 = caretX(*s.layout, displayOffset(s.editing.selectionStart()));
            const double x1 = caretX(*s.layout, displayOffset(s.editing.selectionEnd()));
            context.canvas.fill(Path::rect({origin.x + x0, origin.y, x1 - x0, height}), Color::rgb(0x3584E4, 0.35));
        }
        // A composition hides the placeholder even though the edited text is still empty.
        if (s.editing.text.empty() && preedit_.empty()) {
            const Color muted = options_.placeholderColor
                                    ? options_.placeholderColor->resolve(appearanceOf(self.env))
                                    : self.env[foregroundColorKey].resolve(appearanceOf(self.env)).withOpacity(0.45);
            TextStyle style = styleOf(self.env, ViewColor(muted));
            style.alignment = options_.alignment;
            TextWrap wrap;
            // textX aligns only the field's own text, so the placeholder is aligned by its style
            // within this width instead.
            wrap.width = std::max(0.0, self.frame.width - caretWidth);
            wrap.lineLimit = 1;
            auto placeholder = context.resources.layout({TextRun{options_.placeholder}}, style, wrap);
            placeholder->draw(context.canvas, self.frame.origin());
        }
        s.layout->draw(context.canvas, origin);
        const Color ink = self.env[foregroundColorKey].resolve(appearanceOf(self.env));
        if (!preedit_.empty()) {
            // Underlines just the composed part, from its first byte to the one after its last.
            const double x0 = caretX(*s.layout, s.preeditAt);
            const double x1 = caretX(*s.layout, s.preeditAt + s.preeditLength);
            const double y = origin.y + s.layout->firstBaseline() + 2;
            context.canvas.fill(Path::rect({origin.x + x0, y, x1 - x0, 1}), ink);
        }
        if (focused_) {
            // Rounded so that the caret's left edge falls on a whole coordinate and does not blur
            // as the text shifts by fractions.
            const double x = std::round(origin.x + caretX(*s.layout, displayCaret()));
            context.canvas.fill(Path::rect({x, origin.y, 1.5, height}), ink);
        }
    }

    Hit hitTest(const LayoutNode& self, Point p) const override {
        // The whole frame counts, so a click beside short text also reaches the field.
        if (!self.frame.contains(p)) return {};
        return {true, nullptr};
    }

private:
    // Space reserved for the caret, slightly more than the 1.5 it is drawn with.
    static constexpr double caretWidth = 2;

    // Also records where the composition sits, which the offset conversions rely on, so it has to
    // run before them. Both measure() and place() call it.
    std::string shownText() const {
        FieldState& s = *state_;
        s.preeditAt = s.editing.caret;
        s.preeditLength = preedit_.size();
        if (preedit_.empty()) return s.editing.text;
        std::string shown = s.editing.text;
        // std::string::insert throws when the position is past the end. The clamp in build() keeps
        // the caret within the text.
        shown.insert(s.editing.caret, preedit_);
        return shown;
    }
    // An offset in the text as an offset in what is shown.
    std::size_t displayOffset(std::size_t offset) const {
        const FieldState& s = *state_;
        // An offset equal to the caret stays in front of the composition, and only later ones
        // shift.
        return offset > s.preeditAt ? offset + s.preeditLength : offset;
    }
    // The caret is shown behind the composition: caret 3 with 2 composed bytes gives 5.
    std::size_t displayCaret() const { return state_->editing.caret + state_->preeditLength; }

    std::shared_ptr<const TextLayout> set(const LayoutNode& self, LayoutPass& pass, const std::string& text,
                                          std::optional<double>) const {
        // An empty line is as tall as a line of text.
        return pass.resources().layout({TextRun{text.empty() ? std::string(" ") : text}}, styleOf(self.env),
                                       TextWrap{});
    }

    TextFieldSpec options_;
    // Shared with the control's callbacks. The const methods here write layout, scroll and
    // composition through it.
    std::shared_ptr<FieldState> state_;
    bool focused_;
    std::string preedit_;
};

// Returns true when the field has used the key, and false to let it go on elsewhere. Caret moves
// count as used but are not reported to the owner.
bool handleKey(const KeyEvent& key, FieldState& s, const TextFieldSpec& options,
               const std::shared_ptr<TextClipboard>& clipboard) {
    TextEditing& e = s.editing;
    const std::string before = e.text;
    const bool shift = key.modifiers & modShift;
    const bool control = key.modifiers & modControl;
    // Calls the owner only when the text differs, so BackSpace at the start is used up silently.
    auto report = [&] {
        if (e.text != before && options.changed) options.changed(e.text);
        return true;
    };
    switch (key.keyval) {
        case keyReturn:
        case keyKeypadEnter:
            if (!options.submitted) return false;
            options.submitted();
            return true;
        case keyBackSpace: e.deleteBackward(control); return report();
        case keyDelete:
        case keyKeypadDelete: e.deleteForward(control); return report();
        case keyLeft:
        case keyKeypadLeft: e.moveLeft(shift, control); return true;
        case keyRight:
        case keyKeypadRight: e.moveRight(shift, control); return true;
        case keyHome:
        case keyKeypadHome: e.moveToStart(shift); return true;
        case keyEnd:
        case keyKeypadEnd: e.moveToEnd(shift); return true;
        default: break;
    }
    // Combinations that add Alt or Super are not taken as editing shortcuts.
    if (control && !(key.modifiers & (modAlt | modSuper))) {
        // Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61), so Shift or Caps Lock makes no
        // difference.
        switch (key.keyval | 0x20) {  // the letter in either case
            case 'a': e.selectAll(); return true;
            case 'c':
                // With nothing selected the key is still used up, but the clipboard keeps its
                // content.
                if (clipboard && e.hasSelection()) clipboard->setText(e.selectedText());
                return true;
            case 'x':
                // Copied first, because insert("") removes the selection.
                if (clipboard && e.hasSelection()) clipboard->setText(e.selectedText());
                e.insert("");
                return report();
            case 'v':
                // Going through insert() turns line breaks in the pasted text into spaces.
                if (clipboard) e.insert(clipboard->text());
                return report();
            default: return false;
        }
    }
    // Without an input method (or when it lets a key through): the key's text.
    if (!key.text.empty() && !(key.modifiers & (modControl | modAlt | modSuper))) {
        e.insert(key.text);
        return report();
    }
    return false;
}

class TextFieldNode final : public ViewNode {
public:
    explicit TextFieldNode(TextFieldSpec options) : options_(std::move(options)) {}

    void build(LayoutNode& self, LayoutPass& pass) const override {
        std::shared_ptr<FieldState> state;
        if (ViewStateStore* store = self.env[viewStateKey]) {
            state = store->value<std::shared_ptr<FieldState>>("field:" + options_.id,
                                                              [] { return std::make_shared<FieldState>(); });
        } else {
            // Without a store the state is new at each build, so caret and scroll do not carry
            // over.
            state = std::make_shared<FieldState>();
        }
        // Equal text means the owner kept the last edit, and the caret stays put. If "12a" was
        // typed and the owner keeps "12", the text reverts and the caret goes to 2.
        if (state->editing.text != options_.text) {
            // Changed by its owner (a fill, a cap): the caret goes to the end.
            state->editing.text = options_.text;
            state->editing.caret = state->editing.anchor = options_.text.size();
        }
        state->editing.clamp();
        const auto clipboard = self.env[clipboardKey];
        // The callbacks capture copies and the shared state, not `this`, so they do not depend on
        // this node's lifetime.
        const TextFieldSpec options = options_;
        ControlActions actions;
        actions.onDrag = [state](const DragEvent& drag) {
            // A drag that has not left its start is the press itself and sets both ends. Once it
            // moves, or with Shift held, the anchor stays and the selection stretches.
            const bool pressed = drag.start.x == drag.location.x && drag.start.y == drag.location.y;
            if (drag.phase != DragEvent::Phase::changed) return;
            state->editing.placeCaret(state->offsetAt(drag.location.x), !pressed || (drag.modifiers & modShift));
        };
        actions.onKey = [state, options, clipboard](const KeyEvent& key) {
            return handleKey(key, *state, options, clipboard);
        };
        // Text from the input method takes the same path as typed keys: insert, then report if
        // anything changed.
        actions.onText = [state, options](const std::string& text) {
            const std::string before = state->editing.text;
            state->editing.insert(text);
            if (state->editing.text != before && options.changed) options.changed(state->editing.text);
        };
        actions.focusable = true;
        actions.cursor = CursorStyle::text;
        actions.accessibility = {.role = AccessibleRole::textField,
                                 .label = options_.label.empty() ? options_.placeholder : options_.label,
                                 .value = options_.text};
        std::string preedit;
        // The interaction state holds the composition of the focused field, so other fields must
        // not show it.
        if (const auto& interaction = self.env[interactionKey]; interaction && interaction->focused == options_.id)
            preedit = interaction->preedit;
        View control = Control(options_.id, std::move(actions), [options, state, preedit](const ControlState& cs) {
            return View(makeShared<FieldFaceNode>(options, state, cs.focused, cs.focused ? preedit : ""));
        });
        LayoutNode* child = pass.instantiate(control, self.env, &self);
        self.children.push_back(child);
    }
    Measured measure(LayoutNode& self, ProposedSize p, LayoutPass& pass) const override {
        // build() adds exactly one child, the control, and its size is the field's size.
        return pass.measure(*self.children[0], p);
    }
    bool isUnaryModifier() const override { return true; }

private:
    TextFieldSpec options_;
};

}  // namespace

TextField::TextField(TextFieldSpec details) : View(makeShared<TextFieldNode>(std::move(details))) {}

}  // namespace plumi::platform
