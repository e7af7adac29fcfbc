/*
 * Shows toasts as floating cards, with one current toast for each placement. show() takes the old
 * entry out of `shown_`, puts up the new cards, retires the old ones and starts a countdown that
 * ends in dismiss(). While the break screen is up, toasts go to `waiting_` instead, and the
 * model's change report brings them out. Callbacks that may outlive the presenter go through
 * `self_`, which the destructor sets to null.
 */
#include "Tamboro/UI/Notes/ToastPresenter.hpp"

#include <utility>

#include "PlumiCore/Notes/NoteAnnouncement.hpp"
#include "Tamboro/UI/Design/NoteStage.hpp"
#include "Tamboro/UI/Notes/NoteSharing.hpp"
#include "Tamboro/UI/Notes/NoteViewKit.hpp"
#include "Tamboro/UI/Notes/ToastView.hpp"

namespace plumi {

using platform::View;

namespace {

constexpr Motion::Curve veilLeave{0.4, 0.4, 0, 0.2, 1};
constexpr double coverDelay = 0.1;

// Runs `action` on the presenter while it exists.
template <class F>
auto weakly(const std::shared_ptr<ToastPresenter*>& self, F action) {
    return [weak = std::weak_ptr<ToastPresenter*>(self), action](auto&&... args) {
        // Both checks matter: while the presenter's members are being destroyed the pointer may
        // still lock, but it already reads null.
        if (auto p = weak.lock(); p && *p) action(**p, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace

// The reach stops first so that a leaving card takes no more clicks, and the presence is marked
// before the redraw that has to show it leaving. An `eye` card gets 0.49 s before its panel goes,
// the others 0.4 s.
void ToastPresenter::Card::leave(NoteDesk& desk) const {
    if (reach) reach->stop();
    presence->leave(desk.now());
    panel->invalidate();
    panel->dismiss(presence->entrance() == NoteEntrance::eye ? 0.49 : 0.4);
    if (veil) veil->fadeOut(veilLeave, 0.08);
}

ToastPresenter::ToastPresenter(NotesModel& model, NoteDesk& desk)
    : model_(model), desk_(desk), self_(std::make_shared<ToastPresenter*>(this)) {
    // The cards read today's mascot and the look from the model: redraw when
    // those change, not at every tick of its clock.
    using enum ModelProperty;
    subscription_ = subscribe(model_.registrar(), {breakScreen, today, settings}, [this](ModelProperty property) {
        // This is reported when the break screen comes as well as when it goes; showWaiting()
        // tells the two apart.
        if (property == breakScreen) {
            showWaiting();
            return;
        }
        for (auto& [placement, entry] : shown_)
            for (auto& card : entry.cards) card.panel->invalidate();
    });
}

ToastPresenter::~ToastPresenter() {
    *self_ = nullptr;
    model_.registrar().unsubscribe(subscription_);
}

const ToastPresenter::Shown* ToastPresenter::shown(Toast::Placement placement) const {
    auto it = shown_.find(placement);
    return it == shown_.end() ? nullptr : &it->second;
}

SharingType ToastPresenter::sharingType() const {
    return noteSharing(model_.settings().hideRemindersFromScreenRecordings, desk_.capturers());
}

void ToastPresenter::show(const Toast& toast) {
    // Notes stay below the break screen: one due while it is up waits for
    // it to go, the latest of each placement.
    if (model_.breakScreen()) {
        waiting_.insert_or_assign(toast.placement, toast);
        return;
    }
    std::optional<Shown> old;
    if (auto it = shown_.find(toast.placement); it != shown_.end()) {
        // Moved out rather than dropped: the old cards have to stay up until the new ones stand,
        // and nudge() gets pointers into this list.
        old = std::move(it->second);
        shown_.erase(it);
        // The old toast's time never runs out now.
        old->countdown->cancel();
    }

    std::vector<Card> cards;
    if (toast.placement == Toast::Placement::top) {
        const auto screen = FloatingPanel::workingScreen(desk_);
        bool covering = false;
        // When no working screen is known, an old card that was placed without a screen counts as
        // the one being covered.
        if (old)
            for (const Card& c : old->cards)
                covering = covering || (screen ? sameScreenFrame(c.screen, screen->frame) : !c.screen);
        cards.push_back(note(toast, screen, covering));
    } else {
        std::vector<platform::Screen> screens;
        if (model_.settings().nudgesOnAllScreens) {
            screens = desk_.screens();
        } else if (auto working = FloatingPanel::workingScreen(desk_)) {
            screens.push_back(*working);
        }
        // With no screen to show on, the list of cards stays empty, but the toast is still
        // recorded, counted down and announced.
        for (const auto& screen : screens) {
            const Card* previous = nullptr;
            if (old)
                for (const Card& c : old->cards)
                    if (sameScreenFrame(c.screen, screen.frame)) {
                        previous = &c;
                        break;
                    }
            cards.push_back(nudge(toast, screen, previous));
        }
    }

    // Old cards go only after the new ones are shown, so no gap appears between them. A covered
    // card stays 0.1 s longer beneath its successor; one on a screen without a new card leaves
    // with its motion.
    if (old) {
        for (const Card& c : old->cards) {
            const bool covered = std::any_of(cards.begin(), cards.end(),
                                             [&](const Card& n) { return n.sameScreen(c); });
            if (covered) {
                // The new card stands in its place: no leave motion.
                if (c.reach) c.reach->stop();
                c.panel->dismiss(coverDelay);
                if (c.veil) c.veil->dismiss(coverDelay);
            } else {
                c.leave(desk_);
            }
        }
    }

    const Uuid id = toast.id;
    // Bound to the toast's id, not its placement, so a late call cannot close a newer toast in the
    // same place.
    auto countdown = std::make_unique<NoteCountdown>(desk_, toast.duration,
                                                     weakly(self_, [id](ToastPresenter& p) { p.dismiss(id); }));
    shown_[toast.placement] = Shown{toast, std::move(cards), std::move(countdown)};
    desk_.announce(noteAnnouncement(toast.title, toast.subtitle));
}

const Toast* ToastPresenter::waiting(Toast::Placement placement) const {
    auto it = waiting_.find(placement);
    return it == waiting_.end() ? nullptr : &it->second;
}

void ToastPresenter::showWaiting() {
    if (model_.breakScreen() || waiting_.empty()) return;
    // Emptied before the loop because show() puts a toast back into `waiting_` if the break screen
    // is up again, which would change the map being walked.
    std::map<Toast::Placement, Toast> due = std::exchange(waiting_, {});
    for (const auto& [placement, toast] : due) show(toast);
}

// Cards take their sharing type when they are built; this carries a later change to those already
// up, veils included.
void ToastPresenter::updateSharing() {
    const SharingType type = sharingType();
    for (auto& [placement, entry] : shown_)
        for (auto& card : entry.cards) {
            card.panel->setSharingType(type);
            if (card.veil) card.veil->setSharingType(type);
        }
}

void ToastPresenter::dismiss(const Uuid& id) {
    for (auto it = shown_.begin(); it != shown_.end(); ++it) {
        if (it->second.toast.id != id) continue;
        // The entry leaves the map before its cards do, so a second dismiss with the same id finds
        // nothing. When the countdown itself led here, it is destroyed with `entry` on return,
        // while its callback runs from a copy.
        Shown entry = std::move(it->second);
        shown_.erase(it);
        entry.countdown->cancel();
        for (const Card& c : entry.cards) c.leave(desk_);
        return;
    }
}

void ToastPresenter::hover(const Uuid& id, bool inside) {
    for (auto& [placement, entry] : shown_)
        if (entry.toast.id == id) {
            entry.countdown->hover(inside);
            return;
        }
}

void ToastPresenter::tap(const Toast& toast) {
    if (toast.action) {
        // Expects the action to hold `OpenRecap`; std::get throws for any other alternative.
        const auto& open = std::get<Toast::OpenRecap>(*toast.action);
        model_.openCrew(open.period, open.date);
    }
    dismiss(toast.id);
}

ToastPresenter::Card ToastPresenter::note(const Toast& toast, const std::optional<platform::Screen>& screen,
                                          bool covering) {
    Card card;
    card.presence = std::make_shared<NotePresence>(desk_.now(), covering, NoteEntrance::slap);
    card.panel = FloatingPanel::make(desk_, panelSize, "toast");
    card.panel->setSharingType(sharingType());
    // Unlike a nudge card, the note takes the mouse over its whole window, for taps and for the
    // hover that holds its countdown.
    card.panel->setIgnoresMouse(false);
    card.plumi = std::make_shared<PlumiViewState>([&desk = desk_] { return desk.now(); });

    const Uuid id = toast.id;
    ToastView view{toast,
                   model_.today(),
                   weakly(self_, [toast](ToastPresenter& p) { p.tap(toast); }),
                   weakly(self_, [id](ToastPresenter& p) { p.dismiss(id); }),
                   weakly(self_, [id](ToastPresenter& p, bool inside) { p.hover(id, inside); }),
                   card.plumi};
    std::shared_ptr<const NotePresence> presence = card.presence;
    NotesModel* model = &model_;
    // The day and appearance are read again at each build, so the redraw on a model change picks
    // them up.
    card.panel->setContent([view, presence, model]() mutable {
        view.day = model->today();
        View content = view.body()
                           .frame(platform::FrameSpec{420.0, 96.0})
                           .frame(platform::FrameSpec{420.0, 110.0, platform::Alignment::bottom()});
        return withNoteLook(noteStage(presence, platform::UnitPoint::top(), true, content),
                            model->settings().appearance);
    });
    if (screen) {
        const platform::Rect& v = screen->workArea;
        // Centres the 420 point note with a 14 point side margin: in a work area from 0 to 1920
        // with its top at 1080, the origin is (736, 964). Without a screen the panel is not moved
        // and `card.screen` stays empty.
        card.panel->setFrameOrigin({v.midX() - 210 - 14, v.maxY() - 110 - 6});
        card.screen = screen->frame;
    }
    card.panel->setAlpha(1);
    card.panel->show();
    return card;
}

}  // namespace plumi
