#pragma once

// The one central model of the running app. It keeps the data folder's
// storage, owns the break engine and the system services, holds the current
// settings, mascot life, today's Plumi and the break history, mirrors the
// engine's state into observable properties, and drives the presenters that
// the shell attaches: the status item, the heads-up note, the break screen,
// the toasts and the countdown pill.
//
// Everything runs on the main thread. The model never reads the clock on its
// own: the tick is given its time, and user commands stamp `now` from the
// injected clock. Every delay goes through the injected scheduler.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "PlumiCore/Engine/BreakEngine.hpp"
#include "PlumiCore/Engine/ClockStep.hpp"
#include "PlumiCore/Engine/EngineTypes.hpp"
#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Foundation/Uuid.hpp"
#include "PlumiCore/History/BreakHistory.hpp"
#include "PlumiCore/History/BreakRecord.hpp"
#include "PlumiCore/Mascot/BreakWordsPicker.hpp"
#include "PlumiCore/Mascot/DayKey.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "PlumiCore/Mascot/PlumiGesture.hpp"
#include "PlumiCore/Mascot/PlumiLife.hpp"
#include "PlumiCore/Mascot/RandomIndex.hpp"
#include "PlumiCore/Mascot/Recap.hpp"
#include "PlumiCore/Settings/PlumiSettings.hpp"
#include "PlumiCore/Storage/Storage.hpp"
#include "Tamboro/App/BreakModel.hpp"
#include "Tamboro/App/ModelProperty.hpp"
#include "Tamboro/App/CrewModel.hpp"
#include "Tamboro/App/MenuModel.hpp"
#include "Tamboro/App/ModelTypes.hpp"
#include "Tamboro/App/NotesModel.hpp"
#include "Tamboro/App/SettingsModel.hpp"
#include "Tamboro/App/WelcomeModel.hpp"
#include "PlumiCore/Foundation/Scheduler.hpp"
#include "Tamboro/App/Services/A11y.hpp"
#include "Tamboro/App/Services/ActivityInput.hpp"
#include "Tamboro/App/Services/ActivityMonitor.hpp"
#include "Tamboro/App/Services/BreakScreenPhase.hpp"
#include "PlumiCore/Sensing/DetectorStatus.hpp"
#include "Tamboro/App/Services/FrontApps.hpp"
#include "Tamboro/App/Services/InertPresenters.hpp"
#include "Tamboro/App/Services/KeepAwake.hpp"
#include "Tamboro/App/Services/LoginItem.hpp"
#include "Tamboro/App/Services/Presenters.hpp"
#include "Tamboro/App/Services/ScreenLock.hpp"
#include "Tamboro/App/Services/SmartPauseDetector.hpp"
#include "Tamboro/App/Services/SoundPlayer.hpp"
#include "Tamboro/App/StatusTexts.hpp"
#include "Tamboro/App/Toast.hpp"

