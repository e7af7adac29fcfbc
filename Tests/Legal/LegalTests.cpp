/*
 * Checks the legal pages at three levels: the document and its inline markup, the web page written
 * from it, and the app's own view with its scrolling, page switching and links. The expected
 * strings repeat the pages' wording, so a change to the legal text has to be made here as well.
 * The document tests need no setup, while the view tests go through a fixture that calls for the
 * resources first. The pictures written along the way are not compared with anything; only the
 * assertions decide the result.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "../MenuBar/MenuTesting.hpp"
#include "Tamboro/UI/Legal/Legal.hpp"
#include "Tamboro/UI/Legal/LegalView.hpp"
#include "Support/TextFiles.hpp"

using namespace plumi;
using Legal::Page;

namespace {

using testsupport::lines;

}  // namespace

// The match is exact and case-sensitive: "Privacy" and the empty string give no page instead of
// falling back to a default one.
TEST(LegalDocuments, PagesByRawValue) {
    EXPECT_EQ(Legal::pageFromRawValue("privacy"), Page::privacy);
    EXPECT_EQ(Legal::pageFromRawValue("license"), Page::license);
    EXPECT_EQ(Legal::pageFromRawValue("Privacy"), std::nullopt);
    EXPECT_EQ(Legal::pageFromRawValue(""), std::nullopt);
    EXPECT_EQ(Legal::linkTitle(Page::license), "license agreement");
    EXPECT_EQ(Legal::linkTitle(Page::privacy), "privacy");
}

TEST(LegalDocuments, PlaceholdersAreFilledOutsideHeadings) {
    const Legal::Document doc = Legal::document(Page::license);
    EXPECT_EQ(doc.title, "License agreement");
    // Stops the test here, because front() and back() on an empty list of parts would be undefined
    // behaviour.
    ASSERT_FALSE(doc.parts.empty());
    EXPECT_FALSE(doc.parts.front().heading);
    EXPECT_EQ(doc.parts.front().blocks.front().text,
              "This agreement is between you and [owner], who makes Tamboro (\"we\"). By installing or using "
              "Tamboro, you agree to it.");
    EXPECT_EQ(doc.parts.back().heading, "Questions");
    EXPECT_EQ(doc.parts.back().blocks.front().text, "Email [email].");
    std::vector<std::string> headings;
    // The opening part has no heading and adds nothing, so the list begins with the second part's.
    // Comparing the whole list fixes the order of the headings as well as their wording.
    for (const auto& part : doc.parts)
        if (part.heading) headings.push_back(*part.heading);
    EXPECT_EQ(headings, (std::vector<std::string>{"Please don't", "What's yours, what's ours", "No warranty", "Limits",
                                                  "Ending", "Changes", "Questions"}));
    const Legal::Document privacy = Legal::document(Page::privacy);
    EXPECT_EQ(privacy.summary, "Tamboro doesn't collect anything about you. What it knows stays on your computer.");
    // This block is a list, so its content is in items. The loop below then looks through each
    // block's text, where a remaining '{' would mean a placeholder that was not filled in.
    EXPECT_EQ(privacy.parts[1].blocks[1].items.size(), 5u);
    for (const auto& part : privacy.parts)
        for (const auto& block : part.blocks) EXPECT_EQ(block.text.find('{'), std::string::npos);
}

TEST(LegalDocuments, Markup) {
    struct Case {
        const char* text;
        const char* plain;
        const char* html;
    };
    // Markup that is not complete stays as typed: a single ** has no partner, **** has nothing
    // between its pairs, and a link target may not contain a space. The source is plain text, not
    // HTML, so the & of "&amp;" is escaped once more and gives "&amp;amp;".
    const Case cases[] = {
        {"a & b < c", "a & b < c", "a &amp; b &lt; c"},
        {"say \"hi\" > there", "say \"hi\" > there", "say &quot;hi&quot; &gt; there"},
        {"**one** and **two**", "one and two", "<strong>one</strong> and <strong>two</strong>"},
        {"a lone ** pair", "a lone ** pair", "a lone ** pair"},
        {"****", "****", "****"},
        {"see [page](page.html).", "see page.", "see <a href=\"page.html\">page</a>."},
        {"no [link](a b)", "no [link](a b)", "no [link](a b)"},
        {"**bold** then [it](x.html)", "bold then it", "<strong>bold</strong> then <a href=\"x.html\">it</a>"},
        {"&amp;", "&amp;", "&amp;amp;"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Legal::plain(c.text), c.plain) << c.text;
        EXPECT_EQ(Legal::html(c.text), c.html) << c.text;
    }
}

TEST(LegalDocuments, WebPageForm) {
    const auto page = lines(Legal::htmlPage(Page::license));
    // The fixed head below is 27 lines and two more are read after it, so more than 30 lines keeps
    // those indexes in range.
    ASSERT_GT(page.size(), 30u);
    const std::vector<std::string> head{
        "<!doctype html>", "<html lang=\"en\">", "<head>", "<meta charset=\"utf-8\">",
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
        "<title>License agreement \u00B7 tamboro</title>",
        "<meta name=\"description\" content=\"The terms for using Tamboro, in plain words.\">",
        "<link rel=\"icon\" href=\"../brand/favicon-32.png\">", "<link rel=\"stylesheet\" href=\"../css/site.css\">",
        "<style>", "  .legal { max-width: 720px; padding-block: 48px 96px; }",
        "  .legal nav { margin-bottom: 40px; font-weight: 700; }", "  .legal h1 { margin: 0 0 6px; }",
        "  .legal h2 { font-family: var(--display); font-weight: 800; font-size: 24px; margin: 36px 0 8px; }",
        "  .legal p, .legal li { font-size: 18px; line-height: 1.55; }",
        "  .legal ul { padding-left: 1.2em; list-style: disc; }", "  .legal a { color: inherit; }", "</style>",
        "</head>", "<body class=\"paper\">", "<main class=\"wrap legal\">",
        "<nav><a href=\"../\">\u2190 tamboro</a> &nbsp; <b>license agreement</b> \u00B7 <a "
        "href=\"privacy.html\">privacy</a></nav>",
        "<h1 class=\"h2\">License agreement</h1>", "<p class=\"fine\">Updated October 12, 2026</p>",
        "<p class=\"body-l\">The terms for using Tamboro, in plain words.</p>",
        // The opening part has no heading: its paragraph follows at once.
        "<p>This agreement is between you and [owner], who makes Tamboro (&quot;we&quot;). By installing or using "
        "Tamboro, you agree to it.</p>",
        "<h2>Please don't</h2>",  // apostrophes are left alone
    };
    for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(page[i], head[i]) << i;
    EXPECT_EQ(page[head.size()], "<ul>");
    // Compares the indent and the tag only, six characters, which leaves the item's wording free
    // to change.
    EXPECT_EQ(page[head.size() + 1].substr(0, 6), "  <li>");
    EXPECT_EQ(page[page.size() - 3], "</main>");
    EXPECT_EQ(page[page.size() - 2], "</body>");
    EXPECT_EQ(page[page.size() - 1], "</html>");
    // The split lines end with </html> and don't show whether a newline follows, so the unsplit
    // text is checked for it.
    EXPECT_EQ(Legal::htmlPage(Page::license).back(), '\n');

    const auto privacy = lines(Legal::htmlPage(Page::privacy));
    // Index 21 is the nav line, as in the list above. The links keep their order on both pages;
    // the page being shown is bold and the other is a link.
    EXPECT_EQ(privacy[21],
              "<nav><a href=\"../\">\u2190 tamboro</a> &nbsp; <a href=\"license.html\">license "
              "agreement</a> \u00B7 <b>privacy</b></nav>");
}

TEST(LegalDocuments, InlineTextKeepsWhatIsNotMarkup) {
    auto spans = LegalView::inline_("a **b** [c](d.html) **");
    // The five are "a ", bold "b", the space between, the link "c", and " **", whose lone marker
    // stays in the text.
    ASSERT_EQ(spans.size(), 5u);
    EXPECT_EQ(spans[0].text, "a ");
    EXPECT_EQ(spans[1].text, "b");
    EXPECT_EQ(spans[1].weight, 700);
    EXPECT_EQ(spans[3].text, "c");
    EXPECT_TRUE(spans[3].color.has_value());
    EXPECT_EQ(spans[4].text, " **");
    auto plain = LegalView::inline_("[broken](a b) **x");
    // A failed link and an unclosed bold don't split the text: it stays one span, with its
    // markers.
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].text, "[broken](a b) **x");
}

class LegalViewTest : public ::testing::Test {
protected:
    void SetUp() override { menutest::resources(); }
};

TEST_F(LegalViewTest, RendersBothPagesAndStartsANewPageAtItsTop) {
    using namespace menutest;
    LegalView view(Page::license);
    int changes = 0;
    view.changed = [&] { ++changes; };
    const platform::Size size{LegalView::width, LegalView::height};
    for (ColorScheme colors : {ColorScheme::light, ColorScheme::dark}) {
        for (Page page : Legal::allPages) {
            view.show(page);
            auto layout = layOut(view.body(), size, scheme(colors));
            EXPECT_TRUE(layout.find("legal.document"));
            writePNG(draw(view.body(), size, scheme(colors), renderTime, 2),
                     std::string("Legal-") + std::string(Legal::rawValue(page)) +
                         (colors == ColorScheme::dark ? "-dark" : "") + ".png");
        }
    }
    // The loop leaves whichever page comes last in allPages, so the page is set again. The count
    // is taken after that, which keeps the loop's own notifications out of the check at the end.
    view.show(Page::license);
    const int before = changes;
    view.scroll(200, resources());
    EXPECT_DOUBLE_EQ(view.scrollOffset(), 200);
    view.scroll(1e6, resources());  // held at the end of the document
    const double end = view.scrollOffset();
    // An end beyond 200 also shows that the first scroll was within the range and was not cut
    // short.
    EXPECT_GT(end, 200);
    EXPECT_LT(end, 3000);
    writePNG(draw(view.body(), size, scheme(ColorScheme::light), renderTime, 2), "Legal-license-end.png");
    view.scroll(-1e6, resources());
    EXPECT_DOUBLE_EQ(view.scrollOffset(), 0);
    // Moves away from the top first; otherwise the offset of 0 after show() would prove nothing.
    view.scroll(300, resources());
    view.show(Page::privacy);
    EXPECT_DOUBLE_EQ(view.scrollOffset(), 0);
    EXPECT_GT(changes, before);

    // The switcher's segments change the page.
    auto layout = layOut(view.body(), size);
    layout.control("legal.page.0")->actions->onTap();
    EXPECT_EQ(view.page(), Page::license);
}

TEST_F(LegalViewTest, LinksCloseTheHostThenOpenThePage) {
    std::vector<std::string> calls;
    // Both callbacks write to the same list, so one comparison checks that each ran exactly once
    // and that the close came before the page.
    auto links = legalLinks([&](Page page) { calls.push_back(std::string(Legal::rawValue(page))); },
                            [&] { calls.push_back("close"); });
    auto layout = menutest::layOut(links, {400, 40});
    // Stops the test if the link was not laid out, before the next line dereferences it.
    ASSERT_TRUE(layout.control("legal.link.privacy"));
    layout.control("legal.link.privacy")->actions->onTap();
    EXPECT_EQ(calls, (std::vector<std::string>{"close", "privacy"}));
}
