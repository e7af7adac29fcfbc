// The legal window's texts in a real window under a private Xvfb server:
// the pointer selects, Control-C copies to the clipboard, a click on a link
// follows it. Skipped when Xvfb is not installed.

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include "../MenuBar/MenuTesting.hpp"
#include "../Shell/GtkTesting.hpp"
#include "Platform/Host/ViewArea.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"
#include "Tamboro/UI/Legal/LegalView.hpp"

using namespace plumi;
using Legal::Page;

namespace {

// A top-level window holding the area, released with the test.
struct Window {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    explicit Window(platform::ViewArea& area) {
        gtk_container_add(GTK_CONTAINER(window), area.widget());
        gtk_widget_show_all(window);
    }
    ~Window() { gtk_widget_destroy(window); }
};

platform::KeyEvent control(char letter) {
    return platform::KeyEvent{.keyval = static_cast<std::uint32_t>(letter),
                              .text = std::string(1, letter),
                              .modifiers = platform::modControl};
}

std::string clipboardText() {
    gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    std::string out = text ? text : "";
    g_free(text);
    return out;
}

// The page's texts in reading order, one a line, as a whole-page copy holds them.
std::string pageText(Page page) {
    const Legal::Document doc = Legal::document(page);
    std::vector<std::string> texts{doc.title, "Updated " + std::string(Legal::updated), doc.summary};
    for (const Legal::Part& part : doc.parts) {
        if (part.heading) texts.push_back(*part.heading);
        for (const Legal::Block& block : part.blocks) {
            if (block.kind == Legal::Block::Kind::text) texts.push_back(block.text);
            for (const std::string& item : block.items) texts.push_back(item);
        }
    }
    std::string out;
    for (const std::string& text : texts) out += (out.empty() ? "" : "\n") + LegalView::linked(text).plain();
    return out;
}

// Spins the main loop until the area has drawn a layout after `before` draws.
bool drawnAfter(platform::ViewArea& area, std::uint64_t before) {
    return shelltest::spinUntil([&] { return area.drawCount() > before && area.lastLayout(); });
}

}  // namespace

TEST(LegalSelection, DragSelectsAndControlCCopies) {
    SHELL_NEEDS_GTK();
    menutest::resources();
    LegalView view(Page::privacy);
    platform::ViewArea area([&] { return view.body(); }, menutest::resources());
    view.changed = [&] { area.invalidate(); };
    // The texts take no focus: the window's keys copy, as the app wires them.
    area.setKeyHandler([&](const platform::KeyEvent& key) { return view.key(key, menutest::resources()); });
    area.setSize({LegalView::width, LegalView::height});
    Window window(area);
    ASSERT_TRUE(drawnAfter(area, 0));

    // The summary, the page's third text (after the title and its date).
    const auto summary = area.lastLayout()->control("legal.text.2");
    ASSERT_TRUE(summary);
    const std::string words = LegalView::linked(Legal::document(Page::privacy).summary).plain();
    const platform::Rect f = summary->frame;
    // From just before the first letter to the middle of the first line.
    area.pointerMoved({f.x + 1, f.y + 6});
    area.pointerPressed({f.x + 1, f.y + 6});
    area.pointerMoved({f.x + f.width / 2, f.y + 6});
    std::uint64_t drawn = area.drawCount();
    ASSERT_TRUE(drawnAfter(area, drawn));  // a redraw between the moves, as on screen
    area.pointerMoved({f.x + f.width / 2 + 20, f.y + 6});
    area.pointerReleased({f.x + f.width / 2 + 20, f.y + 6});
    const TextSelection& selection = view.selection();
    EXPECT_EQ(selection.text(), "legal.text.2");
    ASSERT_FALSE(selection.isEmpty());
    const std::string picked = selection.selectedText();
    EXPECT_EQ(selection.range().first, 0u);
    EXPECT_GT(picked.size(), 10u);
    EXPECT_EQ(words.substr(0, picked.size()), picked);

    // The selection shows behind the letters.
    drawn = area.drawCount();
    ASSERT_TRUE(drawnAfter(area, drawn));
    const auto picture = area.lastDrawing();
    ASSERT_TRUE(picture);
    const double scale = picture->width() / LegalView::width;
    const auto at = [&](double x, double y) {
        return picture->pixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
    };
    const auto selectedGround = at(f.x + 3, f.y + 1.5);
    const auto plainGround = at(f.maxX() - 3, f.maxY() - 1.5);
    EXPECT_NE(selectedGround.blue, plainGround.blue) << "no selection drawn";
    menutest::writePNG(*picture, "Legal-selection.png");

    // Control-C puts exactly the selected words on the clipboard.
    EXPECT_TRUE(area.keyPressed(control('c')));
    EXPECT_TRUE(shelltest::spinUntil([&] { return clipboardText() == picked; })) << clipboardText();

    // Control-A takes the whole page; a plain click lets the selection go.
    EXPECT_TRUE(area.keyPressed(control('a')));
    EXPECT_EQ(view.selection().selectedText(), pageText(Page::privacy));
    area.pointerPressed({f.x + 30, f.y + 6});
    area.pointerReleased({f.x + 30, f.y + 6});
    EXPECT_TRUE(view.selection().isEmpty());

    // Another page starts with nothing selected.
    area.keyPressed(control('a'));
    view.show(Page::license);
    EXPECT_TRUE(view.selection().text().empty());
}

