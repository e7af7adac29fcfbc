/*
 * Turns a value within a range into a thumb position and turns pointer, key and screen-reader
 * input back into values. SliderMath holds the arithmetic, and stickerSlider builds the view
 * around it once the offered width is known. The slider keeps no value of its own: input goes out
 * through onChange, and the thumb moves when the caller builds the slider again with the new
 * value.
 */
#include "Tamboro/UI/Design/StickerSlider.hpp"

#include <algorithm>
#include <cmath>

#include "Platform/View/Controls.hpp"
#include "Platform/View/Dynamic.hpp"
#include "Platform/View/Leaves.hpp"
#include "Platform/View/Stacks.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/StickerBackground.hpp"

namespace plumi {

using platform::View;

namespace SliderMath {

namespace {
// The NaN test comes first because std::clamp would hand a NaN straight back. An empty range with
// the value on its bound gives 0 / 0 and so lands on 0.
double unit(double f) { return std::isnan(f) ? 0 : std::clamp(f, 0.0, 1.0); }
}  // namespace

double fraction(double value, double lower, double upper) { return unit((value - lower) / (upper - lower)); }

// With a width of 200 and a fraction of 0.5 the travel is 184 * 0.5 = 92, which puts the thumb's
// centre at 100.
double thumbTravel(double width, double f) { return (width - thumbAllowance) * f; }

double valueAt(double x, double width, double lower, double upper) {
    // Undoes thumbTravel: taking off 8 turns the thumb's centre back into travel. At x = 100 in a
    // width of 200 this is 92 / 184 = 0.5, so a range of 0 to 10 gives 5. Pointers beyond either
    // end are held to that end.
    double f = unit((x - 8) / (width - thumbAllowance));
    return lower + f * (upper - lower);
}

// A step from 9.5 in a range of 0 to 10 would reach 10.5 and is cut to 10.
double increment(double value, double lower, double upper) { return std::min(value + (upper - lower) / 10, upper); }

double decrement(double value, double lower, double upper) { return std::max(value - (upper - lower) / 10, lower); }

}  // namespace SliderMath

View stickerSlider(std::string id, double value, double lower, double upper, std::function<void(double)> onChange) {
    View slider = platform::GeometryReader([id, value, lower, upper, onChange](platform::Size size) {
        const double w = size.width;
        const double x = SliderMath::thumbTravel(w, SliderMath::fraction(value, lower, upper));
        const auto capsule = Theme::capsule();
        const platform::StrokeStyle outline{.width = 2};
        // Layers run back to front. The fill starts 3 in and ends at x + 14, under the thumb,
        // which spans x - 3 to x + 19, so the fill's round end stays hidden. The 22-point thumb
        // shifted by x - 3 has its centre at x + 8, the point valueAt measures from.
        View track = platform::ZStack(
            platform::Alignment::leading(),
            {platform::ShapeView(capsule, Role::field()),
             platform::ShapeView(capsule, Role::mark()).frame(platform::FrameSpec{.width = x + 11}).padding(3),
             platform::StrokeView(capsule, Role::line(), outline, true),
             platform::ShapeView(platform::ViewShape::circle(), Role::field())
                 .overlay(platform::StrokeView(platform::ViewShape::circle(), Role::line(), outline, true))
                 .frame(platform::FrameSpec{22, 22})
                 .offset(x - 3, 0)});
        track = track.frame(platform::FrameSpec{.width = w, .height = 12});
        // The track is only 12 tall, so the rectangle widens the hit area to the full 24 points.
        View label =
            track.frame(platform::FrameSpec{.width = w, .height = 24}).contentShape(platform::ViewShape::rectangle());
        auto drag = [w, lower, upper, onChange](const platform::DragEvent& e) {
            if (onChange) onChange(SliderMath::valueAt(e.location.x, w, lower, upper));
        };
        // Arrows move a tenth of the range, as the adjustable action does.
        auto key = [value, lower, upper, onChange](const platform::KeyEvent& e) {
            // Returning false leaves the key unhandled, so combinations with modifiers are not
            // taken by the slider.
            if (e.modifiers != 0 || !onChange) return false;
            switch (e.key()) {
                case platform::Key::rightArrow:
                case platform::Key::upArrow: onChange(SliderMath::increment(value, lower, upper)); return true;
                case platform::Key::leftArrow:
                case platform::Key::downArrow: onChange(SliderMath::decrement(value, lower, upper)); return true;
                case platform::Key::home: onChange(lower); return true;
                case platform::Key::end: onChange(upper); return true;
                default: return false;
            }
        };
        // Held to the range (and 0 for no number), so the words stay whole.
        const double fraction = upper > lower ? SliderMath::fraction(value, lower, upper) : 0;
        // Rounded to a whole number first, so 0.456 reads as "46 percent" without decimals.
        const std::string percent = std::to_string(static_cast<long long>(std::round(fraction * 100))) + " percent";
        // Its number and bounds too, and the arrows' step.
        const platform::AccessibleRange range{.minimum = lower,
                                              .maximum = upper,
                                              .current = lower + fraction * (upper - lower),
                                              .step = (upper - lower) / 10};
        return View(platform::Control(
            id,
            platform::ControlActions{
                .onDrag = drag,
                .onKey = key,
                // A screen reader's value, or its step up or down.
                .onValue =
                    [lower, upper, onChange](double v) {
                        // The bounds are sorted because std::clamp is undefined when its low bound
                        // exceeds its high one.
                        if (onChange) onChange(std::clamp(v, std::min(lower, upper), std::max(lower, upper)));
                    },
                .accessibility = {.role = platform::AccessibleRole::slider, .value = percent, .range = range}},
            [label](const platform::ControlState&) { return label; }));
    });
    return slider.frame(platform::FrameSpec{.height = 24});
}

}  // namespace plumi
