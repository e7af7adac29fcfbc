#include "PlumiCore/Foundation/CalendarDay.hpp"

namespace plumi {

void CalendarDay::recompute(Time t, const Calendar& calendar) {
    const Time start = calendar.startOfDay(t);
    const auto following = calendar.addingDays(start, 1);
    const Time end = following ? calendar.startOfDay(*following) : start;
    // A day ICU cannot bound stays unkept: every moment is asked about afresh.
    bounds_ = start <= t && t < end ? Calendar::Interval{start, end} : Calendar::Interval{start, start};
}

}  // namespace plumi
