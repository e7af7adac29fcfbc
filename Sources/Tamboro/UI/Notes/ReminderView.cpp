/*
 * Draws the nudge card for a given moment. body() takes reduced motion, a fixed clock and the
 * note's pose from the environment, and a timeline calls card() with each frame's date. card()
 * turns the elapsed seconds into lid, hang and tide values, then layers the card from the inside
 * out, so the order of the modifiers decides what covers what and what moves together.
 */
#include "Tamboro/UI/Notes/ReminderView.hpp"

#include "Platform/View/Accessibility.hpp"
#include "Platform/View/Dynamic.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/Leaves.hpp"
#include "Platform/View/Stacks.hpp"
#include "PlumiCore/Motion/MotionCurve.hpp"
#include "PlumiCore/Notes/Choreography.hpp"
#include "Tamboro/UI/Design/NoteStage.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Sticker.hpp"
#include "Tamboro/UI/Design/TextModifiers.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"
#include "Tamboro/UI/Notes/FollowAlongView.hpp"
#include "Tamboro/UI/Notes/NoteViewKit.hpp"

namespace plumi {

using platform::View;

namespace {

constexpr Motion::Curve closeFade{0.2, 0.25, 0.1, 0.25, 1.0};

}  // namespace

View ReminderView::card(double t, Time date, bool reduceMotion, const NotePose& notePose) const {
    const auto& follow = toast.followAlong;
    // When still, the choreography values below keep their resting state, whatever `t` is.
    const bool still = !follow || reduceMotion;
    const bool blinks = follow && std::holds_alternative<Toast::Blinks>(*follow);
    const bool posture = follow && std::holds_alternative<Toast::Steps>(*follow);
    const bool breaths = follow && std::holds_alternative<Toast::Breaths>(*follow);

    double shut = blinks && !still ? Choreography::blinkShut(t) : 0;
    // The note's own pose can shut the lids too, even when the card is still; the more closed of
    // the two wins, so 0.3 and 1 give 1.
    shut = std::max(shut, notePose.shut);
    const Choreography::Hang hang = posture && !still ? Choreography::hang(t) : Choreography::Hang{};
    const double level = breaths && !still ? Choreography::breathFill(t) : 0;

    PlumiViewInputs mascot{.day = day,
                           .mood = toast.mood,
                           .reaction = std::nullopt,
                           .pokable = false,
                           .gaze = std::nullopt,
                           .calm = false};
    View words = follow ? FollowAlongView{toast.title, *follow, t, reduceMotion}.body()
                        : typeStyle(platform::Text(toast.title), TypeToken::title).id("followAlong.title");
    View content =
        platform::HStack(
            {.alignment = platform::VAlign::center, .spacing = 12},
            {hopsIn(View(PlumiView(mascot, plumi)).frame(platform::FrameSpec{76.0, 76.0})),
             // The words take their room before the spacer.
             platform::VStack({.alignment = platform::HAlign::leading, .spacing = 8}, {words}).layoutPriority(1),
             platform::Spacer(0)})
            .foregroundColor(Role::text())
            .padding(platform::EdgeInsets{0, 12, 0, 16})
            .frame(platform::FrameSpec{330.0, 102.0});
    // The tide goes behind the mascot and words, the lids over them. The close button is added
    // after both, so closed lids do not cover it.
    if (level > 0) content = content.background(tideFill(level, t));
    if (shut > 0) content = content.overlay(eyelids(shut));
    if (reach) {
        const double since = date - reach->reachedChanged();
        const double eased = closeFade.value(since);
        // The same curve serves both ways: at an eased value of 0.25 the button has opacity 0.25
        // while coming and 0.75 while going.
        const double opacity = reach->reached() ? eased : 1 - eased;
        // Copied into a local so that the button's action owns the callback and does not refer to
        // this view, which may be gone by the time of the click.
        auto onClose = this->onClose;
        View close = noteButton(
            NudgeReach::closeId, ButtonLabel{"", "xmark"},
            [onClose] {
                if (onClose) onClose();
            },
            StickerButtonStyle{.kind = StickerButtonStyle::Kind::quiet,
                               .size = StickerButtonStyle::Size::compact,
                               .onDark = false,
                               .iconOnly = true},
            "Close");
        // The card's own "Close" action stands for it: never read, even
        // while it shows.
        content = content.overlay(
            platform::accessibilityElement(close.padding(8).opacity(opacity), platform::AccessibleChildren::ignore),
            platform::Alignment::topTrailing());
    }
    // One element: the mascot and the words read as one, closed by its action.
    content = platform::accessibilityElement(
        content, platform::AccessibleChildren::combine,
        reach ? platform::AccessibilityInfo{.actionName = "Close", .actionControl = std::string(NudgeReach::closeId)}
              : platform::AccessibilityInfo{});
    // NudgeReach looks up the frame drawn under this id, so the id must stay on the 330 x 102
    // content: put on the outer frame, it would count the empty room around the card as reached.
    View stuck = sticker(content.id(NudgeReach::cardId), Surface::raised, Radius::large, Lift::float_, true, false)
                     .frame(platform::FrameSpec{340.0, 112.0, platform::Alignment::topLeading()});
    if (posture) stuck = stuck.overlay(stringKnot().position(53, 3), platform::Alignment::topLeading());
    // The anchor is the knot's place (53, 3) in a 340 x 112 frame, as fractions, so the card
    // swings about its knot. Keep these numbers in step with the knot's position and the frame.
    // The drop is applied after the turn and so moves the card straight down.
    stuck = stuck.rotationEffect(hang.tilt, platform::UnitPoint{53.0 / 340.0, 3.0 / 112.0}).offset(0, hang.drop);
    // Added after the rotation, the string stays upright while the card tilts. It shares the
    // card's drop: at a drop of 10 its offset goes from -2397 to -2387, and the two move as one.
    if (posture)
        stuck = stuck.background(hangingString().offset(50.5, hang.drop + 3 - 2400), platform::Alignment::topLeading());
    // The 112 point high card sits at the bottom of 146, which leaves 34 points above it. The last
    // frame claims the scaled size, 408 x 175.2 at scale 1.2, matching the w x h that the
    // presenter sizes its window by.
    return stuck.frame(platform::FrameSpec{width, height, platform::Alignment::bottom()})
        .scaleEffect(scale)
        .frame(platform::FrameSpec{width * scale, height * scale});
}

View ReminderView::body() const {
    // The timeline's closure outlives this call, so it works on a copy.
    const ReminderView self = *this;
    return platform::EnvironmentReader([self](const platform::Environment& env) {
        const bool reduceMotion = env[platform::reduceMotionKey];
        const auto clock = env[platform::fixedClockKey];
        const NotePose pose = env[notePoseKey];
        const bool breaths = self.toast.followAlong && std::holds_alternative<Toast::Breaths>(*self.toast.followAlong);
        platform::TimelineDetails details{.minimumInterval = breaths ? 1.0 / 30 : 1.0 / 60,
                                          .paused = !self.toast.followAlong.has_value()};
        return View(platform::TimelineView(details, [self, clock, reduceMotion, pose](Time date) {
            // A fixed clock sets only `t`. `date` is passed on as it is, because the close
            // button's fade is measured from reachedChanged().
            const double t = clock ? clock->now - clock->start : date - self.appeared;
            return self.card(t, date, reduceMotion, pose);
        }));
    });
}

}  // namespace plumi
