#pragma once

#include <optional>
#include <vector>

#include "Platform/Geometry.hpp"
#include "Platform/View/View.hpp"
#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Mascot/Recap.hpp"
#include "Tamboro/UI/Crew/ShareScript.hpp"

namespace plumi {

// "My week with Plumi" or "My month with Plumi".
std::string shareTitle(const Recap& recap);
// The dates of the tall card's sticker: "March", or "Mar 30 – Apr 5".
std::string shareRange(const Recap& recap, const Calendar& calendar);

// The crew of the tall card: a case of cubbies, one per day (a week's seven
// days in two columns, empty days too; a month's days with a Plumi, five to
// a row), each day labelled, and a last box with the count of Plumis met.
// Designed in units of a case 901 wide, scaled to the width it is given and
// fitting its rows into the height.
struct ShareBookcase {
    Recap recap;
    ShareMoment moment;
    Time now;  // for "Today"
    Calendar calendar;

    struct Cell {
        Time date;
        std::optional<PlumiDay> day;
    };
    static std::vector<Cell> cells(const Recap& recap);
    static int perRow(const Recap& recap);
    // Rows of cells plus the count box's slot.
    static int rows(const Recap& recap);
    std::string label(Time date) const;

    // In design units, except `scale` (points per unit).
    struct Layout {
        double scale = 0;
        platform::Rect caseRect;
        std::vector<platform::Rect> slots;
        platform::Rect countBox;
        double cellWidth = 0;
        bool across = false;
    };
    Layout layout(platform::Size offered) const;
    platform::View view() const;
};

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

// The card `t` seconds into the share clip: the script's reactions and every
// mascot's clock counted from the clip's fixed origin, so the sheet's
// moving preview and the video's frames agree.
platform::View shareClipCard(const Recap& recap, ShareShape shape, double t, Time now, const Calendar& calendar);

}  // namespace plumi
