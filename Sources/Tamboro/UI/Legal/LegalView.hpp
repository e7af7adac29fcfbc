#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Platform/View/Clipboard.hpp"
#include "Platform/View/Input.hpp"
#include "Platform/View/TextSettings.hpp"
#include "Platform/View/View.hpp"
#include "Platform/View/ViewResources.hpp"
#include "Tamboro/UI/Legal/Legal.hpp"
#include "Tamboro/UI/Legal/SelectableText.hpp"

namespace plumi {

// The content of the legal window: a switcher between the pages over the
// page's document, which scrolls and whose texts can be selected and
// copied; its links are underlined and open on a click. Keeps the page
// shown, how far it is scrolled and the selection; a new page starts at its
// top with nothing selected. Main thread only.
class LegalView {
public:
    static constexpr double width = 560;
    static constexpr double height = 640;

    explicit LegalView(Legal::Page page) : page_(page) {}

    Legal::Page page() const { return page_; }
    void show(Legal::Page page);
    double scrollOffset() const { return offset_; }
    // Scrolls by `dy` points (down when positive), kept within the document.
    void scroll(double dy, platform::ViewResources& resources);
    // Asked after each change of page, scroll or selection: the host draws again.
    std::function<void()> changed = [] {};
    // Opens a web or mail address; the desktop's default app by default.
    std::function<void(const std::string&)> openAddress;
    // What a click on a link does: a legal page's web page ("privacy.html")
    // shows that page here, a web or mail address opens outside; any other
    // target is left alone.
    void follow(const std::string& target);
    const TextSelection& selection() const { return *selection_; }
    // The window's keys that no control took: Control-A selects the whole
    // page, Control-C copies the selection, Space pages down (Shift-Space up).
    bool key(const platform::KeyEvent& key, platform::ViewResources& resources);
    // The keys that scroll the page as a text view's do, whatever has the
    // focus: the arrows up and down by a line, Page Up and Page Down by a
    // page, Home and End (with Control too) to the ends.
    bool scrollKey(const platform::KeyEvent& key, platform::ViewResources& resources);
    static constexpr double lineStep = 40;
    // What a page step moves: the visible part less a line, which stays.
    static double pageStep();

    // The page as plain text, one line per title, paragraph, heading and
    // list item: what a screen reader reads.
    std::string pageText() const;

    platform::View body();
    // The document alone, at its full height.
    platform::View document();

    // A document text as styled runs: bold runs bold, links in the link
    // colour; text that holds no markup stays as written.
    static std::vector<platform::TextSpan> inline_(const std::string& text);
    // The same, with where its links lie and what they open.
    static LinkedText linked(const std::string& text);

private:
    Legal::Page page_;
    double offset_ = 0;
    std::shared_ptr<TextSelection> selection_ = std::make_shared<TextSelection>();
    // The host's clipboard, as the page was last laid out with it.
    std::shared_ptr<std::shared_ptr<platform::TextClipboard>> clipboard_ =
        std::make_shared<std::shared_ptr<platform::TextClipboard>>();
};

// A row of links to the legal pages: choosing one calls `close`, then
// `openLegal` with the page.
platform::View legalLinks(
    std::function<void(Legal::Page)> openLegal, std::function<void()> close = [] {});

}  // namespace plumi
