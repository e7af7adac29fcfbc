/*
 * Builds the view tree of one plain toast card from the toast's data. body() works from the inside
 * out: the mascot beside the texts, then the close button and chevron laid over that row, then the
 * sticker ground, the hover tracker and last the button that spans the card. It changes none of
 * the view's fields, so a changed toast needs a new call.
 */
#include "Tamboro/UI/Notes/ToastView.hpp"

#include "Platform/View/Controls.hpp"
#include "Platform/View/Leaves.hpp"
#include "Platform/View/Stacks.hpp"
#include "Tamboro/UI/Design/NoteStage.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Sticker.hpp"
#include "Tamboro/UI/Design/TextModifiers.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"
#include "Tamboro/UI/Notes/NoteViewKit.hpp"

namespace plumi {

using platform::View;

namespace {

View chevron() {
    const auto circle = platform::Shape::capsule(platform::CornerStyle::circular);
    View dot = platform::ZStack({
        platform::ShapeView(platform::ViewShape::circle(), Role::go()),
        platform::StrokeView(platform::ViewShape::circle(), Role::onPop(), platform::StrokeStyle{.width = 2}, true),
        platform::SymbolView("chevron.right", 13).foregroundColor(Role::onPop()),
    });
    return keyline(dot.frame(platform::FrameSpec{24.0, 24.0}), circle, true);
}

}  // namespace

View ToastView::body() const {
    // Drives both the chevron and the choice of which part of the text keeps 24 free on its
    // trailing side.
    const bool hasAction = toast.action.has_value();
    PlumiViewInputs mascot{.day = day,
                           .mood = toast.mood,
                           .reaction = std::nullopt,
                           .pokable = false,
                           .gaze = std::nullopt,
                           .calm = false};
    // The title makes room for the close button by itself only when there is no action. With an
    // action the whole text column is inset by 24 instead, so a closable toast with an action is
    // inset once, not 24 + 24 = 48.
    View title = minimumScale(lineLimit(typeStyle(platform::Text(toast.title), TypeToken::title), 1), 0.85)
                     .padding(platform::edgeTrailing, toast.closable && !hasAction ? 24 : 0)
                     .id(titleId);
    std::vector<View> lines{title};
    if (toast.subtitle) {
        lines.push_back(lineLimit(typeStyle(platform::Text(*toast.subtitle), TypeToken::callout), 2)
                            .foregroundColor(Role::textMuted())
                            .id(subtitleId));
    }
    View texts = platform::VStack({.alignment = platform::HAlign::leading, .spacing = 2}, lines)
                     .frame(platform::FlexFrameSpec{.maxWidth = platform::unbounded,
                                                    .alignment = platform::Alignment::leading()})
                     .padding(platform::edgeTrailing, hasAction ? 24 : 0);
    View row = platform::HStack({.alignment = platform::VAlign::center, .spacing = 12},
                                {hopsIn(View(PlumiView(mascot, plumi)).frame(platform::FrameSpec{56.0, 56.0})), texts})
                   .foregroundColor(Role::text())
                   .padding(platform::EdgeInsets{12, 16, 12, 16});
    // The close button and chevron are overlays, so they take no width from the row; the trailing
    // insets above keep the texts clear of them.
    if (toast.closable) {
        row = row.overlay(noteButton(closeId, ButtonLabel{"", "xmark"}, onClose,
                                     StickerButtonStyle{.kind = StickerButtonStyle::Kind::quiet,
                                                        .size = StickerButtonStyle::Size::compact,
                                                        .onDark = false,
                                                        .iconOnly = true},
                                     "Close")
                              .padding(8),
                          platform::Alignment::topTrailing());
    }
    if (hasAction) {
        row = row.overlay(chevron().id(chevronId).padding(platform::EdgeInsets{0, 0, 12, 8}),
                          platform::Alignment::bottomTrailing());
    }
    View card = sticker(row, Surface::raised, Radius::large, Lift::float_, true, false);
    card = pointerHover(card, "toast.hover", onHover);
    // The click handler holds its own copy of onTap, so it does not depend on this ToastView still
    // existing when the click comes. An empty onTap makes the click do nothing.
    auto tap = onTap;
    return platform::Button(
        cardId,
        [tap] {
            if (tap) tap();
        },
        card);
}

}  // namespace plumi
