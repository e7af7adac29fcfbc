/*
 * Words the ends of sentences that say when breaks return, either at a time after work hours or
 * once the activity behind a smart pause is over.
 */
#include "Tamboro/App/MenuLines.hpp"

#include "PlumiCore/Foundation/LocaleFormat.hpp"
#include "Tamboro/App/DateTexts.hpp"

namespace plumi::MenuLines {

std::string backLine(std::optional<Time> back, Time now, const Calendar& calendar) {
    if (!back) return "on your next workday";
    const std::string time = DateTexts::shortTime(*back, calendar);
    if (calendar.isSameDay(*back, now)) return "at " + time;
    // Reached only when the day isn't today. If the calendar gives no next day, the weekday is
    // named instead.
    if (auto tomorrow = calendar.addingDays(now, 1); tomorrow && calendar.isSameDay(*back, *tomorrow))
        return "tomorrow at " + time;
    return LocaleFormat::weekdayName(*back, calendar) + " at " + time;
}

std::string waitLine(const SmartActivity& activity) {
    using Kind = SmartActivity::Kind;
    switch (activity.kind) {
        case Kind::meeting: return "until your call ends";
        case Kind::screenSharing:
            // Names the sharing app when it is known, otherwise speaks of the user.
            return activity.app ? "until " + *activity.app + " stops sharing" : "until you stop sharing";
        case Kind::video: return "until the video stops";
        case Kind::game:
        case Kind::focusApp: return "while you're in " + activity.app.value_or("");
    }
    return "";
}

}  // namespace plumi::MenuLines
