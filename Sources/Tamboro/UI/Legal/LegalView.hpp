#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Platform/View/TextSettings.hpp"
#include "Platform/View/View.hpp"
#include "Platform/View/ViewResources.hpp"
#include "Tamboro/UI/Legal/Legal.hpp"

namespace plumi {

// The content of the legal window: a switcher between the pages over the
// page's document, which scrolls. Keeps the page shown and how far it is
// scrolled; a new page starts at its top. Main thread only.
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
    // Asked after each change of page or scroll: the host draws again.
    std::function<void()> changed = [] {};

    platform::View body();
    // The document alone, at its full height.
    platform::View document() const;

    // A document text as styled runs: bold runs bold, links in the link
    // colour; text that holds no markup stays as written.
    static std::vector<platform::TextSpan> inline_(const std::string& text);

private:
    Legal::Page page_;
    double offset_ = 0;
};

// A row of links to the legal pages: choosing one calls `close`, then
// `openLegal` with the page.
platform::View legalLinks(std::function<void(Legal::Page)> openLegal, std::function<void()> close = [] {});

}  // namespace plumi
