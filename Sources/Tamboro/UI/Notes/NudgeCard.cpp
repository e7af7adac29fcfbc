// The nudge cards of the toast presenter: one card per screen, with the
// optional veil that dims the screen behind it and the pointer watch that
// shows its close button.

#include <algorithm>

#include "Platform/View/Leaves.hpp"
#include "PlumiCore/Notes/NudgePlacement.hpp"
#include "Tamboro/UI/Design/NoteStage.hpp"
#include "Tamboro/UI/Design/Theme.hpp"
#include "Tamboro/UI/Notes/NoteViewKit.hpp"
#include "Tamboro/UI/Notes/ReminderView.hpp"
#include "Tamboro/UI/Notes/ToastPresenter.hpp"

namespace plumi {

using platform::View;

namespace {

constexpr Motion::Curve veilArrival{0.45, 0.3, 0, 0.2, 1};

double sizeScale(ReminderSize size) {
    switch (size) {
        case ReminderSize::small: return 0.85;
        case ReminderSize::medium: return 1.0;
        case ReminderSize::large: return 1.2;
    }
    return 1.0;
}

NoteEntrance entranceFor(const std::optional<Toast::FollowAlong>& follow) {
    if (!follow) return NoteEntrance::slap;
    if (std::holds_alternative<Toast::Blinks>(*follow)) return NoteEntrance::eye;
    if (std::holds_alternative<Toast::Steps>(*follow)) return NoteEntrance::hang;
    return NoteEntrance::settle;
}

}  // namespace

// Builds and shows the card for one screen. `previous` is the card it replaces there, or null; it
// is only read here, and show() retires it afterwards.
ToastPresenter::Card ToastPresenter::nudge(const Toast& toast, const platform::Screen& screen, const Card* previous) {
    const PlumiSettings& settings = model_.settings();
    const platform::Rect& visible = screen.workArea;
    // The card takes at most 34% of the work area's width: on one 1000 points wide the limit is
    // 340 / 340 = 1, so a large card drops from 1.2 to 1, while at 1920 the limit is 1.92 and the
    // setting decides.
    const double scale = std::min(visible.width * 0.34 / ReminderView::width, sizeScale(settings.reminderSize));
    const double w = ReminderView::width * scale;
    const double h = ReminderView::height * scale;
    const SharingType sharing = sharingType();
    const Time now = desk_.now();

    Card card;
    card.screen = screen.frame;

    // The veil goes up first, so that the card lies above it.
    double delay = 0;
    // An opaque veil would blank the whole screen where nothing composites.
    if (settings.dimBehindNudges && desk_.composited()) {
        card.veil = FloatingPanel::make(desk_, screen.frame.size(), "reminder-dim");
        card.veil->setIgnoresMouse(true);
        card.veil->setSharingType(sharing);
        card.veil->setContent([] { return View(platform::Fill(platform::ViewColor(Theme::nudgeDim()))); });
        card.veil->setFrameOrigin(screen.frame.origin());
        // Where an old veil already dims the screen, the new one starts at full alpha and the card
        // is not delayed. Fading in again would make the dimming dip once the old veil goes.
        const bool takeOver = previous && previous->veil;
        card.veil->setAlpha(takeOver ? 1 : 0);
        card.veil->show();
        if (!takeOver) {
            card.veil->fadeIn(veilArrival, 0);
            delay = 0.08;
        }
    }

    // The presence starts 0.08 s in the future when a veil fades in, so the dimming leads the
    // card.
    card.presence = std::make_shared<NotePresence>(now + delay, previous != nullptr, entranceFor(toast.followAlong));

    const auto origin = NudgePlacement::origin({w, h}, settings.nudgeSpot, visible);
    const bool posture = toast.followAlong && std::holds_alternative<Toast::Steps>(*toast.followAlong);
    // The posture card's window reaches up to the screen's top edge to make room for the string.
    // With the screen's top at 1080, the origin at y 800 and h 146, `top` is 1080 - 960 = 120. The
    // other 14 points are the window's margin.
    const double top = posture ? std::max(screen.frame.maxY() - (origin.y + h + 14), 0.0) : 0;
    const double bottom = posture ? 52 * scale : 0;

    card.panel = FloatingPanel::make(desk_, {w + 28, h + 28 + top + bottom}, "reminder");
    card.panel->setSharingType(sharing);
    // Clicks pass through from the start; the reach opens the window only over the close button.
    // Without a reach it stays click-through.
    card.panel->setIgnoresMouse(true);
    if (toast.closable) {
        card.reach = NudgeReach::make(card.panel, desk_);
        // Weak, because the panel's content holds the view, the view holds the reach and the reach
        // holds this callback: a strong pointer would close a cycle.
        std::weak_ptr<FloatingPanel> panel = card.panel;
        card.reach->onChange = [panel] {
            if (auto p = panel.lock()) p->invalidate();
        };
    }
    card.plumi = std::make_shared<PlumiViewState>([&desk = desk_] { return desk.now(); });

    const Uuid id = toast.id;
    std::weak_ptr<ToastPresenter*> weak = self_;
    ReminderView view{toast,
                      model_.today(),
                      scale,
                      card.reach,
                      [weak, id] {
                          // Dismissing by id closes the toast's cards on all screens, not just
                          // this one.
                          if (auto p = weak.lock(); p && *p) (*p)->dismiss(id);
                      },
                      now,
                      card.plumi};
    std::shared_ptr<const NotePresence> presence = card.presence;
    NotesModel* model = &model_;
    // Day and appearance are read from the model at each build, so an invalidate is enough to show
    // a change. The model is held by plain pointer and must outlive the panel.
    card.panel->setContent([view, presence, model, w, h, top, bottom]() mutable {
        view.day = model->today();
        View staged = noteStage(presence, platform::UnitPoint{0.5, 90.0 / 146.0}, false,
                                view.body().frame(platform::FrameSpec{w, h}))
                          .padding(platform::EdgeInsets{top, 0, bottom, 0});
        return withNoteLook(staged, model->settings().appearance);
    });
    // The card's own w x h frame lands exactly at the origin.
    card.panel->setFrameOrigin({origin.x - 14, origin.y - 14 - bottom});
    card.panel->setAlpha(1);
    card.panel->show();
    return card;
}

}  // namespace plumi
