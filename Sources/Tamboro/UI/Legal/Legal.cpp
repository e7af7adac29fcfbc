/*
 * Holds the wording of both legal documents as data and renders it. A page starts in document(),
 * which builds the chosen text anew and fills its placeholders; plain() and html() then turn the
 * inline markup of a single string into bare words or elements. htmlPage() runs the whole chain
 * and adds the frame of the web page around it. Nothing is kept between calls but the two compiled
 * patterns.
 */
#include "Tamboro/UI/Legal/Legal.hpp"

#include <regex>

namespace plumi::Legal {

namespace {

// The lazy match ends a run at the nearest closing pair of asterisks, so two bold words in one
// sentence give two runs and not one long one. A run needs at least one character. The pattern is
// compiled on the first call and reused.
const std::regex& boldPattern() {
    static const std::regex pattern(R"(\*\*(.+?)\*\*)");
    return pattern;
}

// Group 1 is the words, group 2 the target. The target ends at the first closing parenthesis and
// may hold no space; a link written otherwise stays in the text as it is.
const std::regex& linkPattern() {
    static const std::regex pattern(R"(\[([^\]]+)\]\(([^)\s]+)\))");
    return pattern;
}

// Replaces every occurrence from left to right. The search text must not be empty, as an empty one
// matches at every position and the loop would not end.
void replaceAll(std::string& text, std::string_view what, std::string_view with) {
    std::size_t at = 0;
    while ((at = text.find(what, at)) != std::string::npos) {
        text.replace(at, what.size(), with);
        // Goes on after the inserted text. Without this, replacing an ampersand with an entity
        // that starts with one would find its own result again forever.
        at += with.size();
    }
}

// The owner goes in first, so an owner text that itself contained the email placeholder would have
// that filled too.
std::string filled(std::string text) {
    const std::string ownerText = owner.empty() ? "[owner]" : std::string(owner);
    const std::string emailText = email.empty() ? "[email]" : std::string(email);
    replaceAll(text, "{owner}", ownerText);
    replaceAll(text, "{email}", emailText);
    return text;
}

Part part(std::optional<std::string> heading, std::vector<Block> blocks) {
    return {std::move(heading), std::move(blocks)};
}
// The text is markup source: it may use bold runs, links and the two placeholders.
Block p(std::string text) { return Block::paragraph(std::move(text)); }

// The values follow the field order of Document: page, title, summary, parts. Neighbouring string
// literals join with nothing between them, so each piece carries its own space at the end.
Document license() {
    return {Page::license,
            "License agreement",
            "The terms for using Tamboro, in plain words.",
            {
                part(std::nullopt, {p("This agreement is between you and {owner}, who makes Tamboro (\"we\"). By "
                                      "installing or using Tamboro, you agree to it.")}),
                part("Please don't", {Block::list({"Copy, change, take apart or reverse engineer the app.",
                                                   "Pass the app on to others, or use it to break the law."})}),
                part("What's yours, what's ours",
                     {p("Your Plumis, breaks, stats and settings are **yours**, and they stay on your computer."),
                      p("Tamboro itself, Plumi and all of its art included, belongs to us. This agreement lets you "
                        "use the app; it doesn't hand over any ownership.")}),
                part("No warranty",
                     {p("We work hard to make Tamboro reliable, but it comes **as is**, without warranties of any "
                        "kind, as far as the law allows."),
                      p("Tamboro is a friendly reminder to take breaks, not medical advice. If your eyes, back or "
                        "wrists hurt, please see a professional.")}),
                part("Limits", {p("As far as the law allows, we aren't liable for indirect or consequential losses, "
                                  "and our total liability is limited.")}),
                part("Ending", {p("You may use Tamboro for as long as you follow this agreement. If you break it, "
                                  "that right ends and you must stop using Tamboro. You can stop anytime by "
                                  "deleting the app.")}),
                part("Changes", {p("If we change this agreement, we'll update the date at the top. The change applies "
                                   "to versions released after it.")}),
                part("Questions", {p("Email {email}.")}),
            }};
}

Document privacy() {
    return {
        Page::privacy,
        "Privacy",
        "Tamboro doesn't collect anything about you. What it knows stays on your computer.",
        {
            part("What stays on your computer",
                 {p("Your Plumis, breaks, streak, stats and settings live in one folder on your computer "
                    "(~/.local/share/Tamboro). We never see any of it. Delete the app and that folder, and it's "
                    "all gone.")}),
            part("What the app looks at",
                 {p("To hold a break while you're busy, Tamboro checks a few on/off signals on your computer, in the "
                    "moment:"),
                  Block::list({"how long since you last typed or moved the mouse (never what you typed)",
                               "whether the mic or camera is in use, and by which app",
                               "whether your screen is being shared or recorded, and by which app",
                               "whether a video is keeping your screen awake",
                               "which app is in front, for full-screen games and the focus apps you pick"}),
                  p("It doesn't record your screen, your audio or your keystrokes, and none of this leaves your "
                    "computer.")}),
            part("What goes online",
                 {p("Nothing. The app has no analytics, no crash reports, no ads and no trackers.")}),
            part("The website",
                 {p("Tamboro's website sets no cookies and has no analytics or trackers. Like any website, its "
                    "host may keep basic server logs, such as IP addresses, for security.")}),
            part("Your choices",
                 {p("To delete everything Tamboro keeps on your computer, delete the app and its folder.")}),
            part("Children", {p("Tamboro isn't made for children under 13, and we don't knowingly collect anything "
                                "from them.")}),
            part("Changes", {p("If this page changes, we'll update the date at the top. Tamboro will never start "
                               "sending more about you without telling you first.")}),
            part("Questions", {p("Email {email}.")}),
        }};
}

}  // namespace

// This name is also the file name, before the extension, in the links htmlPage() writes and in
// those LegalView::follow() recognises, so a change here changes both. Every page but the license
// takes the second branch, as in linkTitle() and document(); a new page needs its own case in
// each.
std::string_view rawValue(Page page) { return page == Page::license ? "license" : "privacy"; }

// The inverse of rawValue(); the two must be kept in step.
std::optional<Page> pageFromRawValue(std::string_view raw) {
    if (raw == "license") return Page::license;
    if (raw == "privacy") return Page::privacy;
    return std::nullopt;
}

std::string_view linkTitle(Page page) { return page == Page::license ? "license agreement" : "privacy"; }

Document document(Page page) {
    // A fresh copy, so filling it in place leaves nothing behind for the next call.
    Document doc = page == Page::license ? license() : privacy();
    doc.summary = filled(doc.summary);
    // Titles and headings are not filled: a placeholder written there would show as it stands.
    for (Part& part : doc.parts) {
        for (Block& block : part.blocks) {
            block.text = filled(block.text);
            for (std::string& item : block.items) item = filled(item);
        }
    }
    return doc;
}

// Two passes, so nested markup is removed as well: a link inside a bold run, or a bold run inside
// a link's words, ends as the bare words. Nothing is escaped here; htmlPage() does that
// afterwards.
std::string plain(std::string_view text) {
    std::string out = std::regex_replace(std::string(text), boldPattern(), "$1");
    return std::regex_replace(out, linkPattern(), "$1");
}

std::string escape(std::string_view text) {
    std::string out(text);
    // The ampersand first, so the entities added next stay as they are.
    replaceAll(out, "&", "&amp;");
    replaceAll(out, "<", "&lt;");
    replaceAll(out, ">", "&gt;");
    // Needed for text that goes inside a double-quoted attribute, as the page's description does.
    // Single quotes stay as they are, so the result does not suit a single-quoted attribute.
    replaceAll(out, "\"", "&quot;");
    return out;
}

std::string html(std::string_view text) {
    // Escaping has to come first, or it would turn the elements added here back into visible text.
    // It leaves asterisks, brackets and parentheses alone, so both patterns still match, and a
    // quote in a link's target is already an entity when it lands in the href.
    std::string out = std::regex_replace(escape(text), boldPattern(), "<strong>$1</strong>");
    return std::regex_replace(out, linkPattern(), "<a href=\"$2\">$1</a>");
}

std::string htmlPage(Page page) {
    const Document doc = document(page);
    std::string links;
    for (Page each : allPages) {
        // The list is empty only before the first page, so the dot stands between links and never
        // at an end.
        if (!links.empty()) links += " \u00B7 ";
        // The page being written names itself in bold; the other is linked by bare file name, so
        // both files must lie in the same folder.
        if (each == page) links += "<b>" + std::string(linkTitle(each)) + "</b>";
        else links += "<a href=\"" + std::string(rawValue(each)) + ".html\">" + std::string(linkTitle(each)) + "</a>";
    }
    std::string out;
    auto line = [&out](const std::string& text) { out += text + "\n"; };
    line("<!doctype html>");
    line("<html lang=\"en\">");
    line("<head>");
    line("<meta charset=\"utf-8\">");
    line("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
    line("<title>" + escape(doc.title) + " \u00B7 tamboro</title>");
    // Markup is removed before escaping, since an attribute cannot hold elements.
    line("<meta name=\"description\" content=\"" + escape(plain(doc.summary)) + "\">");
    // These paths climb one level, so the page must lie one folder below the one that holds brand
    // and css.
    line("<link rel=\"icon\" href=\"../brand/favicon-32.png\">");
    line("<link rel=\"stylesheet\" href=\"../css/site.css\">");
    line("<style>");
    line("  .legal { max-width: 720px; padding-block: 48px 96px; }");
    line("  .legal nav { margin-bottom: 40px; font-weight: 700; }");
    line("  .legal h1 { margin: 0 0 6px; }");
    line("  .legal h2 { font-family: var(--display); font-weight: 800; font-size: 24px; margin: 36px 0 8px; }");
    line("  .legal p, .legal li { font-size: 18px; line-height: 1.55; }");
    line("  .legal ul { padding-left: 1.2em; list-style: disc; }");
    line("  .legal a { color: inherit; }");
    line("</style>");
    line("</head>");
    line("<body class=\"paper\">");
    line("<main class=\"wrap legal\">");
    line("<nav><a href=\"../\">\u2190 tamboro</a> &nbsp; " + links + "</nav>");
    line("<h1 class=\"h2\">" + escape(doc.title) + "</h1>");
    line("<p class=\"fine\">Updated " + escape(updated) + "</p>");
    line("<p class=\"body-l\">" + html(doc.summary) + "</p>");
    for (const Part& part : doc.parts) {
        // Headings, like the title, are escaped but not read as markup: asterisks in them would
        // show.
        if (part.heading) line("<h2>" + escape(*part.heading) + "</h2>");
        for (const Block& block : part.blocks) {
            if (block.kind == Block::Kind::text) {
                line("<p>" + html(block.text) + "</p>");
                continue;
            }
            line("<ul>");
            for (const std::string& item : block.items) line("  <li>" + html(item) + "</li>");
            line("</ul>");
        }
    }
    line("</main>");
    line("</body>");
    line("</html>");
    return out;
}

}  // namespace plumi::Legal
