#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/View/View.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "Tamboro/App/NotesModel.hpp"
#include "Tamboro/App/Toast.hpp"
#include "Tamboro/Plumi/PlumiView.hpp"

namespace plumi {

// The answer shown in a heads-up note in place of its countdown. Observers
// hear of a change only when the value really changes.
class HeadsUpAnswer {
public:
    explicit HeadsUpAnswer(std::optional<Toast> toast = std::nullopt, Time since = distantPast())
        : toast_(std::move(toast)), since_(since) {}

    const std::optional<Toast>& toast() const { return toast_; }
    Time since() const { return since_; }
    void set(std::optional<Toast> toast, Time since);

    std::function<void()> onChange;

    static constexpr Time distantPast() { return Time{-63113904000.0}; }

private:
    std::optional<Toast> toast_;
    Time since_;
};

// When the mascot of the heads-up note began its hello.
class PlumiHello {
public:
    const std::optional<Time>& started() const { return started_; }
    void setStarted(std::optional<Time> started);
    std::function<void()> onChange;

private:
    std::optional<Time> started_;
};

// What the heads-up card's words and buttons depend on.
struct HeadsUpFacts {
    std::optional<HoldReason> hold;
    bool dragging = false;
    std::optional<SmartActivity> breatherAfter;
    bool ignoringSmartPause = false;
    std::optional<SmartActivity> rawSmartActivity;
    BreakKind upcomingKind = BreakKind::short_;
    std::optional<std::int64_t> snoozesRemaining;
    bool canSnooze = false;
    bool canWaitForPause = false;
    bool canSkip = false;

    static HeadsUpFacts of(const NotesModel& model, Time now);
};

// The heads-up card: the day's mascot beside the countdown to the coming
// break (headline, status line, buttons), or beside the answer once the user
// answered from the note. 410 x 132 points in the note.
struct HeadsUpView {
    NotesModel* model = nullptr;
    std::shared_ptr<PlumiHello> hello;
    std::shared_ptr<HeadsUpAnswer> answer;
    std::function<void(bool)> onHover;
    bool showsButtons = true;
    // The current time for the buttons and the skip rule; the model's `now`
    // when empty.
    std::function<Time()> clock;
    std::shared_ptr<PlumiViewState> plumi;
    // The countdown's measured height, kept for the answer's growth.
    std::shared_ptr<double> countdownHeight = std::make_shared<double>(0);

    platform::View body() const;
    platform::View card(const std::optional<Toast>& toast, double t) const;

    // The status wordings, longest first.
    static std::vector<std::string> statusLines(const HeadsUpFacts& facts);
    // "1 snooze left", "3 snoozes left"; none without a limit.
    static std::optional<std::string> snoozeNote(const std::optional<std::int64_t>& remaining);
    // The buttons, in order.
    enum class Button { breakNow, snoozeOne, snoozeFive, fiveMore, afterThis, skip };
    static std::vector<Button> buttons(const HeadsUpFacts& facts);
    static std::string title(Button button);

    static constexpr double width = 410;
    static constexpr double height = 132;
    // 0.07 s plus the time the answer's spring takes to come within 1 % of rest.
    static constexpr double answerSettles = 0.3253881644962972;

private:
    Time currentTime() const;
};

}  // namespace plumi
