#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Geometry.hpp"
#include "Platform/View/Accessibility.hpp"
#include "Platform/View/TextSettings.hpp"
#include "Platform/View/View.hpp"

namespace plumi {

namespace platform {
class TextLayout;
}

// A link inside a text: the bytes [start, end) of the text open `target`.
struct TextLink {
    std::size_t start = 0;
    std::size_t end = 0;
    std::string target;
    friend bool operator==(const TextLink&, const TextLink&) = default;
};

// A text as styled runs, with where its links lie.
struct LinkedText {
    std::vector<platform::TextSpan> spans;
    std::vector<TextLink> links;
    std::string plain() const;
};

// A place in one of the page's texts: a byte of it.
struct TextPlace {
    std::string text;
    std::size_t at = 0;
    friend bool operator==(const TextPlace&, const TextPlace&) = default;
};

// The one selection of a page of texts: from a place in one text to a place
// in the same or another one, as a drag across paragraphs makes it. It also
// keeps how and where each text was last laid out, so that a point of the
// pointer can be turned into a place in the text under it. The texts run
// in the order they were first laid out, which is reading order.
// Main thread only.
class TextSelection {
public:
    // The first selected text's id; empty when nothing is selected.
    std::string text() const;
    std::size_t anchor() const { return anchor_.at; }
    std::size_t caret() const { return caret_.at; }
    const TextPlace& anchorPlace() const { return anchor_; }
    // The selected bytes of the first selected text, first to last.
    std::pair<std::size_t, std::size_t> range() const;
    // The selected bytes of a text; none when it holds none of the selection.
    std::optional<std::pair<std::size_t, std::size_t>> rangeIn(const std::string& text) const;
    bool isEmpty() const { return anchor_.text.empty() || anchor_ == caret_; }
    // What is selected, as plain text; the texts apart by a line break.
    std::string selectedText() const;

    void select(const std::string& text, std::size_t anchor, std::size_t caret);
    void select(TextPlace anchor, TextPlace caret);
    // From the first text's start to the last one's end.
    void selectAll();
    void clear();
    // Clears the selection and forgets the texts: a new page comes.
    void reset();

    // The place in a text nearest to `point` (in the text's own space, its
    // top left the origin); none before the text was laid out.
    std::optional<std::size_t> placeAt(const std::string& text, platform::Point point) const;
    // The place nearest to `point` in the window's space, in the text under
    // it or, between texts, the nearest one above or below.
    std::optional<TextPlace> placeAt(platform::Point point) const;
    // Where a text stands in the window.
    std::optional<platform::Rect> frameOf(const std::string& text) const;
    // The byte right under `point`, only when the point is on a letter.
    std::optional<std::size_t> letterAt(const std::string& text, platform::Point point) const;
    // Where the bytes [start, end) of a text stand, line by line.
    std::vector<platform::Rect> rects(const std::string& text, std::size_t start, std::size_t end) const;
    // The baselines' stretches under the bytes [start, end), line by line:
    // x, width and the baseline's y.
    std::vector<platform::Rect> underlines(const std::string& text, std::size_t start, std::size_t end) const;

    // Kept by the texts as they are laid out, with their frame in the window.
    void laidOut(const std::string& text, std::shared_ptr<const platform::TextLayout> layout,
                 platform::Rect frame = {});

    // Asked after each change: the host draws again.
    std::function<void()> changed = [] {};

private:
    struct Laid {
        std::shared_ptr<const platform::TextLayout> layout;
        platform::Rect frame;
        std::size_t order = 0;
    };
    const platform::TextLayout* layoutOf(const std::string& text) const;
    std::size_t orderOf(const std::string& text) const;
    std::size_t lengthOf(const std::string& text) const;
    // Anchor and caret, first to last.
    std::pair<TextPlace, TextPlace> ordered() const;

    TextPlace anchor_;
    TextPlace caret_;
    std::map<std::string, Laid> layouts_;
};

struct SelectableTextParts {
    std::string id;
    LinkedText text;
    std::shared_ptr<TextSelection> selection;
    // A click on a link, with its target.
    std::function<void(const std::string&)> openLink;
    // How a screen reader reads it (a heading, with its level); plain text
    // by default, and not at all with no role (a page that reads its text
    // as one).
    platform::AccessibleRole role = platform::AccessibleRole::text;
    int headingLevel = 0;
};

// A text in the environment's text settings that the pointer selects (a
// drag, on into the texts that share its selection, or shift-click to
// extend) and Control-C copies (Control-A selects all the texts); its links are underlined and a click opens them. A
// screen reader reads it as text. It takes no keyboard focus: the window's
// keys copy and select, and Tab goes only to controls.
platform::View selectableText(SelectableTextParts parts);

}  // namespace plumi
