// Settings changes and the user's commands on the engine.

#include "Tamboro/App/AppModel.hpp"
#include "Tamboro/App/Format.hpp"

namespace plumi {

namespace {

// Holds the place a request came from for the length of one command.
class AskedScope {
public:
    AskedScope(std::optional<AppModel::Asked>& slot, AppModel::Asked where) : slot_(slot) { slot_ = where; }
    ~AskedScope() { slot_.reset(); }
    AskedScope(const AskedScope&) = delete;
    AskedScope& operator=(const AskedScope&) = delete;

private:
    std::optional<AppModel::Asked>& slot_;
};

}  // namespace

void AppModel::update(const std::function<void(PlumiSettings&)>& change) {
    const PlumiSettings old = settings();
    PlumiSettings fresh = old;
    change(fresh);
    fresh.fitMoveToEyeBreaks(old);
    fresh.fitNudgesToMoveBreaks();
    if (fresh == old) return;

    const Appearance appearance = old.appearance;
    settings_.set(fresh);
    if (fresh.appearance != appearance) appearanceChanged(fresh.appearance);
    engine_->update(settings());
    storage_.save(settings());
    sync();
}

void AppModel::snooze(double seconds, Asked from) {
    now_.set(clockNow());
    AskedScope scope(asked_, from);
    handle(engine_->snooze(seconds, now()));
}

void AppModel::afterThis(Asked from) {
    now_.set(clockNow());
    AskedScope scope(asked_, from);
    handle(engine_->waitForPause(now()));
    sync();
}

void AppModel::pause(std::optional<double> seconds) {
    now_.set(clockNow());
    std::optional<Time> until;
    if (seconds) until = now() + *seconds;
    engine_->pause(until, now());
    sync();
    const std::string title = seconds ? "Paused for " + Format::duration(*seconds) : "Paused until you resume";
    answer(plainToast(title, "Plumi will nap until then.", PlumiMood::sleeping, false), Asked::menu);
}

void AppModel::pauseUntilTomorrow() {
    now_.set(clockNow());
    // The start of the next calendar day. Adding 86,400 s and taking the start
    // of that day would land on today's midnight early on a 25-hour day.
    const Time today = calendar_.startOfDay(now());
    std::optional<Time> end;
    if (auto next = calendar_.addingDays(today, 1)) end = calendar_.startOfDay(*next);
    if (!end || *end <= now()) end = calendar_.startOfDay(now() + 86400);
    if (*end <= now()) end = calendar_.startOfDay(now() + 2 * 86400.0);
    engine_->pause(end, now(), true);  // midnight by the clock, whatever step it takes
    sync();
    answer(plainToast("Paused until tomorrow", "Breaks pick up again tomorrow.", PlumiMood::sleeping, false),
           Asked::menu);
}

void AppModel::toggleRunning() {
    now_.set(clockNow());
    const bool stopping = !std::holds_alternative<phase::Stopped>(phase());
    if (stopping) {
        engine_->stop(now());
        // A break stopped while its screen is up leaves nothing to close it:
        // take the screen down and let the machine sleep again.
        if (breakScreen() || keepAwakeHeld()) closeBreakScreen();
    } else {
        engine_->start(now());
    }
    hideHeadsUp();
    sync();
}

void AppModel::renamePlumi(std::string name) {
    PlumiLife life = this->life();
    name = PlumiLife::cappedName(name);
    if (name.empty()) name = "Plumi";
    // The same name again (the settings field fills itself on every visit)
    // changes nothing and writes nothing.
    if (name == life.name) return;
    life.name = std::move(name);
    setLife(std::move(life));
    storage_.save(this->life());
}

void AppModel::resumeNow() {
    now_.set(clockNow());
    engine_->resume(now());
    sync();
}

void AppModel::restartTimers() {
    now_.set(clockNow());
    engine_->restart(now());
    hideHeadsUp();
    sync();
}

void AppModel::startBreak(std::optional<BreakKind> kind, std::optional<double> duration, Time at) {
    now_.set(at);
    handle(engine_->startBreak(kind, duration, at));
}

void AppModel::skipNextBreak(Time at) {
    now_.set(at);
    handle(engine_->skip(at, false));
}

void AppModel::endBreak(Time at) {
    now_.set(at);
    handle(engine_->endBreak(at));
}

void AppModel::skipBreak(Time at, bool force) {
    now_.set(at);
    handle(engine_->skip(at, force));
}

void AppModel::previewBreak(double seconds, Time at) {
    now_.set(at);
    handle(engine_->startPreview(seconds, at));
}

void AppModel::openCrew(Recap::Period period, Time date) {
    if (openCollage) openCollage(period, date);
}

void AppModel::waitAgain() {
    now_.set(clockNow());
    engine_->stopIgnoringSmartPause(now());
    nodUntil_.set(std::nullopt);
    sync();
    announce("Plumi will wait again");
}

}  // namespace plumi
