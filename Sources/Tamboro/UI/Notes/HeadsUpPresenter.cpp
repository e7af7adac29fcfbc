/*
 * Keeps one current heads-up note and ties it to the model, the desk and a countdown. show()
 * builds the panel and starts the countdown that tells the model when time is up; answer() swaps
 * the card's words and starts a fresh countdown that ends in hide(). Changes to the model, the
 * greeting or the answer all invalidate the panel, which draws the card again.
 */
#include "Tamboro/UI/Notes/HeadsUpPresenter.hpp"

#include "PlumiCore/Mascot/PlumiGesture.hpp"
#include "PlumiCore/Mascot/PlumiPersonality.hpp"
#include "PlumiCore/Notes/NoteAnnouncement.hpp"
#include "Tamboro/UI/Design/NoteStage.hpp"
#include "Tamboro/UI/Notes/NoteSharing.hpp"
#include "Tamboro/UI/Notes/NoteViewKit.hpp"

namespace plumi {

using platform::View;

namespace {

// Runs `action` on the presenter while it exists.
template <class F>
auto weakly(const std::shared_ptr<HeadsUpPresenter*>& self, F action) {
    // Holds a weak pointer to the shared cell, not the presenter itself, so a late call finds the
    // cell gone or null and does nothing.
    return [weak = std::weak_ptr<HeadsUpPresenter*>(self), action](auto&&... args) {
        if (auto p = weak.lock(); p && *p) action(**p, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace

HeadsUpPresenter::HeadsUpPresenter(NotesModel& model, NoteDesk& desk)
    : model_(model), desk_(desk), self_(std::make_shared<HeadsUpPresenter*>(this)) {
    // The card reads the model (time left, holds, snoozes): redraw on changes.
    subscription_ = model_.registrar().subscribe([this](ModelProperty) {
        if (shown_) shown_->panel->invalidate();
    });
    hello_->onChange = weakly(self_, [](HeadsUpPresenter& p) {
        if (p.shown_) p.shown_->panel->invalidate();
    });
}

// Emptying the cell first makes callbacks built with weakly() inert. The model's subscription
// captures a plain `this`, so it has to be removed by hand.
HeadsUpPresenter::~HeadsUpPresenter() {
    *self_ = nullptr;
    model_.registrar().unsubscribe(subscription_);
}

// With y growing upward and a 14-point margin round the card, a work area ending at 1920 x 1080
// gives (1484, 928). The panel reaches 2 and 8 points past the area, while the card ends at 1908
// and 1074.
platform::Point HeadsUpPresenter::origin(const platform::Rect& v) {
    return {v.maxX() - cardSize.width - 12 - 14, v.maxY() - cardSize.height - 6 - 14};
}

SharingType HeadsUpPresenter::sharingType() const {
    return noteSharing(model_.settings().hideRemindersFromScreenRecordings, desk_.capturers());
}

double HeadsUpPresenter::greetingLength() const { return duration(greeting(model_.today().traits.personality)); }

void HeadsUpPresenter::show() {
    // A note still up is dropped at once, without the leaving motion that hide() plays.
    if (shown_) shown_->panel->hide();
    shown_.reset();

    auto presence = std::make_shared<NotePresence>(desk_.now(), false, NoteEntrance::slap);
    auto answer = std::make_shared<HeadsUpAnswer>();
    auto panel = FloatingPanel::make(desk_, panelSize, "heads-up");
    panel->setSharingType(sharingType());
    panel->setIgnoresMouse(false);
    std::weak_ptr<FloatingPanel> weakPanel = panel;
    // The panel's content holds the view and with it the answer, so a strong pointer here would
    // close an ownership cycle.
    answer->onChange = [weakPanel] {
        if (auto p = weakPanel.lock()) p->invalidate();
    };
    if (!plumi_) plumi_ = std::make_shared<PlumiViewState>([&desk = desk_] { return desk.now(); });

    HeadsUpView view;
    view.model = &model_;
    view.hello = hello_;
    view.answer = answer;
    view.onHover = weakly(self_, [](HeadsUpPresenter& p, bool inside) { p.hover(inside); });
    view.showsButtons = true;
    view.clock = [&desk = desk_] { return desk.now(); };
    view.plumi = plumi_;
    std::shared_ptr<const NotePresence> stagePresence = presence;
    NotesModel* model = &model_;
    panel->setContent([view, stagePresence, model] {
        View content = view.body().frame(platform::FrameSpec{
            HeadsUpPresenter::cardSize.width, HeadsUpPresenter::cardSize.height, platform::Alignment::top()});
        return withNoteLook(noteStage(stagePresence, platform::UnitPoint::top(), true, content),
                            model->settings().appearance);
    });
    if (auto screen = FloatingPanel::workingScreen(desk_)) panel->setFrameOrigin(origin(screen->workArea));
    panel->setAlpha(1);
    panel->show();
    shown_ = Shown{panel, presence, answer};

    hello_->setStarted(std::nullopt);
    // Hovers start no greeting before this moment: for a greeting of 1 s, that is 1.25 s after the
    // note came up.
    helloDone_ = desk_.now() + greetingLength() + 0.25;

    if (countdown_) countdown_->cancel();
    countdown_ = std::make_unique<NoteCountdown>(
        desk_, model_.settings().headsUpVisibleFor,
        weakly(self_, [](HeadsUpPresenter& p) { p.model_.headsUpTimeIsUp(); }));
}

void HeadsUpPresenter::hide() {
    if (!shown_) return;
    // The copy keeps the panel at hand while shown_ is cleared, so a repeated hide() stops at its
    // guard.
    Shown leaving = *shown_;
    shown_.reset();
    if (countdown_) countdown_->cancel();
    countdown_.reset();
    leaving.presence->leave(desk_.now());
    leaving.panel->invalidate();
    leaving.panel->dismiss(0.4);
}

void HeadsUpPresenter::answer(const Toast& toast) {
    if (!shown_) return;
    shown_->answer->set(toast, desk_.now());
    if (countdown_) countdown_->cancel();
    countdown_ = std::make_unique<NoteCountdown>(desk_, toast.duration,
                                                 weakly(self_, [](HeadsUpPresenter& p) { p.hide(); }));
    desk_.announce(noteAnnouncement(toast.title, toast.subtitle));
}

void HeadsUpPresenter::updateSharing() {
    if (shown_) shown_->panel->setSharingType(sharingType());
}

void HeadsUpPresenter::hover(bool inside) {
    if (countdown_) countdown_->hover(inside);
    if (!shown_ || shown_->answer->toast()) return;
    const Time now = desk_.now();
    // Leaving and coming back does not restart a greeting under way, as helloDone_ moves on by its
    // full length.
    if (inside && now >= helloDone_) {
        hello_->setStarted(now);
        helloDone_ = now + greetingLength();
    }
}

}  // namespace plumi
