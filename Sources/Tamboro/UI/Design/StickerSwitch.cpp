/*
 * Builds a switch whose track colours, knob colour and knob position all follow one progress
 * number, 0 for off and 1 for on. The switch stores no flag: a tap reports the opposite of the
 * flag it was built with, and the caller has to build it again with the new flag for the change to
 * show. The label then decides from the time of the last press whether to animate towards that
 * flag or jump to it.
 */
#include "Tamboro/UI/Design/StickerSwitch.hpp"

#include <algorithm>

#include "Platform/View/Animation.hpp"
#include "Platform/View/Controls.hpp"
#include "Platform/View/Dynamic.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/Leaves.hpp"
#include "Platform/View/Stacks.hpp"
#include "PlumiCore/Motion/MotionSpring.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/StickerBackground.hpp"

namespace plumi {

using platform::View;
using platform::ViewColor;

namespace {

// Shared by the drawn animation and switchKnobPosition, so a change here alters both.
constexpr Motion::Spring flipSpring{0.3, 0.86};

// The spring is underdamped and can run slightly past its ends, so f is held to 0 to 1 before
// mixing. At the exact ends the colour is returned unmixed.
ViewColor between(const ViewColor& off, const ViewColor& on, double f) {
    f = std::clamp(f, 0.0, 1.0);
    if (f == 0) return off;
    if (f == 1) return on;
    return off.mixed(on, f);
}

}  // namespace

const char* switchAccessibilityValue(bool isOn) { return isOn ? "On" : "Off"; }

double switchKnobPosition(bool isOn, std::optional<Time> flipped, Time now) {
    // No flip time counts as a finished spring. Flipping off mirrors the way: at s = 0.25 the knob
    // stands at 0.25 when turning on and at 0.75 when turning off.
    double s = flipped ? flipSpring.value(now - *flipped) : 1;
    return isOn ? s : 1 - s;
}

View stickerSwitch(std::string id, bool isOn, std::function<void(bool)> onChange) {
    auto label = [isOn, key = id + ".flip"](const platform::ControlState& state) {
        return View(platform::EnvironmentReader([isOn, key, state](const platform::Environment& env) {
            // Only a click of this switch slides the knob; a change from
            // elsewhere shows at once.
            const bool clicked = !state.pressed && env[platform::frameTimeKey] - state.pressChanged < 0.5;
            // No animation is passed while pressed or from 0.5 s after the release, so p takes its
            // target directly.
            const auto how = clicked ? std::optional(platform::Animation::spring(flipSpring)) : std::nullopt;
            // The knob with its side padding is 14 + 5 + 5 = 24 wide, so its centre is at 12 when
            // p is 0 and at 28 when p is 1, which is 12 from the far edge of 40. The offset uses p
            // unclamped, so the knob can overshoot a little where the colours cannot.
            return platform::animated<double>(key, isOn ? 1.0 : 0.0, how, [](const double& p) {
                const auto track = Theme::capsule();
                return View(platform::ZStack(
                                platform::Alignment::leading(),
                                {platform::ShapeView(track, between(Role::field(), Role::selected(), p))
                                     .overlay(platform::StrokeView(track, between(Role::line(), Role::selected(), p),
                                                                   platform::StrokeStyle{.width = 2}, true))
                                     .frame(platform::FrameSpec{40, 24}),
                                 platform::ShapeView(platform::ViewShape::circle(),
                                                     between(Role::mark(), Role::onSelected(), p))
                                     .frame(platform::FrameSpec{14, 14})
                                     .padding(platform::edgesHorizontal, 5)
                                     .offset(16 * p, 0)}))
                    .contentShape(track);
            });
        }));
    };
    // The label must be built before this call, because it copies id for its animation key and id
    // is moved away here.
    return platform::Control(std::move(id),
                             platform::ControlActions{.onTap =
                                                          [isOn, onChange] {
                                                              if (onChange) onChange(!isOn);
                                                          },
                                                      .accessibility = {.role = platform::AccessibleRole::toggle,
                                                                        .value = switchAccessibilityValue(isOn),
                                                                        .checked = isOn}},
                             label);
}

}  // namespace plumi
