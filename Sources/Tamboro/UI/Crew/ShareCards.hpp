#pragma once

#include "Platform/View/View.hpp"
#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Mascot/Recap.hpp"
#include "Tamboro/UI/Crew/ShareScript.hpp"

namespace plumi {

// "My week with Plumi" or "My month with Plumi".
std::string shareTitle(const Recap& recap);
// The dates of the tall card's sticker: "March", or "Mar 30 – Apr 5".
std::string shareRange(const Recap& recap, const Calendar& calendar);

// The wide card: the shelf collage over a footer of title, recap sentence
// and wordmark; 960 wide, as tall as its content.
struct RecapShareCard {
    Recap recap;
    ShareMoment moment;
    Time now;
    Calendar calendar;
    platform::View view() const;
};

// The tall card, exactly 360 × 640: dated sticker, title and the crew in a
// bookcase with a count badge.
struct TallShareCard {
    Recap recap;
    ShareMoment moment;
    Time now;
    Calendar calendar;
    static constexpr double width = 360;
    static constexpr double height = 640;
    platform::View view() const;
};

struct ShareCard {
    Recap recap;
    ShareShape shape = ShareShape::wide;
    ShareMoment moment;
    Time now;
    Calendar calendar;
    platform::View view() const;
};

}  // namespace plumi
