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

// The one selection of a page of texts: which text, and from where to
// where as bytes of it. It also keeps how each text was last laid out, so
// that a point of the pointer can be turned into a place in the text.
// Main thread only.
class TextSelection {
public:
    // The selected text's id; empty when nothing is selected.
    const std::string& text() const { return text_; }
    std::size_t anchor() const { return anchor_; }
    std::size_t caret() const { return caret_; }
    // The selected bytes, first to last; empty when nothing is selected.
    std::pair<std::size_t, std::size_t> range() const;
    bool isEmpty() const { return range().first == range().second; }
    // What is selected, as plain text.
    std::string selectedText() const;

    void select(const std::string& text, std::size_t anchor, std::size_t caret);
    void clear();

    // The place in a text nearest to `point` (in the text's own space, its
    // top left the origin); none before the text was laid out.
    std::optional<std::size_t> placeAt(const std::string& text, platform::Point point) const;
    // The byte right under `point`, only when the point is on a letter.
    std::optional<std::size_t> letterAt(const std::string& text, platform::Point point) const;
    // Where the bytes [start, end) of a text stand, line by line.
    std::vector<platform::Rect> rects(const std::string& text, std::size_t start, std::size_t end) const;
    // The baselines' stretches under the bytes [start, end), line by line:
    // x, width and the baseline's y.
    std::vector<platform::Rect> underlines(const std::string& text, std::size_t start, std::size_t end) const;

    // Kept by the texts as they are laid out.
    void laidOut(const std::string& text, std::shared_ptr<const platform::TextLayout> layout);

    // Asked after each change: the host draws again.
    std::function<void()> changed = [] {};

private:
    const platform::TextLayout* layoutOf(const std::string& text) const;

    std::string text_;
    std::size_t anchor_ = 0;
    std::size_t caret_ = 0;
    std::map<std::string, std::shared_ptr<const platform::TextLayout>> layouts_;
};

struct SelectableTextParts {
    std::string id;
    LinkedText text;
    std::shared_ptr<TextSelection> selection;
    // A click on a link, with its target.
    std::function<void(const std::string&)> openLink;
};

// A text in the environment's text settings that the pointer selects (a
// drag, or shift-click to extend) and Control-C copies (Control-A selects
// it all); its links are underlined and a click opens them. A screen
// reader reads it as text.
platform::View selectableText(SelectableTextParts parts);

}  // namespace plumi
