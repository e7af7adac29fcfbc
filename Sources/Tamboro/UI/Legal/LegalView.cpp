#include "Tamboro/UI/Legal/LegalView.hpp"

#include <algorithm>
#include <regex>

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

constexpr double segmentsHeight = 40 + 30 + 16;  // padding above, the picker, padding below

}  // namespace

std::vector<platform::TextSpan> LegalView::inline_(const std::string& text) {
    // Bold runs and links, whichever comes first; the rest as written.
    static const std::regex markup(R"(\*\*(.+?)\*\*|\[([^\]]+)\]\(([^)\s]+)\))");
    std::vector<platform::TextSpan> spans;
    auto begin = std::sregex_iterator(text.begin(), text.end(), markup);
    std::size_t at = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        const auto start = static_cast<std::size_t>(m.position(0));
        if (start > at) spans.push_back({text.substr(at, start - at)});
        if (m[1].matched) spans.push_back({.text = m[1].str(), .weight = 700});
        else spans.push_back({.text = m[2].str(), .color = Role::mark(), .weight = 600});
        at = start + static_cast<std::size_t>(m.length(0));
    }
    if (at < text.size() || spans.empty()) spans.push_back({text.substr(at)});
    return spans;
}

void LegalView::show(Legal::Page page) {
    if (page == page_) return;
    page_ = page;
    offset_ = 0;  // a new page starts at its top
    changed();
}

void LegalView::scroll(double dy, platform::ViewResources& resources) {
    const double content = fittingSize(document(), resources, {}, width).height;
    const double visible = height - segmentsHeight;
    const double next = std::clamp(offset_ + dy, 0.0, std::max(0.0, content - visible));
    if (next == offset_) return;
    offset_ = next;
    changed();
}

View LegalView::document() const {
    const Legal::Document doc = Legal::document(page_);
    std::vector<View> rows;
    rows.push_back(VStack(leading(4), {styled(Text(doc.title), TypeToken::windowTitle),
                                       styled(Text("Updated " + std::string(Legal::updated)), TypeToken::caption)
                                           .foregroundColor(Role::textMuted())}));
    rows.push_back(styled(Text(inline_(doc.summary)), TypeToken::lead).fixedSize(false, true));
    for (const Legal::Part& part : doc.parts) {
        std::vector<View> group;
        if (part.heading) group.push_back(styled(Text(*part.heading), TypeToken::title));
        for (const Legal::Block& block : part.blocks) {
            if (block.kind == Legal::Block::Kind::text) {
                group.push_back(styled(Text(inline_(block.text)), TypeToken::body).fixedSize(false, true));
                continue;
            }
            std::vector<View> items;
            for (const std::string& item : block.items) {
                items.push_back(HStack(HStackSpec{.alignment = platform::VAlign::firstTextBaseline, .spacing = 8.0},
                                       {styled(Text("\u2022"), TypeToken::body).foregroundColor(Role::textMuted()),
                                        styled(Text(inline_(item)), TypeToken::body).fixedSize(false, true)}));
            }
            group.push_back(VStack(leading(4), std::move(items)));
        }
        rows.push_back(VStack(leading(8), std::move(group)));
    }
    return VStack(leading(24), std::move(rows))
        .frame(platform::FlexFrameSpec{.maxWidth = platform::unbounded, .alignment = platform::Alignment::leading()})
        .padding(EdgeInsets{0, 40, 40, 40})
        .frame(platform::FrameSpec{.width = width});
}

View LegalView::body() {
    LegalView* self = this;  // the host keeps the view while it shows it
    Segments<Legal::Page> picker{.id = "legal.page",
                                 .options = {Legal::allPages.begin(), Legal::allPages.end()},
                                 .value = page_,
                                 .onSelect = [self](const Legal::Page& page) { self->show(page); },
                                 .size = StickerButtonStyle::Size::regular,
                                 .label = [](const Legal::Page& page) {
                                     return std::string(page == Legal::Page::license ? "License" : "Privacy");
                                 }};
    View scrolled = document()
                        .offset(0, -offset_)
                        .frame(platform::FrameSpec{.width = width, .height = height - segmentsHeight,
                                                   .alignment = platform::Alignment::top()})
                        .clipped()
                        .id("legal.document");
    return VStack(leading(0), {picker.view().padding(EdgeInsets{40, 40, 16, 40}), scrolled})
        .frame(platform::FrameSpec{.width = width, .height = height, .alignment = platform::Alignment::top()})
        .foregroundColor(Role::text())
        .background(platform::Fill(platform::ShapeStyle(Role::page())));
}

View legalLinks(std::function<void(Legal::Page)> openLegal, std::function<void()> close) {
    std::vector<View> row;
    for (Legal::Page page : Legal::allPages) {
        if (!row.empty())
            row.push_back(styled(Text("\u00B7"), TypeToken::caption).foregroundColor(Role::textMuted()));
        row.push_back(stickerButton("legal.link." + std::string(Legal::rawValue(page)),
                                    {std::string(Legal::linkTitle(page)), ""},
                                    [openLegal, close, page] {
                                        close();
                                        if (openLegal) openLegal(page);
                                    },
                                    {StickerButtonStyle::Kind::quiet, StickerButtonStyle::Size::compact})
                          .fixedSize());
    }
    return HStack(HStackSpec{.spacing = 0.0}, std::move(row)).padding(platform::edgeLeading, -10);
}

}  // namespace plumi
