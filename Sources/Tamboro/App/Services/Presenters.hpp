#pragma once

// The surfaces the app model drives, as the model sees them. The windows and
// views behind them belong to the UI layer; each presenter refers back to the
// model without owning it, and the model holds them without owning them.

#include <optional>

#include "PlumiCore/Engine/EngineTypes.hpp"
#include "Tamboro/App/Services/BreakScreenPhase.hpp"

namespace plumi {

struct Toast;

// The full-screen break windows.
class BreakScreenPresenting {
public:
    virtual ~BreakScreenPresenting() = default;
    // Puts the break screen up for the break and brings the app to the front.
    virtual void show(const ActiveBreak& activeBreak) = 0;
    // Lets the screen leave; `showing` is what it showed last.
    virtual void hide(const std::optional<BreakScreenPhase>& showing) = 0;
};

// The small note that announces a coming break.
class HeadsUpController {
public:
    virtual ~HeadsUpController() = default;
    virtual void show() = 0;
    // Nothing when no note is shown.
    virtual void hide() = 0;
    // Shows the toast inside the visible note as the answer to the user's
    // button, for the toast's duration, then hides the note; announces it.
    virtual void answer(const Toast& toast) = 0;
    // Re-applies the screen-recording rule to a shown note.
    virtual void updateSharing() = 0;
};

// The pill that counts down the last seconds before a break and holds it
// while the user types.
class CountdownController {
public:
    struct Size {
        double width = 0;
        double height = 0;
        friend bool operator==(const Size&, const Size&) = default;
    };
    static constexpr Size pillSize{272, 100};

    virtual ~CountdownController() = default;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void updateSharing() = 0;
    // The content size of the shown pill's panel; nothing when no pill shows.
    virtual std::optional<Size> shownSize() const = 0;
    virtual void setShownSize(Size size) = 0;
};

// Toast cards.
class ToastController {
public:
    virtual ~ToastController() = default;
    // Shows the toast for its duration, replacing the one at its placement.
    virtual void show(const Toast& toast) = 0;
    virtual void updateSharing() = 0;
};

// The menu-bar item and its popover.
class StatusItemController {
public:
    virtual ~StatusItemController() = default;
    // Redraws icon, title and tooltip from the model, each only when it differs.
    virtual void refresh() = 0;
    virtual void toggle() = 0;
    virtual bool popoverShown() const = 0;
    virtual void closePopover() = 0;
};

}  // namespace plumi
