#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/Canvas.hpp"
#include "Platform/Geometry.hpp"
#include "Platform/View/ViewColor.hpp"
#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Mascot/Recap.hpp"

namespace plumi {

// The drawn shelf of a week or a month: one cubby per day, seven columns, in
// design units of a canvas 1600 wide.
struct Shelf {
    struct Cell {
        Time date;
        std::optional<PlumiDay> day;
        bool inPeriod = true;
        platform::Rect rect;
    };

    // Ring geometry of the chosen cubby at a scale (points per unit).
    struct Ring {
        double width = 0;   // A
        double shadow = 0;  // B
        double outset = 0;  // g
    };

    static constexpr double designWidth = 1600;
    static constexpr double cubbyWidth = 196;
    static constexpr double columnPitch = 214;
    static constexpr double rowPitch = 268;
    static constexpr double firstColumn = 64;

    Recap recap;
    int rows = 1;
    int leading = 0;

    Shelf(Recap recap, const Calendar& calendar);

    bool isMonth() const { return recap.period == Recap::Period::month; }
    double top() const { return isMonth() ? 94 : 64; }
    double cubbyHeight() const { return isMonth() ? 244 : 270; }
    double height() const { return isMonth() ? rows * rowPitch + 134 : 480; }
    // The cubby of a place (leading blanks count), in design units.
    platform::Rect placeRect(int place) const;
    std::vector<Cell> cells() const;

    // The user's very short weekday symbols, starting at the first weekday.
    static std::vector<std::string> weekdayLetters(const Calendar& calendar);
    static Ring ring(double scale);

    // Wall, dots, board, cubbies and the chosen ring, at `scale`.
    void drawBackdrop(platform::Canvas& canvas, double scale, std::optional<platform::Rect> chosen,
                      const platform::Appearance& appearance) const;
};

}  // namespace plumi
