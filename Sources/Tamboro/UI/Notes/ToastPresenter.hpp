#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/Host/ScreenSpace.hpp"
#include "Tamboro/App/NotesModel.hpp"
#include "Tamboro/App/Services/Presenters.hpp"
#include "Tamboro/App/Toast.hpp"
#include "Tamboro/UI/Design/NotePresence.hpp"
#include "Tamboro/UI/Notes/FloatingPanel.hpp"
#include "Tamboro/UI/Notes/NoteCountdown.hpp"
#include "Tamboro/UI/Notes/NudgeReach.hpp"

namespace plumi {

class PlumiViewState;

// Two cards are on the same screen when neither knows its screen, or both
// were made for screens of equal frames.
inline bool sameScreenFrame(const std::optional<platform::Rect>& a, const std::optional<platform::Rect>& b) {
    if (!a || !b) return !a && !b;
    return a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height;
}

// Puts toasts on screen: a plain card at the top of the working screen, or a
// nudge card on the working screen or on every screen. One toast per
// placement; a new one replaces it. Runs the toast's time (held while the
// pointer rests on a card), takes the cards away, and keeps their capture
// visibility in step. Main thread only.
class ToastPresenter final : public ToastController {
public:
    // One card on one screen.
    struct Card {
        std::shared_ptr<FloatingPanel> panel;
        std::shared_ptr<NotePresence> presence;
        std::shared_ptr<FloatingPanel> veil;   // nudges that dim the screen
        std::optional<platform::Rect> screen;  // the screen's frame; none when unknown
        std::shared_ptr<NudgeReach> reach;     // closable nudges
        std::shared_ptr<PlumiViewState> plumi;

        bool sameScreen(const Card& other) const { return sameScreenFrame(screen, other.screen); }
        // Plays the leave motion, then hides the panel; fades the veil.
        void leave(NoteDesk& desk) const;
    };

    struct Shown {
        Toast toast;
        std::vector<Card> cards;
        std::unique_ptr<NoteCountdown> countdown;
    };

    ToastPresenter(NotesModel& model, NoteDesk& desk);
    ~ToastPresenter() override;
    ToastPresenter(const ToastPresenter&) = delete;
    ToastPresenter& operator=(const ToastPresenter&) = delete;

    void show(const Toast& toast) override;
    void updateSharing() override;
    // Takes the toast with that id away; nothing when none shows it.
    void dismiss(const Uuid& id);

    const Shown* shown(Toast::Placement placement) const;
    // The toast of a placement that waits for the break screen to go.
    const Toast* waiting(Toast::Placement placement) const;
    SharingType sharingType() const;

    // The plain card's panel and card sizes.
    static constexpr platform::Size panelSize{448, 138};

private:
    void hover(const Uuid& id, bool inside);
    void showWaiting();
    void tap(const Toast& toast);
    Card note(const Toast& toast, const std::optional<platform::Screen>& screen, bool covering);
    Card nudge(const Toast& toast, const platform::Screen& screen, const Card* previous);

    NotesModel& model_;
    NoteDesk& desk_;
    std::map<Toast::Placement, Shown> shown_;
    std::map<Toast::Placement, Toast> waiting_;
    std::uint64_t subscription_ = 0;
    // Actions handed to views and timers hold this weakly.
    std::shared_ptr<ToastPresenter*> self_;
};

}  // namespace plumi