TEST(LegalSelection, ADragCarriesTheSelectionAcrossParagraphs) {
    SHELL_NEEDS_GTK();
    menutest::resources();
    LegalView view(Page::privacy);
    platform::ViewArea area([&] { return view.body(); }, menutest::resources());
    view.changed = [&] { area.invalidate(); };
    // The texts take no focus: the window's keys copy, as the app wires them.
    area.setKeyHandler([&](const platform::KeyEvent& key) { return view.key(key, menutest::resources()); });
    area.setSize({LegalView::width, LegalView::height});
    Window window(area);
    ASSERT_TRUE(drawnAfter(area, 0));
    const auto frameOf = [&](const std::string& id) {
        const auto c = area.lastLayout()->control(id);
        return c ? c->frame : platform::Rect{};
    };
    // The summary (2), the first part's heading (3) and its paragraph (4).
    const platform::Rect summary = frameOf("legal.text.2");
    const platform::Rect heading = frameOf("legal.text.3");
    const platform::Rect paragraph = frameOf("legal.text.4");
    ASSERT_GT(summary.width, 0);
    ASSERT_GT(paragraph.width, 0);
    const Legal::Document doc = Legal::document(Page::privacy);
    const std::string summaryWords = LegalView::linked(doc.summary).plain();
    const std::string headingWords = *doc.parts[0].heading;
    const std::string paragraphWords = LegalView::linked(doc.parts[0].blocks[0].text).plain();

    struct Case {
        const char* name;
        platform::Point from, to;
    };
    const platform::Point inSummary{summary.x + summary.width / 2, summary.y + 6};
    const platform::Point inParagraph{paragraph.x + paragraph.width / 2, paragraph.y + 6};
    // Between the heading and its paragraph, over neither text.
    const platform::Point inGap{paragraph.x + 40, (heading.maxY() + paragraph.y) / 2};
    for (const Case& c : {Case{"down", inSummary, inParagraph}, Case{"up", inParagraph, inSummary},
                          Case{"into the gap", inSummary, inGap}}) {
        SCOPED_TRACE(c.name);
        area.pointerMoved(c.from);
        area.pointerPressed(c.from);
        area.pointerMoved({(c.from.x + c.to.x) / 2, (c.from.y + c.to.y) / 2});
        area.pointerMoved(c.to);
        area.pointerReleased(c.to);
        const TextSelection& selection = view.selection();
        EXPECT_EQ(selection.text(), "legal.text.2") << "the first text selected";
        const std::string picked = selection.selectedText();
        // The summary's second half, the heading whole, then the paragraph's start.
        const auto summaryRange = selection.rangeIn("legal.text.2");
        ASSERT_TRUE(summaryRange);
        EXPECT_GT(summaryRange->first, 10u);
        EXPECT_EQ(summaryRange->second, summaryWords.size());
        EXPECT_EQ(selection.rangeIn("legal.text.3"), (std::pair<std::size_t, std::size_t>{0, headingWords.size()}));
        EXPECT_FALSE(selection.rangeIn("legal.text.1")) << "nothing before the drag";
        EXPECT_FALSE(selection.rangeIn("legal.text.5")) << "nothing after the drag";
        const std::string headed = summaryWords.substr(summaryRange->first) + "\n" + headingWords;
        if (std::string(c.name) == "into the gap") {
            // Between paragraphs the drag holds the end of the one above.
            EXPECT_EQ(picked, headed);
            EXPECT_FALSE(selection.rangeIn("legal.text.4"));
            continue;
        }
        ASSERT_GT(picked.size(), headed.size() + 1);
        EXPECT_EQ(picked.substr(0, headed.size() + 1), headed + "\n");
        const std::string tail = picked.substr(headed.size() + 1);
        EXPECT_GT(tail.size(), 10u);
        EXPECT_EQ(paragraphWords.substr(0, tail.size()), tail);
    }

    // The whole heading between the ends shows selected.
    const std::uint64_t drawn = area.drawCount();
    ASSERT_TRUE(drawnAfter(area, drawn));
    const auto picture = area.lastDrawing();
    ASSERT_TRUE(picture);
    menutest::writePNG(*picture, "Legal-selection-across.png");
    const double scale = picture->width() / LegalView::width;
    const auto at = [&](double x, double y) {
        return picture->pixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
    };
    const auto plainGround = at(paragraph.maxX() - 3, paragraph.maxY() - 1.5);
    EXPECT_NE(at(heading.x + 1, heading.y + 1.5).blue, plainGround.blue) << "the heading is not drawn selected";
}

