/*
 * Draws the bar in three layers and describes it to assistive technologies as one element. The
 * drawing needs the offered width in points, so it sits in a geometry reader, which passes that
 * width to fillWidth. The same value feeds the fill, the spoken text and the numeric range, but
 * only the text gets it unclamped.
 */
#include "Tamboro/UI/Design/ProgressBar.hpp"

#include <algorithm>
#include <cmath>

#include "Platform/View/Accessibility.hpp"
#include "Platform/View/Dynamic.hpp"
#include "Platform/View/Leaves.hpp"
#include "Platform/View/Stacks.hpp"
#include "Tamboro/UI/Design/PercentText.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/StickerBackground.hpp"

namespace plumi {

using platform::View;

double ProgressBar::fillWidth(double width, double value) {
    // Tested first because comparisons with NaN are false, so the clamp would not bring it into
    // range.
    double f = std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0);
    // The 6 is the padding of 3 on both sides of the fill. A bar 206 wide has 200 to fill: 0.42
    // gives 84, while 0.01 gives 2 and is raised to 8.
    return std::max(8.0, (width - 6) * f);
}

namespace {

View drawing(const ProgressBar& self) {
    return View(platform::GeometryReader([self](platform::Size size) {
               const auto capsule = Theme::capsule();
               // A job's colour comes first, so onPop then decides only the well and the outer
               // outline.
               platform::ViewColor fillColor = self.job ? fill(*self.job) : (self.onPop ? Role::onPop() : Role::mark());
               View bar = platform::ShapeView(capsule, fillColor);
               if (self.job) {
                   platform::ViewColor edge = isPop(*self.job) ? Role::onPop() : Role::line();
                   bar = bar.overlay(platform::StrokeView(capsule, edge, platform::StrokeStyle{.width = 1.5}, true));
               }
               // The width is set before the padding, so the 3 points go around the fill instead
               // of being taken out of it.
               bar = bar.frame(platform::FrameSpec{.width = ProgressBar::fillWidth(size.width, self.value)}).padding(3);
               // Back to front: the well, the fill, then the outline. The leading alignment keeps
               // the fill's start in place while its width grows.
               return View(platform::ZStack(
                               platform::Alignment::leading(),
                               {platform::ShapeView(capsule, self.onPop ? Role::popWell() : Role::field()), bar,
                                platform::StrokeView(capsule, self.onPop ? Role::onPop() : Role::line(),
                                                     platform::StrokeStyle{.width = 2}, true)}))
                   .frame(platform::FrameSpec{.width = size.width, .height = 16});
           }))
        .frame(platform::FrameSpec{.height = 16});
}

}  // namespace

View ProgressBar::view() const {
    // The words say the value as it is (past the end too); the number stays
    // within the bar's bounds.
    const double done = std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0);
    return platform::accessibleAs(
        drawing(*this), {.role = platform::AccessibleRole::progressBar,
                         .label = label.value_or(""),
                         .value = percentText(value),
                         .range = platform::AccessibleRange{.minimum = 0, .maximum = 100, .current = done * 100}});
}

}  // namespace plumi
