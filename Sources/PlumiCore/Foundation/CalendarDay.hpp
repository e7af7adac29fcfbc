#pragma once

#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Foundation/Time.hpp"

namespace plumi {

// The bounds of the last calendar day asked about. Callers that ask about
// many moments of one day (a tick every second, a history in time order)
// keep one of these, so ICU is asked once a day instead of once a moment.
// It belongs to one calendar: give it the same calendar every time.
class CalendarDay {
public:
    // The day that holds `t`: its first moment and the next day's first
    // moment. Worked out again only when `t` lies outside the kept day.
    const Calendar::Interval& of(Time t, const Calendar& calendar) {
        if (!contains(t)) recompute(t, calendar);
        return bounds_;
    }
    Time startOf(Time t, const Calendar& calendar) { return of(t, calendar).start; }
    bool contains(Time t) const { return bounds_.start <= t && t < bounds_.end; }
    // Forget the kept day (the calendar changed).
    void reset() { bounds_ = {}; }

private:
    void recompute(Time t, const Calendar& calendar);

    Calendar::Interval bounds_{};
};

}  // namespace plumi
