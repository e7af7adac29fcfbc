/*
 * Owns the countdown pill's panel from show() to hide() and drives it with a frame ticker. show()
 * builds a panel, its presence and its memory, places the panel by the pointer, then starts the
 * ticker. Each tick moves the panel and lets the model look for typing and dictation; model
 * changes come back through the subscription, which updates the memory and asks for a redraw.
 * shown_ tells the other methods whether there is a pill to act on.
 */
#include "Tamboro/UI/Notes/CountdownPresenter.hpp"

#include "PlumiCore/Notes/PillPlacement.hpp"
#include "Tamboro/UI/Design/NoteStage.hpp"
#include "Tamboro/UI/Notes/NoteSharing.hpp"
#include "Tamboro/UI/Notes/NoteViewKit.hpp"

namespace plumi {

using platform::View;

namespace {

constexpr platform::Size contentSize{CountdownController::pillSize.width, CountdownController::pillSize.height};
constexpr double typingLook = 0.1;
constexpr double dictationLook = 0.25;

}  // namespace

CountdownPresenter::CountdownPresenter(NotesModel& model, NoteDesk& desk) : model_(model), desk_(desk) {
    // The memory observes before the panel is invalidated, so the redraw already has the new
    // change time.
    subscription_ = model_.registrar().subscribe([this](ModelProperty) {
        if (!shown_) return;
        shown_->memory->observe(CountdownView::waitsForTyping(model_), desk_.now());
        shown_->panel->invalidate();
    });
}

// The subscription and the ticker call back through a raw `this`, so both must end here.
CountdownPresenter::~CountdownPresenter() {
    model_.registrar().unsubscribe(subscription_);
    if (ticker_) ticker_->stop();
}

// Moving the ticker out leaves ticker_ null at once, so ticking() is false before the old ticker
// is destroyed.
void CountdownPresenter::retireTicker() {
    if (!ticker_) return;
    ticker_->stop();
    // A frame of this ticker may be what called us: let it go on a later turn.
    desk_.scheduler().after(0, [old = std::shared_ptr<FrameTicker>(std::move(ticker_))] {});
}

void CountdownPresenter::show() {
    // Calling show() while a pill is up replaces it: the old panel hides at once, without the
    // leaving animation of hide().
    if (shown_) shown_->panel->hide();
    retireTicker();

    auto presence = std::make_shared<NotePresence>(desk_.now(), false, NoteEntrance::slap);
    auto panel = FloatingPanel::make(desk_, contentSize, "countdown");
    panel->setSharingType(pillSharing(desk_.capturers()));
    panel->setIgnoresMouse(true);
    auto memory = std::make_shared<PillMemory>();
    // This first look sets the memory's starting state, so opening the pill does not count as a
    // change of message.
    memory->observe(CountdownView::waitsForTyping(model_), desk_.now());
    // Made once and kept for later pills, unlike the panel, presence and memory.
    if (!plumi_) plumi_ = std::make_shared<PlumiViewState>([&desk = desk_] { return desk.now(); });

    CountdownView view{&model_, memory, plumi_};
    std::shared_ptr<const NotePresence> stagePresence = presence;
    NotesModel* model = &model_;
    panel->setContent([view, stagePresence, model] {
        View pill = view.body()
                        .frame(platform::FrameSpec{std::nullopt, CountdownView::pillHeight})
                        .frame(platform::FlexFrameSpec{.maxWidth = platform::unbounded,
                                                       .maxHeight = platform::unbounded,
                                                       .alignment = platform::Alignment::bottomLeading()});
        return withNoteLook(noteStage(stagePresence, platform::UnitPoint::leading(), false, pill),
                            model->settings().appearance);
    });
    shown_ = Shown{panel, presence, memory};
    // Forgetting the last spot keeps a new pill from gliding over from where the previous one
    // ended. place(0) then sets the position before the panel is shown.
    spot_.reset();
    const platform::Rect f = panel->frame();
    if (f.width != contentSize.width || f.height != contentSize.height) panel->setContentSize(contentSize);
    place(0);
    panel->setAlpha(1);
    panel->show();

    // Started last, because a frame works on shown_ and the panel.
    ticker_ = std::make_unique<FrameTicker>([this](double dt) { frame(dt); });
    ticker_->start(panel);
}

void CountdownPresenter::hide() {
    if (!shown_) return;
    // The copy keeps the panel and presence alive while they leave. shown_ is cleared first, so
    // model changes and updateSharing() no longer touch this pill.
    Shown leaving = *shown_;
    shown_.reset();
    retireTicker();
    leaving.presence->leave(desk_.now());
    leaving.panel->invalidate();
    leaving.panel->dismiss(0.4);
}

void CountdownPresenter::updateSharing() {
    if (shown_) shown_->panel->setSharingType(pillSharing(desk_.capturers()));
}

std::optional<CountdownController::Size> CountdownPresenter::shownSize() const {
    if (!shown_) return std::nullopt;
    const platform::Rect f = shown_->panel->frame();
    return Size{f.width, f.height};
}

void CountdownPresenter::setShownSize(Size size) {
    if (shown_) shown_->panel->setContentSize({size.width, size.height});
}

void CountdownPresenter::frame(double dt) {
    place(dt);
    lookForTyping(dt);
}

// Gives nothing when the pointer is unknown, and place() then leaves the panel where it is. When
// no screen matches the pointer, the origin is worked out without a visible frame.
std::optional<platform::Point> CountdownPresenter::pillOrigin() const {
    const auto pointer = desk_.pointer();
    if (!pointer) return std::nullopt;
    std::vector<PillPlacement::ScreenArea> areas;
    for (const auto& s : desk_.screens()) areas.push_back({s.frame, s.workArea});
    const auto screen = PillPlacement::screenFor(*pointer, areas);
    return PillPlacement::stageOrigin(*pointer, screen ? std::optional(screen->visibleFrame) : std::nullopt);
}

void CountdownPresenter::place(double dt) {
    if (!shown_) return;
    const auto stage = pillOrigin();
    if (!stage) return;
    const auto target = PillPlacement::panelOrigin(*stage);
    // spot_ holds the previous frame's result, so each step starts from where the last one ended.
    const auto next = PillPlacement::follow(spot_, target, dt, desk_.reduceMotion());
    if (!next) return;
    spot_ = next;
    shown_->panel->setFrameOrigin(*spot_);
}

// Each counter adds up frame times and restarts from zero, dropping any excess. With frames of
// 0.04 s, typing is looked at on the third frame (0.12) and dictation on the seventh (0.28). One
// long frame causes a single look at each, not several to catch up.
void CountdownPresenter::lookForTyping(double dt) {
    sinceTypingLook_ += dt;
    sinceDictationLook_ += dt;
    if (sinceTypingLook_ >= typingLook) {
        sinceTypingLook_ = 0;
        model_.noticeTyping();
    }
    if (sinceDictationLook_ >= dictationLook) {
        sinceDictationLook_ = 0;
        model_.noticeDictation();
    }
}

}  // namespace plumi
