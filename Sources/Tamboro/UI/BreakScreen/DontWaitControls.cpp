/*
 * Builds the button that stops a break waiting for a smart pause, and the tag and Undo button that
 * go with having done so. Both structs borrow a SmartPauseWaiting pointer and copy it into their
 * tap handlers, so the model must outlive the views built here. A null model is allowed: the
 * presses then do nothing and the undo help falls back to its general wording.
 */
#include "Tamboro/UI/BreakScreen/DontWaitControls.hpp"

#include "Platform/View/Accessibility.hpp"
#include "Platform/View/Leaves.hpp"
#include "Platform/View/Stacks.hpp"
#include "Tamboro/App/SmartPauseWaiting.hpp"
#include "Tamboro/UI/BreakScreen/CelebrationPieces.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/StickerButton.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"

namespace plumi {

using platform::View;

namespace {

// Screen sharing gives nothing, so the undo help stays at "Wait again"; a meeting gives "Wait for
// the call again".
std::optional<std::string> undoWords(const SmartActivity& activity) {
    if (activity.kind == SmartActivity::Kind::screenSharing) return std::nullopt;
    return DontWaitButton::words(activity);
}

}  // namespace

std::string DontWaitButton::words(const SmartActivity& activity) {
    switch (activity.kind) {
        case SmartActivity::Kind::meeting: return "the call";
        case SmartActivity::Kind::screenSharing: return "the share";
        case SmartActivity::Kind::video: return "the video";
        case SmartActivity::Kind::game: return "the game";
        case SmartActivity::Kind::focusApp: return activity.app.value_or("");
    }
    // Reached just for a value outside the listed kinds. Leaving out a default label lets the
    // compiler warn when a new kind has no case.
    return "";
}

std::string DontWaitButton::helpText() const {
    return "Plumi stops waiting for " + words(activity) + " until your next break. Undo puts the hold back.";
}

std::string DontWaitButton::accessibilityHint() const {
    return "Plumi stops waiting for " + words(activity) + " until your next break";
}

void DontWaitButton::press() const {
    if (model) model->ignoreSmartPause();
}

View DontWaitButton::view() const {
    // The handler runs after this method has returned, so it holds a copy of the struct and not a
    // pointer to this one.
    const DontWaitButton self = *this;
    // The hover help adds how to take it back; a screen reader hears what it does.
    return platform::accessibility(
        stickerButton(
            "dontWait", ButtonLabel{"Don't wait this time", "forward.fill"}, [self] { self.press(); },
            StickerButtonStyle{.kind = StickerButtonStyle::Kind::secondary, .size = StickerButtonStyle::Size::compact},
            helpText())
            .fixedSize(),
        {.hint = accessibilityHint()});
}

std::string NotWaitingControls::undoHelp() const {
    // The order matters: the model is tested before it is called, and the activity must be present
    // before the next line dereferences it.
    if (!model || !model->ignoringSmartPause() || !model->rawSmartActivity()) return "Wait again";
    const auto w = undoWords(*model->rawSmartActivity());
    if (!w) return "Wait again";
    return "Wait for " + *w + " again";
}

void NotWaitingControls::undo() const {
    // The model stamps the time, tells the engine, stops the nod, syncs and
    // announces "Plumi will wait again".
    if (model) model->waitAgain();
}

View NotWaitingControls::tag() const {
    std::vector<View> items{
        StickerTag{"Not waiting", Role::card(), Role::text(), Role::line(), 0, false, false, false}.view()};
    if (saysHowLong) items.push_back(typeStyle(platform::Text("till next break"), TypeToken::callout));
    // Read as one phrase, whether or not it spells out how long.
    return platform::accessibleAs(
               View(platform::HStack(platform::HStackSpec{.alignment = platform::VAlign::center, .spacing = 8.0},
                                     std::move(items))),
               {.label = accessibilityLabel})
        .id("notWaiting.tag");
}

// The help text is worked out when the view is built, so it names the activity of that moment
// until the view is built again.
View NotWaitingControls::undoButton() const {
    const NotWaitingControls self = *this;
    return stickerButton(
               "notWaiting.undo", ButtonLabel{"Undo", "arrow.uturn.backward"}, [self] { self.undo(); },
               StickerButtonStyle{.kind = StickerButtonStyle::Kind::quiet, .size = StickerButtonStyle::Size::compact},
               undoHelp())
        .fixedSize();
}

}  // namespace plumi
