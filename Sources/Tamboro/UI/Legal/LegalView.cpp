/*
 * Shows the legal documents in a window, with a picker above a scrolling, selectable page, and
 * builds the row of links that leads there. The state is the page, the scroll offset and the
 * selection; the picker, links and keys change it and then call changed(), and body() draws the
 * view anew from it. Rows come from document(), which passes each marked-up string through
 * linked(). Scrolling measures that same document to know where it ends.
 */
#include "Tamboro/UI/Legal/LegalView.hpp"

#include <algorithm>
#include <regex>

#include "Platform/Shell/UriOpener.hpp"
#include "Platform/View/Dynamic.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Segments.hpp"
#include "Tamboro/UI/Design/StickerButton.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"
#include "Tamboro/UI/MenuBar/FittingSize.hpp"

namespace plumi {

using platform::EdgeInsets;
using platform::HStack;
using platform::HStackSpec;
using platform::Text;
using platform::View;
using platform::VStack;
using platform::VStackSpec;

namespace {

const VStackSpec leading(double spacing) { return {.alignment = platform::HAlign::leading, .spacing = spacing}; }

View styled(View view, TypeToken token) { return typeStyle(view, token); }

// A glyph that only decorates (a bullet, a dot between links): not read.
View decoration(const View& view) { return platform::accessibilityElement(view, platform::AccessibleChildren::ignore); }

// The 40 and 16 repeat the picker's padding in body(), so they must change together. The sum, 86,
// is what the picker takes from the height; the rest shows the document.
constexpr double segmentsHeight = 40 + 30 + 16;  // padding above, the picker, padding below

}  // namespace

// Cuts the text into spans and records each link as a byte range of the text without markup, end
// excluded. With "See [the site](x)." the first span is 4 bytes long, the link covers 4 to 12, and
// the full stop follows as a third span. Markup does not nest: a link inside a bold run shows as
// written.
LinkedText LegalView::linked(const std::string& text) {
    // Bold runs and links, whichever comes first; the rest as written.
    static const std::regex markup(R"(\*\*(.+?)\*\*|\[([^\]]+)\]\(([^)\s]+)\))");
    LinkedText out;
    std::size_t shown = 0;  // bytes of plain text so far
    const auto add = [&](platform::TextSpan span) {
        shown += span.text.size();
        out.spans.push_back(std::move(span));
    };
    auto begin = std::sregex_iterator(text.begin(), text.end(), markup);
    std::size_t at = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        const auto start = static_cast<std::size_t>(m.position(0));
        // The plain text between the last match and this one; skipped when two matches touch.
        if (start > at) add({text.substr(at, start - at)});
        if (m[1].matched) {
            add({.text = m[1].str(), .weight = 700});
        } else {
            // The range must be taken before add() moves the count on, or the link would start
            // after its own words.
            out.links.push_back({shown, shown + m[2].str().size(), m[3].str()});
            add({.text = m[2].str(), .color = Role::mark(), .weight = 600});
        }
        at = start + static_cast<std::size_t>(m.length(0));
    }
    // The rest after the last match. An empty text still gets one empty span, so the result is
    // never without spans.
    if (at < text.size() || out.spans.empty()) add({text.substr(at)});
    return out;
}

std::vector<platform::TextSpan> LegalView::inline_(const std::string& text) { return linked(text).spans; }

void LegalView::follow(const std::string& target) {
    for (Legal::Page page : Legal::allPages) {
        // The same file names the web pages link to each other by; here they switch the page in
        // place. The comparison is exact, including case.
        if (target == std::string(Legal::rawValue(page)) + ".html") {
            show(page);
            return;
        }
    }
    // Only addresses a browser or mail app should have; a document's link
    // never starts anything else.
    static const std::regex address(R"(^(https?://[^\s]+|mailto:[^\s]+)$)", std::regex::icase);
    if (!std::regex_match(target, address)) return;
    if (openAddress) openAddress(target);
    else platform::openUri(target);
}

void LegalView::show(Legal::Page page) {
    // Choosing the page already shown keeps its scroll position and selection.
    if (page == page_) return;
    page_ = page;
    offset_ = 0;          // a new page starts at its top
    selection_->reset();  // the texts of the last page go with it
    changed();
}

// One line less than the visible part, so the last line before the step is still in view after it.
double LegalView::pageStep() { return height - segmentsHeight - lineStep; }

