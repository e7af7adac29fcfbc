#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The app's legal documents, the license agreement and the privacy
// statement, as data with a small inline markup (**bold**, [text](target))
// and two placeholders; and the standalone web page of each. Pure.
namespace plumi::Legal {

enum class Page { license, privacy };
inline constexpr std::array allPages{Page::license, Page::privacy};

std::string_view rawValue(Page page);
// "license" and "privacy" only; case counts.
std::optional<Page> pageFromRawValue(std::string_view raw);
// "license agreement", "privacy".
std::string_view linkTitle(Page page);

// One paragraph, or a bulleted list with one string per item.
struct Block {
    enum class Kind { text, list };
    Kind kind = Kind::text;
    std::string text;
    std::vector<std::string> items;

    static Block paragraph(std::string text) { return {Kind::text, std::move(text), {}}; }
    static Block list(std::vector<std::string> items) { return {Kind::list, {}, std::move(items)}; }
    friend bool operator==(const Block&, const Block&) = default;
};

// A part without a heading continues the page's introduction.
struct Part {
    std::optional<std::string> heading;
    std::vector<Block> blocks;
    friend bool operator==(const Part&, const Part&) = default;
};

struct Document {
    Page page = Page::license;
    std::string title;
    std::string summary;
    std::vector<Part> parts;
    friend bool operator==(const Document&, const Document&) = default;
};

// Who makes the app and how to reach them; empty until known, and the
// documents then show "[owner]" and "[email]".
inline constexpr std::string_view owner = "";
inline constexpr std::string_view email = "";
inline constexpr std::string_view updated = "October 12, 2026";

// The page's document with "{owner}" and "{email}" filled in the summary,
// the paragraphs and the list items.
Document document(Page page);

// The text without markup: bold runs keep their letters, links their text.
std::string plain(std::string_view text);
// The text as HTML: escaped, bold runs and links turned into elements.
std::string html(std::string_view text);
// Escaping alone.
std::string escape(std::string_view text);
// The complete standalone page, written as legal/<raw value>.html.
std::string htmlPage(Page page);

}  // namespace plumi::Legal