TEST(LegalSelection, AClickOnALinkFollowsIt) {
    SHELL_NEEDS_GTK();
    menutest::resources();
    auto selection = std::make_shared<TextSelection>();
    std::vector<std::string> followed;
    const LinkedText text = LegalView::linked(
        "See the [privacy statement](privacy.html) or **write** to [us](mailto:hello@example.org).");
    ASSERT_EQ(text.links.size(), 2u);
    platform::ViewArea area(
        [&] {
            return typeStyle(selectableText({.id = "words",
                                             .text = text,
                                             .selection = selection,
                                             .openLink = [&](const std::string& t) { followed.push_back(t); }}),
                             TypeToken::body)
                .frame(platform::FrameSpec{.width = 600, .height = 60, .alignment = platform::Alignment::topLeading()});
        },
        menutest::resources());
    selection->changed = [&] { area.invalidate(); };
    area.setSize({600, 60});
    Window window(area);
    ASSERT_TRUE(drawnAfter(area, 0));
    ASSERT_TRUE(area.lastLayout()->control("words"));

    // The links are underlined: one stretch each, under their words.
    const auto underPrivacy = selection->underlines("words", text.links[0].start, text.links[0].end);
    const auto underUs = selection->underlines("words", text.links[1].start, text.links[1].end);
    ASSERT_EQ(underPrivacy.size(), 1u);
    ASSERT_EQ(underUs.size(), 1u);
    const auto picture = area.lastDrawing();
    ASSERT_TRUE(picture);
    const double scale = picture->width() / 600.0;
    const platform::Rect line = underPrivacy[0];
    // The underline is drawn 1.5 to 2.5 points under the baseline: between
    // the letters, nothing else is drawn there.
    const auto under = picture->pixel(static_cast<int>((line.x + line.width / 2) * scale),
                                      static_cast<int>((line.y + 2) * scale));
    EXPECT_GT(under.alpha, 100) << "no underline under the link";
    const auto plain = selection->rects("words", 0, 3);  // "See"
    ASSERT_FALSE(plain.empty());
    const auto notUnder = picture->pixel(static_cast<int>((plain[0].x + plain[0].width / 2) * scale),
                                         static_cast<int>((line.y + 2) * scale));
    EXPECT_LT(notUnder.alpha, 100) << "plain words are underlined";

    // A click on each link, in the middle of its words, follows it.
    for (const auto& [stretch, target] : {std::pair{underPrivacy[0], std::string("privacy.html")},
                                          std::pair{underUs[0], std::string("mailto:hello@example.org")}}) {
        const platform::Point p{stretch.x + stretch.width / 2, stretch.y - 4};
        area.pointerMoved(p);
        area.pointerPressed(p);
        area.pointerReleased(p);
        ASSERT_FALSE(followed.empty());
        EXPECT_EQ(followed.back(), target);
    }
    EXPECT_EQ(followed.size(), 2u);
    // A click beside a link, or a drag across one, follows nothing.
    const platform::Rect see = plain[0];
    area.pointerPressed({see.x + 2, see.midY()});
    area.pointerReleased({see.x + 2, see.midY()});
    area.pointerPressed({underPrivacy[0].x + 2, underPrivacy[0].y - 4});
    area.pointerMoved({underPrivacy[0].maxX() - 2, underPrivacy[0].y - 4});
    area.pointerReleased({underPrivacy[0].maxX() - 2, underPrivacy[0].y - 4});
    EXPECT_EQ(followed.size(), 2u);
    EXPECT_FALSE(selection->isEmpty());
    const std::uint64_t drawn = area.drawCount();
    ASSERT_TRUE(drawnAfter(area, drawn));
    menutest::writePNG(*area.lastDrawing(), "Legal-links.png");
}

TEST(LegalSelection, LinksOpenOnlyPagesAndWebOrMailAddresses) {
    LegalView view(Page::license);
    std::vector<std::string> opened;
    view.openAddress = [&](const std::string& address) { opened.push_back(address); };
    view.follow("privacy.html");
    EXPECT_EQ(view.page(), Page::privacy);
    for (const char* target :
         {"https://example.org/terms", "HTTP://example.org", "mailto:hello@example.org", "file:///etc/passwd",
          "javascript:alert(1)", "terms.html", "--help", "https://example.org/a b"})
        view.follow(target);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/terms", "HTTP://example.org",
                                                "mailto:hello@example.org"}));
    EXPECT_EQ(view.page(), Page::privacy);
}
