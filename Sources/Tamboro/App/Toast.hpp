#pragma once

// The content of one floating note: its texts, the mascot's mood on the card,
// how long it stays, what a click does, where it sits and, for the nudge
// cards, the guided exercise it plays. The factories hold the app's wording.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "PlumiCore/Engine/EngineTypes.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Foundation/Uuid.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "PlumiCore/Mascot/Recap.hpp"
#include "Tamboro/Plumi/PlumiMood.hpp"

namespace plumi {

struct Toast {
    // A click opens the crew collage at the week or month of `date`.
    struct OpenRecap {
        Recap::Period period = Recap::Period::week;
        Time date;
        friend bool operator==(const OpenRecap&, const OpenRecap&) = default;
    };
    using Action = std::variant<OpenRecap>;

    // The presenter keeps one toast per placement.
    enum class Placement { top, center };

    // The guided exercise of a nudge card.
    struct Blinks {
        std::int64_t count = 0;
        friend bool operator==(const Blinks&, const Blinks&) = default;
    };
    struct Steps {
        std::vector<std::string> steps;
        friend bool operator==(const Steps&, const Steps&) = default;
    };
    struct Breaths {
        std::int64_t count = 0;
        friend bool operator==(const Breaths&, const Breaths&) = default;
    };
    using FollowAlong = std::variant<Blinks, Steps, Breaths>;

    Uuid id = Uuid::random();
    std::string title;
    std::optional<std::string> subtitle;
    PlumiMood mood = PlumiMood::idle;
    double duration = 0;  // seconds before the note leaves on its own
    std::optional<Action> action;
    Placement placement = Placement::top;
    std::optional<FollowAlong> followAlong;
    bool closable = false;

    friend bool operator==(const Toast&, const Toast&) = default;

    // The posture steps of the nudge copy, and how long the card takes to walk
    // through them (1.3 s a step and 0.7 s to settle: 4.6 s for three).
    static const std::vector<std::string>& postureSteps();
    static double postureLength();

    // Seconds a reader needs for the title and the subtitle: 1.5 s plus 0.3 s a
    // word, at least 4 s, rounded to the nearest half second.
    static double readingTime(std::string_view title, std::string_view subtitle);
    // A plain toast at the top that stays for its reading time; the model's
    // own notices are made this way too.
    static Toast reading(std::string title, std::string subtitle, PlumiMood mood, bool closable);

    // The nudge cards; `linger` is how long a card stays after its exercise.
    // The day does not enter the toast.
    static Toast blink(double linger, const PlumiDay& day);
    static Toast posture(double linger, const PlumiDay& day);
    static Toast breath(double linger, const PlumiDay& day);

    // The greeting of the day's new Plumi.
    static Toast arrival(const PlumiDay& day);
    // The break after the current task: a five-minute snooze.
    static Toast afterThis();
    static Toast snoozed(double seconds);
    static Toast smartPause(const SmartActivity& activity);
    // A finished week or month; a click opens it.
    static Toast recap(Recap::Period period, Time from, std::int64_t plumis, std::int64_t breaks);
    // Back from time away that counted as a break; `grew` names what grew.
    static Toast welcomeBack(double away, bool asMoveBreak, std::optional<std::string> grew);
    static Toast freshStart(double nextBreakIn);
};

}  // namespace plumi
