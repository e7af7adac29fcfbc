/*
 * Draws a day's reveal steps as a row of dots and puts the same state into words. The dots ask the
 * day about each step, while both texts depend on its next reveal, where none means fully
 * revealed. nextText serves as the visible caption and as the end of the spoken label, so the two
 * agree.
 */
#include "Tamboro/UI/Design/RevealDots.hpp"

#include <vector>

#include "Platform/View/Accessibility.hpp"
#include "Platform/View/Leaves.hpp"
#include "Platform/View/Stacks.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Theme.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"

namespace plumi {

using platform::View;

std::string RevealDots::nextText() const {
    auto next = day.nextReveal();
    if (!next) return "fully revealed";
    return "next: " + std::string(title(*next));
}

std::string RevealDots::accessibilityLabel() const {
    // Tested here as well as in nextText, so a finished day reads as the bare phrase with no count
    // in front.
    if (!day.nextReveal()) return "fully revealed";
    // The total comes from the same list of cases that view loops over, so the spoken count
    // follows the dots if a step is added.
    return std::to_string(day.revealed()) + " of " + std::to_string(EnumCases<RevealStep>::all.size()) + " revealed, " +
           nextText();
}

View RevealDots::view() const {
    // Size and spacing change together: six dots take 6 × 10 + 5 × 6 = 90 across on dark, else 6 ×
    // 8 + 5 × 4 = 68.
    const double size = onDark ? 10 : 8;
    std::vector<View> row;
    for (RevealStep step : EnumCases<RevealStep>::all) {
        View dot = day.shows(step)
                       ? View(platform::ShapeView(platform::ViewShape::circle(), onDark ? Role::go() : Role::mark()))
                       : View(platform::StrokeView(platform::ViewShape::circle(),
                                                   onDark ? platform::ViewColor(Theme::nightMuted()) : Role::line(),
                                                   platform::StrokeStyle{.width = 1.5}, true));
        // Filled and hollow dots get the same frame, so revealing a step does not shift the row.
        row.push_back(dot.frame(platform::FrameSpec{size, size}));
    }
    if (showsNext) {
        // The caption is one more item in the row, so its gap is the row's spacing plus 4: 10 on
        // dark, else 8.
        row.push_back(typeStyle(platform::Text(nextText()), TypeToken::callout)
                          .foregroundColor(Role::textMuted())
                          .padding(platform::edgeLeading, 4));
    }
    // One phrase for the whole row, the next trait included even where it is not shown.
    return platform::accessibleAs(platform::HStack(platform::HStackSpec{.spacing = onDark ? 6.0 : 4.0}, std::move(row)),
                                  {.label = accessibilityLabel()});
}

}  // namespace plumi