namespace plumi {

// Each window sees the model through the narrow interface of what it reads
// and sends (SettingsModel, WelcomeModel, CrewModel, MenuModel, NotesModel,
// BreakModel);
// only the shell, the developer modes and the tests hold the whole model.
class AppModel final : public SettingsModel,
                       public WelcomeModel,
                       public CrewModel,
                       public MenuModel,
                       public NotesModel,
                       public BreakModel {
    // Declared first: the presenter fields below start out pointing here.
    std::unique_ptr<app::inert::Presenters> inertPresenters_ = std::make_unique<app::inert::Presenters>();

public:
    // Where a user's request was made, so that its answer shows there.
    using Asked = AskedFrom;
    // The first-run welcome page's choice of rhythm.
    using WelcomeRhythm = plumi::WelcomeRhythm;

    // A finished break whose celebration waits on screen until the user is back.
    struct HeldReveal {
        Time finishedAt;
        bool grew = false;
        friend bool operator==(const HeldReveal&, const HeldReveal&) = default;
    };

    // A surface the model put on screen.
    struct Shown {
        enum class Kind { toast, headsUp, countdown, breakScreen };
        Kind kind = Kind::toast;
        std::optional<Toast> toast;  // for a toast

        static Shown ofToast(Toast toast) { return {Kind::toast, std::move(toast)}; }
        static Shown headsUpNote() { return {Kind::headsUp, std::nullopt}; }
        static Shown countdownPill() { return {Kind::countdown, std::nullopt}; }
        static Shown breakScreenUp() { return {Kind::breakScreen, std::nullopt}; }
        friend bool operator==(const Shown&, const Shown&) = default;
    };

    using Clock = ModelClock;

    // What the model runs on. Services left empty are replaced by inert ones
    // that see nothing and show nothing (developer modes run headless).
    struct Services {
        std::unique_ptr<app::ActivityMonitor> activity;
        std::unique_ptr<app::SmartPauseDetector> detector;
        std::unique_ptr<app::SoundPlayer> sounds;
        std::unique_ptr<app::ActivityInput> input;
        std::unique_ptr<app::ScreenLock> screenLock;
        std::unique_ptr<app::LoginItem> loginItem;
        std::unique_ptr<app::KeepAwake> keepAwake;
        std::unique_ptr<app::FrontApps> frontApps;
        std::unique_ptr<app::A11y> a11y;
        // Runs the delayed closes and the screen lock. Without one, delayed
        // work never runs.
        std::shared_ptr<Scheduler> scheduler;
        // The current time; required (the model never reads the system
        // clock itself).
        Clock clock;
        // Seconds since boot, counting suspend: read with the clock at each
        // timer fire, it tells a step of the wall clock from time that
        // passed. Without it no step is seen.
        std::function<double()> sinceBoot;
        // The user's calendar; the system's zone and locale when empty.
        std::optional<Calendar> calendar;
        // The source of chance; the system's generator when empty.
        RandomIndex random;
    };

    // Reads the data folder at once and never fails: unreadable files give
    // defaults, a fresh life or no engine snapshot.
    AppModel(Storage storage, Services services);
    ~AppModel();
    AppModel(const AppModel&) = delete;
    AppModel& operator=(const AppModel&) = delete;

    // The clock the model was given: the one the shell and the windows read
    // too.
    const Clock& clock() const override { return services_.clock; }

    // --- Observation ---
    ModelChanges& registrar() override { return registrar_; }

    // --- What the model holds ---
    Storage& storage() { return storage_; }
    const std::filesystem::path& dataFolder() const override { return storage_.directory(); }
    BreakEngine& engine() { return *engine_; }
    const BreakEngine& engine() const override { return *engine_; }
    app::SmartPauseDetector& detector() { return *services_.detector; }
    std::optional<std::vector<std::string>> latestCapturers() const override {
        return services_.detector->latestCapturers();
    }
    app::ActivityMonitor& activity() { return *services_.activity; }
    const Calendar& calendar() const override { return calendar_; }

    // --- Observable state ---
    const PlumiSettings& settings() const override { return settings_.get(); }
    const PlumiLife& life() const override { return life_.get(); }
    // Announced as `ModelProperty::history` when a break is recorded.
    const BreakHistory& history() const override { return history_; }
    Time now() const override { return now_.get(); }
    const Phase& phase() const override { return phase_.get(); }
    double secondsUntilBreak() const override { return secondsUntilBreak_.get(); }
    BreakKind upcomingKind() const override { return upcomingKind_.get(); }
    const std::optional<HoldReason>& hold() const override { return hold_.get(); }
    const std::optional<Time>& typingHoldEnds() const { return typingHoldEnds_.get(); }
    bool dragging() const override { return dragging_.get(); }
    bool typingNow() const override { return typingNow_.get(); }
    const std::optional<std::int64_t>& snoozesRemaining() const override { return snoozesRemaining_.get(); }
    bool canSnooze() const override { return canSnooze_.get(); }
    double longestStretchToday() const { return longestStretchToday_.get(); }
    bool ignoringSmartPause() const override { return ignoringSmartPause_.get(); }
    const std::optional<SmartActivity>& rawSmartActivity() const override { return rawSmartActivity_.get(); }
    bool canIgnoreSmartPause() const override { return canIgnoreSmartPause_.get(); }
    const std::optional<SmartActivity>& liveShare() const { return liveShare_.get(); }
    double overdue() const { return overdue_.get(); }
    const std::optional<SmartActivity>& breatherAfter() const override { return breatherAfter_.get(); }
    const std::optional<Time>& nodUntil() const { return nodUntil_.get(); }
    const std::optional<Time>& okayUntil() const { return okayUntil_.get(); }
    const PlumiDay& today() const override { return today_.get(); }
    bool headsUpVisible() const { return headsUpVisible_.get(); }
    const std::optional<BreakScreenPhase>& breakScreen() const override { return breakScreen_.get(); }
    const std::string& breakTitle() const override { return breakTitle_.get(); }
    const std::string& breakSubtitle() const override { return breakSubtitle_.get(); }
    const std::optional<Time>& readingUntil() const { return readingUntil_.get(); }
    const std::optional<Time>& celebrateUntil() const { return celebrateUntil_.get(); }
    const DetectorStatus& detectorStatus() const override { return detectorStatus_.get(); }
    bool timeAwaySeen() const override { return services_.input->seesTimeAway(); }
    bool keyPressesSeen() const override { return services_.input->seesKeyPresses(); }
    const std::optional<std::string>& loginItemError() const override { return loginItemError_.get(); }
    // Whether the panel can show the timer beside the icon (an old-style
    // tray shows only the icon); the status item keeps it up to date.
    bool menuBarShowsText() const override { return menuBarShowsText_.get(); }
    bool statusItemShown() const override { return statusItemShown_.get(); }
    // Why this copy cannot open at login (a build folder, its own data
    // folder); nothing when it can.
    std::optional<std::string> loginItemUnavailable() const override;
    const std::optional<std::string>& breakHint() const override { return breakHint_.get(); }
    const Uuid& revealToken() const override { return revealToken_.get(); }
    const std::optional<SettingsTurn>& settingsTurn() const override { return settingsTurn_.get(); }

    // Written from outside the tick: the time a command is stamped with
    // (the shell and the developer modes), the settings window's turn, the
    // login item's answer and the break screen's hint. The developer modes
    // stage the rest through `ModelStaging`.
    void setNow(Time value) { now_.set(value); }
    void setBreakHint(std::optional<std::string> value) override { breakHint_.set(std::move(value)); }
    void setLoginItemError(std::optional<std::string> value) override { loginItemError_.set(std::move(value)); }
    void setMenuBarShowsText(bool value) override { menuBarShowsText_.set(value); }
    void setStatusItemShown(bool value) override { statusItemShown_.set(value); }
    void setSettingsTurn(std::optional<SettingsTurn> value) override { settingsTurn_.set(std::move(value)); }

    // --- Plain state (not observed) ---
    const std::optional<SmartActivity>& breatherBeforeBreak() const { return breatherBeforeBreak_; }
    const std::optional<Asked>& asked() const { return asked_; }
    bool headsUpPending() const { return headsUpPending_; }
    bool countdownVisible() const { return countdownVisible_; }
    std::int64_t tickCount() const { return tickCount_; }
    const std::optional<SmartActivity>& smartCache() const { return smartCache_; }
    const std::optional<app::FrontApps::App>& previousApp() const { return previousApp_; }
    const std::optional<HeldReveal>& heldReveal() const { return heldReveal_; }
    // The last toast the model put up.
    const std::optional<Toast>& lastToast() const { return lastToast_; }
    // The hold against idle sleep during a long break.
    bool keepAwakeHeld() const { return keepAwakeId_ != 0; }

    // --- Presenters and callbacks, attached by the shell; not owned ---
    // Never null: inert presenters until the shell attaches its own.
    StatusItemController* statusItem = &inertPresenters_->statusItem;
    HeadsUpController* headsUp = &inertPresenters_->headsUp;
    BreakScreenPresenting* overlay = &inertPresenters_->overlay;
    ToastController* toasts = &inertPresenters_->toasts;
    CountdownController* countdown = &inertPresenters_->countdown;
    // Points every presenter back at the inert ones, before the shell's go.
    void detachPresenters();
    // Told the new appearance after a settings change that altered it.
    std::function<void(Appearance)> appearanceChanged = [](Appearance) {};
    // Opens the crew collage at a week or month (a recap toast's click).
    std::function<void(Recap::Period, Time)> openCollage;
    // Told of every surface the model puts on screen.
    std::function<void(const Shown&)> didShow = [](const Shown&) {};
    // Whether the desktop shows the menu-bar item; empty: it does. Without
    // one no text sends the user there.
    std::function<bool()> statusItemHosted;

    // --- State and construction ---
    // Copies the engine's state into the mirrors and keeps the countdown
    // pill, the heads-up note and the status item in step with it.
    void sync();

    // --- The tick ---
    // Called once by the shell after the presenters are attached. Sets every
    // mascot's poke hook to play the poke's cue; with ticking, also starts
    // the capture-log reader and runs the first tick at once; the shell then
    // calls tick() after every nextTickDelay().
    void start(bool ticking);
    // One timer fire: reads the clock and the input, then ticks.
    void tick();
    // One tick at a given time with a given input, the wall clock set by
    // `clockStep` seconds since the previous tick beyond the time that passed.
    void tick(Time now, const app::ActivityInput::Reading& input, double clockStep = 0);
    // Applies one signals record to the engine and does the tick's chores.
    void step(const Signals& signals);
    // Seconds until the timer should fire next: 1, or a little after the end
    // of a break that ends within the next second, so the end lands on a tick.
    double nextTickDelay() const override { return nextTickDelay_; }
    // A mascot was poked.
    void poked(PlumiGesture gesture);
    static app::SoundPlayer::Cue pokeCue(PlumiGesture gesture);
    void playFun(app::SoundPlayer::Cue cue) override;
    // --- Settings and user commands ---
    void update(const std::function<void(PlumiSettings&)>& change) override;
    void snooze(double seconds, Asked from) override;
    // The break after this task: the engine waits for a pause in the work.
    void afterThis(Asked from) override;
    // Nothing: until the user resumes.
    void pause(std::optional<double> seconds) override;
    void pauseUntilTomorrow() override;
    void toggleRunning() override;
    void renamePlumi(std::string name) override;
    void resumeNow() override;
    void restartTimers() override;
    // A break now, a skip of the next break, a preview break: each stamped
    // with `at`, the time the user asked.
    void startBreak(std::optional<BreakKind> kind, std::optional<double> duration, Time at) override;
    void skipNextBreak(Time at) override;
    void endBreak(Time at) override;
    void skipBreak(Time at, bool force) override;
    void previewBreak(double seconds, Time at) override;
    // Opens the crew at a week or month through `openCollage`, when attached.
    void openCrew(Recap::Period period, Time date) override;
    // Undoes "Don't wait this time".
    void waitAgain() override;

    // --- Engine events ---
    // Acts on every event in order, then syncs once.
    void handle(const std::vector<EngineEvent>& events);

    // --- Break screen ---
    void closeBreakScreen() override;
    // How an answer reads aloud: the title, then the subtitle as a sentence
    // of its own, with the middle dots read as commas.
    static std::string spokenAnswer(const Toast& toast);

    // --- Notices ---
    // Shows a toast whatever the screen-recording rule says.
    void previewToast(const Toast& toast) override;
    // Shows the toast unless reminders are hidden from a captured screen.
    void showToast(const Toast& toast);
    void hideHeadsUp();
    void headsUpTimeIsUp() override;
    void popoverDidClose() override;
    void ignoreSmartPause() override;
    void ignoreCurrentCapture() override;
    bool notWaitingShown() const override;
    std::optional<std::string> shareKeepsWaitingNote() const override;
    void noticeTyping() override;
    void noticeDictation() override;

    // --- Welcome and greeting ---
    void completeWelcome(std::optional<WelcomeRhythm> rhythm, std::optional<bool> openAtLogin, bool start) override;
    void greetToday();
    // Says once which settings the file held in a form that could not be read
    // (each took its default) and where the old file was kept.
    void tellResetSettings();
    // The toast for it: the keys that were reset and the kept copy's name.
    static Toast resetSettingsToast(const std::vector<std::string>& keys, const std::string& keptAs);
    // Saving failed for a cause (an errno value), told once per cause; and
    // saving works again, told only while that toast is still up.
    static Toast savingFailedToast(int error);
    static Toast savingAgainToast();
    // "no space left on the device", ...
    static std::string writeErrorReason(int error);
    // The week or month that contains `date`.
    Recap recap(Recap::Period period, Time date) const;
    // The just-finished recap the user has not opened yet.
    std::optional<Recap> unseenRecap() const override;
    void markSeen(const Recap& recap) override;

    // --- Status texts and mood ---
    StatusInputs statusInputs() const;
    PlumiMood mood() const override { return StatusTexts::mood(statusInputs()); }
    PlumiMood typingAlongMood() const override { return StatusTexts::typingAlongMood(statusInputs()); }
    std::string typingHoldVerb() const override { return StatusTexts::typingHoldVerb(statusInputs()); }
    std::optional<double> typingHoldLeft() const override { return StatusTexts::typingHoldLeft(statusInputs()); }
    std::string statusLine() const override { return StatusTexts::statusLine(statusInputs(), settings(), calendar_); }
    std::int64_t streak() const override { return StatusTexts::streak(life(), settings(), now(), calendar_); }
    DaySummary todaySummary() const override { return StatusTexts::todaySummary(history().summaries(), today()); }

    // --- Time texts ---
    // "Breaks are on until 7:00 PM." or "Breaks are on."
    static std::string breaksOnUntil(std::optional<Time> until, Time now, const Calendar& calendar);
    // "at 10:00 AM", "tomorrow", a weekday name, or "soon".
    static std::string seeYou(std::optional<Time> date, Time now, const Calendar& calendar);

    // --- Constants ---
    static constexpr double tickInterval = 1.0;
    static constexpr double endAlignment = 0.25;
    static constexpr double dragThreshold = 0.3;
    static constexpr double typingWindow = 1.5;
    static constexpr double returnWindow = 1.5;
    static constexpr double lateReturnReplay = 8.0;
    static constexpr double closeAfterReveal = 3.0;
    static constexpr double closeOtherwise = 2.0;
    static constexpr double previewCloseDelay = 4.0;
    static constexpr double celebrationTime = 5.0;
    static constexpr double screenLockDelay = 1.5;
    static constexpr double longWordsThreshold = 120;
    static constexpr double okayTime = 1.4;
    static constexpr double nodTime = 2.0;
    static constexpr double headsUpSlack = 1.0;
    static constexpr double replayMargin = 3.0;

private:
    friend class ModelStaging;

    Time clockNow() const { return services_.clock(); }
    bool hidesWarnings() const;
    bool shouldShowHeadsUp() const;
    void showHeadsUp();
    void setLife(PlumiLife life);
    bool hidesToasts() const;
    void announce(const std::string& text);
    // A toast of the model's own wording: reading-time duration, at the top.
    static Toast plainToast(std::string title, std::string subtitle, PlumiMood mood, bool closable);

    // The break screen.
    void beginBreakScreen(const ActiveBreak& activeBreak, bool resuming);
    void finish(const BreakRecord& record);
    struct Revealed {
        std::int64_t before = 0;
        std::int64_t after = 0;
    };
    Revealed record(const BreakRecord& record);
    void scheduleScreenClose(double seconds);
    // A preview's time ran out: show its end, then close.
    void showPreviewDone();
    void answer(const Toast& toast, std::optional<Asked> asked);
    void releaseKeepAwake();

    // The tick's chores.
    std::optional<SmartActivity> shareUnderCall() const;
    void endOnTheBeat();
    void releaseHeldReveal(const Signals& signals);
    void rollDayIfNeeded();
    void saveSnapshotIfChanged();
    // Writes again what the last saves could not write.
    void retryFailedSaves();
    // Tells the user when saving starts failing and, while that toast is
    // up, when it works again.
    void watchSaving();
    void captureChanged();
    void announceFinishedRecaps();
    static bool dragging(const app::ActivityInput::Reading& input);

    ModelChanges registrar_;
    Services services_;
    Calendar calendar_;
    Storage storage_;
    std::unique_ptr<BreakEngine> engine_;

    ModelObserved<PlumiSettings> settings_{registrar_, ModelProperty::settings};
    ModelObserved<PlumiLife> life_{registrar_, ModelProperty::life};
    // The snapshot the tick last wrote.
    std::optional<EngineSnapshot> savedSnapshot_;
    BreakHistory history_;
    // The tick's day: its key is formatted once a day, not once a second.
    DayKey::Cached tickDay_;
    ModelObserved<Time> now_{registrar_, ModelProperty::now};
    ModelObserved<Phase> phase_{registrar_, ModelProperty::phase, phase::Working{}};
    ModelObserved<double> secondsUntilBreak_{registrar_, ModelProperty::secondsUntilBreak, 0.0};
    ModelObserved<BreakKind> upcomingKind_{registrar_, ModelProperty::upcomingKind, BreakKind::short_};
    ModelObserved<std::optional<HoldReason>> hold_{registrar_, ModelProperty::hold};
    ModelObserved<std::optional<Time>> typingHoldEnds_{registrar_, ModelProperty::typingHoldEnds};
    ModelObserved<bool> dragging_{registrar_, ModelProperty::dragging, false};
    ModelObserved<bool> typingNow_{registrar_, ModelProperty::typingNow, false};
    ModelObserved<std::optional<std::int64_t>> snoozesRemaining_{registrar_, ModelProperty::snoozesRemaining};
    ModelObserved<bool> canSnooze_{registrar_, ModelProperty::canSnooze, true};
    ModelObserved<double> longestStretchToday_{registrar_, ModelProperty::longestStretchToday, 0.0};
    ModelObserved<bool> ignoringSmartPause_{registrar_, ModelProperty::ignoringSmartPause, false};
    ModelObserved<std::optional<SmartActivity>> rawSmartActivity_{registrar_, ModelProperty::rawSmartActivity};
    ModelObserved<bool> canIgnoreSmartPause_{registrar_, ModelProperty::canIgnoreSmartPause, false};
    ModelObserved<std::optional<SmartActivity>> liveShare_{registrar_, ModelProperty::liveShare};
    ModelObserved<double> overdue_{registrar_, ModelProperty::overdue, 0.0};
    ModelObserved<std::optional<SmartActivity>> breatherAfter_{registrar_, ModelProperty::breatherAfter};
    std::optional<SmartActivity> breatherBeforeBreak_;
    BreakWordPicker breakWords_;
    ModelObserved<std::optional<Time>> nodUntil_{registrar_, ModelProperty::nodUntil};
    ModelObserved<std::optional<Time>> okayUntil_{registrar_, ModelProperty::okayUntil};
    std::optional<Asked> asked_;
    ModelObserved<PlumiDay> today_{registrar_, ModelProperty::today,
                                   PlumiDay("", PlumiBase::plain, std::nullopt, 0, 0, PlumiDay::currentSpriteVersion)};
    ModelObserved<bool> headsUpVisible_{registrar_, ModelProperty::headsUpVisible, false};
    bool headsUpPending_ = false;
    bool countdownVisible_ = false;
    ModelObserved<std::optional<BreakScreenPhase>> breakScreen_{registrar_, ModelProperty::breakScreen};
    ModelObserved<std::string> breakTitle_{registrar_, ModelProperty::breakTitle};
    ModelObserved<std::string> breakSubtitle_{registrar_, ModelProperty::breakSubtitle};
    ModelObserved<std::optional<Time>> readingUntil_{registrar_, ModelProperty::readingUntil};
    ModelObserved<std::optional<Time>> celebrateUntil_{registrar_, ModelProperty::celebrateUntil};
    ModelObserved<DetectorStatus> detectorStatus_{registrar_, ModelProperty::detectorStatus};
    ModelObserved<std::optional<std::string>> loginItemError_{registrar_, ModelProperty::loginItemError};
    ModelObserved<bool> menuBarShowsText_{registrar_, ModelProperty::menuBarShowsText, true};
    // Told with the same property: the settings read both together.
    ModelObserved<bool> statusItemShown_{registrar_, ModelProperty::menuBarShowsText, true};
    ModelObserved<std::optional<std::string>> breakHint_{registrar_, ModelProperty::breakHint};
    ModelObserved<Uuid> revealToken_{registrar_, ModelProperty::revealToken, Uuid::random()};
    ModelObserved<std::optional<SettingsTurn>> settingsTurn_{registrar_, ModelProperty::settingsTurn};

    bool ticking_ = false;
    // When the tick started: the input's idle time never reaches back
    // before it, so time away before the app ran is no rest of its own.
    std::optional<Time> startedAt_;
    ClockStepGauge clockSteps_;
    double nextTickDelay_ = tickInterval;
    std::int64_t tickCount_ = 0;
    std::optional<SmartActivity> smartCache_;
    std::optional<app::FrontApps::App> previousApp_;
    Uuid screenCloseToken_;
    std::optional<HeldReveal> heldReveal_;
    std::uint32_t keepAwakeId_ = 0;
    std::optional<Toast> lastToast_;
    std::optional<Toast> resetSettingsNotice_;
    // The causes of failed saves already told, and the toast that told the
    // latest while saving fails.
    std::set<int> toldWriteErrors_;
    struct ToastUp {
        Uuid id;
        Time shownAt;
        double duration = 0;
    };
    std::optional<ToastUp> savingNotice_;

    // Last: delayed tasks check it, so it must go first when the model does.
    LifetimeGuard alive_;
};

}  // namespace plumi