// Returns whether the key was used. Control is let through to the switch; with any other modifier
// held the key is left to others.
bool LegalView::scrollKey(const platform::KeyEvent& key, platform::ViewResources& resources) {
    using platform::Key;
    const unsigned mods = key.modifiers & ~platform::modControl;
    if (mods != 0) return false;
    const bool control = key.modifiers & platform::modControl;
    constexpr double far = 1e9;  // past either end: kept within the document
    switch (key.key()) {
        // With Control the step is 0, which at most brings the offset back into range, and the key
        // counts as unused.
        case Key::upArrow: scroll(control ? 0 : -lineStep, resources); return !control;
        case Key::downArrow: scroll(control ? 0 : lineStep, resources); return !control;
        case Key::pageUp: scroll(-pageStep(), resources); return true;
        case Key::pageDown: scroll(pageStep(), resources); return true;
        case Key::home: scroll(-far, resources); return true;
        case Key::end: scroll(far, resources); return true;
        default: return false;
    }
}

// Space pages down, and up with Shift. With Control or another modifier it fails this test and
// ends as unused.
bool LegalView::key(const platform::KeyEvent& key, platform::ViewResources& resources) {
    if (key.key() == platform::Key::space && (key.modifiers & ~platform::modShift) == 0) {
        scroll(key.modifiers & platform::modShift ? -pageStep() : pageStep(), resources);
        return true;
    }
    if (!(key.modifiers & platform::modControl)) return false;
    // Both letter cases are checked, because Shift or Caps Lock makes the key arrive as a capital.
    if (key.keyval == 'a' || key.keyval == 'A') {
        selection_->selectAll();
        return true;
    }
    if (key.keyval == 'c' || key.keyval == 'C') {
        // With nothing selected the key stays unused and the clipboard keeps what it had.
        if (selection_->isEmpty()) return false;
        // The reader in body() fills this slot; while it is still empty nothing is copied, yet the
        // key counts as used.
        if (*clipboard_) (*clipboard_)->setText(selection_->selectedText());
        return true;
    }
    return false;
}

void LegalView::scroll(double dy, platform::ViewResources& resources) {
    // Measured afresh for each scroll at the width the page is drawn with, so the limit fits the
    // current page.
    const double content = fittingSize(document(), resources, {}, width).height;
    const double visible = height - segmentsHeight;
    // With 1000 of content and 500 visible the offset stops at 500: 480 plus 40 gives 500, not
    // 520. The inner max keeps the upper bound from going below 0 when the page is shorter than
    // the view, which clamp does not allow.
    const double next = std::clamp(offset_ + dy, 0.0, std::max(0.0, content - visible));
    // At either end nothing moves, so no redraw is asked for.
    if (next == offset_) return;
    offset_ = next;
    changed();
}

View LegalView::document() {
    const Legal::Document doc = Legal::document(page_);
    // The page's texts share one selection, which a drag carries from one
    // to the next; the ids count the texts in reading order.
    int count = 0;
    LegalView* self = this;  // the host keeps the view while it shows it
    // Each call takes the next id, so the order of calls must be the reading order: the title is
    // 0, the date 1, the summary 2. Bullets do not go through here and take no id.
    const auto text = [&](LinkedText linkedText, int headingLevel = 0) {
        return selectableText(
            {.id = "legal.text." + std::to_string(count++),
             .text = std::move(linkedText),
             .selection = selection_,
             .openLink = [self](const std::string& target) { self->follow(target); },
             // The page reads as one text (see body()); headings also stand
             // on their own, for a screen reader's jumps between them.
             .role = headingLevel > 0 ? platform::AccessibleRole::heading : platform::AccessibleRole::none,
             .headingLevel = headingLevel});
    };
    // For the title, the date and the headings, whose words are not read as markup.
    const auto plainText = [](const std::string& words) { return LinkedText{.spans = {{words}}}; };
    std::vector<View> rows;
    rows.push_back(
        VStack(leading(4), {styled(text(plainText(doc.title), 1), TypeToken::windowTitle),
                            styled(text(plainText("Updated " + std::string(Legal::updated))), TypeToken::caption)
                                .foregroundColor(Role::textMuted())}));
    rows.push_back(styled(text(linked(doc.summary)), TypeToken::lead).fixedSize(false, true));
    for (const Legal::Part& part : doc.parts) {
        std::vector<View> group;
        if (part.heading) group.push_back(styled(text(plainText(*part.heading), 2), TypeToken::title));
        for (const Legal::Block& block : part.blocks) {
            if (block.kind == Legal::Block::Kind::text) {
                group.push_back(styled(text(linked(block.text)), TypeToken::body).fixedSize(false, true));
                continue;
            }
            std::vector<View> items;
            for (const std::string& item : block.items) {
                items.push_back(
                    HStack(HStackSpec{.alignment = platform::VAlign::firstTextBaseline, .spacing = 8.0},
                           {decoration(styled(Text("\u2022"), TypeToken::body).foregroundColor(Role::textMuted())),
                            styled(text(linked(item)), TypeToken::body).fixedSize(false, true)}));
            }
            group.push_back(VStack(leading(4), std::move(items)));
        }
        rows.push_back(VStack(leading(8), std::move(group)));
    }
    // The side padding lies inside the fixed width, which leaves the texts the width less 80. The
    // 40 at the bottom counts as content, so scrolling to the end shows it below the last text.
    return VStack(leading(24), std::move(rows))
        .frame(platform::FlexFrameSpec{.maxWidth = platform::unbounded, .alignment = platform::Alignment::leading()})
        .padding(EdgeInsets{0, 40, 40, 40})
        .frame(platform::FrameSpec{.width = width});
}

