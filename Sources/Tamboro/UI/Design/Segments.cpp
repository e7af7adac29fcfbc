/*
 * Builds a segmented picker as a row of radio-button controls inside one outlined capsule. Each
 * segment's look is fixed while the view is built, from the selected index passed in; a tap only
 * reports its index through onSelect. The picker holds no selection itself, so the caller has to
 * build it again with the new index for the highlight to move.
 */
#include "Tamboro/UI/Design/Segments.hpp"

#include "Platform/View/Accessibility.hpp"
#include "Platform/View/Controls.hpp"
#include "Platform/View/Dynamic.hpp"
#include "Platform/View/Leaves.hpp"
#include "Platform/View/Stacks.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/StickerBackground.hpp"
#include "Tamboro/UI/Design/TextModifiers.hpp"

namespace plumi {

using platform::View;

View segmentsView(const std::string& id, const std::vector<std::string>& labels, std::optional<std::size_t> selected,
                  std::function<void(std::size_t)> onSelect, StickerButtonStyle::Size size) {
    const bool compact = size == StickerButtonStyle::Size::compact;
    // One shape serves the segments, the ground and the outline, so their ends match.
    const auto capsule = Theme::capsule();
    std::vector<View> segments;
    segments.reserve(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // An empty optional equals no index, and neither does one past the last label, so in both
        // cases no segment is highlighted.
        const bool isSelected = selected == i;
        View text = typeStyle(platform::Text(labels[i]), compact ? TypeToken::caption : TypeToken::callout,
                              FontWeight::bold);
        // The order matters: the padding sets the width around the text, the frame then fixes the
        // height, and the capsule behind fills both. With the 3 points around the row, 18 becomes
        // 24 when compact and 24 becomes 30 otherwise.
        text = lowerCased(text)
                   .foregroundColor(isSelected ? Role::onSelected() : Role::text())
                   .padding(platform::edgesHorizontal, compact ? 10 : 12)
                   .frame(platform::FrameSpec{.height = compact ? 18.0 : 24.0})
                   .background(platform::ShapeView(
                       capsule, isSelected ? Role::selected() : platform::ViewColor(platform::Color::clear())))
                   .contentShape(capsule);
        // A choice says its row too ("Appearance: System"): a screen reader
        // lands on it without passing the row's title.
        // A label made once per build: its temporary strings cost nothing that matters.
        // NOLINTBEGIN(performance-inefficient-string-concatenation)
        segments.push_back(platform::EnvironmentReader([id, i, onSelect, isSelected, text,
                                                        choice = labels[i]](const platform::Environment& env) {
            const std::string& row = env[platform::accessibilityKey].label;
            return View(platform::Control(
                id + "." + std::to_string(i),
                platform::ControlActions{.onTap =
                                             [onSelect, i] {
                                                 // An empty callback is allowed and makes the tap do
                                                 // nothing. Tapping the selected segment calls it
                                                 // again with the same index.
                                                 if (onSelect) onSelect(i);
                                             },
                                         .accessibility = {.role = platform::AccessibleRole::radioButton,
                                                           .label = row.empty() ? std::string() : row + ": " + choice,
                                                           .checked = isSelected,
                                                           .selected = isSelected}},
                [text](const platform::ControlState&) { return text; }));
        }));
        // NOLINTEND(performance-inefficient-string-concatenation)
    }
    // The arrows choose the next segment, as in a set of radio buttons.
    return platform::HStack(platform::HStackSpec{.spacing = 0}, std::move(segments))
        .environment(platform::arrowGroupKey, platform::ArrowGroup{.id = id, .presses = true})
        .padding(3)
        .background(platform::ShapeView(capsule, Role::field()))
        .overlay(platform::StrokeView(capsule, Role::line(), platform::StrokeStyle{.width = 2}, true))
        .fixedSize();
}

}  // namespace plumi