// The page as plain lines: title, date, summary, then each heading, paragraph and list item on its
// own line. The order repeats that of document(), so a change to one belongs in the other too.
std::string LegalView::pageText() const {
    const Legal::Document doc = Legal::document(page_);
    std::string out = doc.title + "\nUpdated " + std::string(Legal::updated) + "\n" + Legal::plain(doc.summary);
    for (const Legal::Part& part : doc.parts) {
        if (part.heading) out += "\n" + *part.heading;
        for (const Legal::Block& block : part.blocks) {
            // A block fills either its text or its items, so only one of these two steps adds
            // anything.
            if (block.kind == Legal::Block::Kind::text) out.append("\n").append(Legal::plain(block.text));
            for (const std::string& item : block.items) out.append("\n").append(Legal::plain(item));
        }
    }
    return out;
}

View LegalView::body() {
    LegalView* self = this;  // the host keeps the view while it shows it
    // Lets a change of the selection redraw the view, as a scroll does.
    selection_->changed = [self] { self->changed(); };
    Segments<Legal::Page> picker{
        .id = "legal.page",
        .options = {Legal::allPages.begin(), Legal::allPages.end()},
        .value = page_,
        .onSelect = [self](const Legal::Page& page) { self->show(page); },
        .size = StickerButtonStyle::Size::regular,
        .label =
            [](const Legal::Page& page) { return std::string(page == Legal::Page::license ? "License" : "Privacy"); }};
    // The content is shifted first and then framed and clipped; the other way round, the visible
    // area itself would move up over the picker.
    View scrolled = document()
                        .offset(0, -offset_)
                        .frame(platform::FrameSpec{
                            .width = width, .height = height - segmentsHeight, .alignment = platform::Alignment::top()})
                        .clipped()
                        .id("legal.document");
    // One text a screen reader reads line by line, as a text view's; the
    // bullets and the paragraphs' own elements are not read apart from it.
    scrolled = platform::accessibilityElement(
        scrolled, platform::AccessibleChildren::contain,
        {.role = platform::AccessibleRole::document, .label = Legal::document(page_).title, .value = pageText()});
    // The host's clipboard, for the keys no control takes.
    View page = platform::EnvironmentReader([scrolled, clipboard = clipboard_](const platform::Environment& env) {
        *clipboard = env[platform::clipboardKey];
        return scrolled;
    });
    return VStack(leading(0), {picker.view().padding(EdgeInsets{40, 40, 16, 40}), page})
        .frame(platform::FrameSpec{.width = width, .height = height, .alignment = platform::Alignment::top()})
        .foregroundColor(Role::text())
        .background(platform::Fill(platform::ShapeStyle(Role::page())));
}

// The callbacks are copied into each button, so they outlast this call. The one that opens a page
// may be empty; close is called unchecked and must hold a function.
View legalLinks(std::function<void(Legal::Page)> openLegal, std::function<void()> close) {
    std::vector<View> row;
    for (Legal::Page page : Legal::allPages) {
        // A dot goes before every link but the first.
        if (!row.empty())
            row.push_back(decoration(styled(Text("\u00B7"), TypeToken::caption).foregroundColor(Role::textMuted())));
        row.push_back(stickerButton("legal.link." + std::string(Legal::rawValue(page)),
                                    {std::string(Legal::linkTitle(page)), ""},
                                    [openLegal, close, page] {
                                        // Closes first, so whatever close() shuts is dealt with
                                        // before the page opens.
                                        close();
                                        if (openLegal) openLegal(page);
                                    },
                                    {StickerButtonStyle::Kind::quiet, StickerButtonStyle::Size::compact})
                          .fixedSize());
    }
    return HStack(HStackSpec{.spacing = 0.0}, std::move(row)).padding(platform::edgeLeading, -10);
}

}  // namespace plumi
