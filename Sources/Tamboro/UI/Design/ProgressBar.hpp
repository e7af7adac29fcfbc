#pragma once

#include <optional>
#include <string>

#include "Platform/View/View.hpp"
#include "Tamboro/UI/Design/Surface.hpp"

namespace plumi {

// A capsule progress bar 16 tall, as wide as it is offered. The fill is the
// job's surface colour when one is given, else the ink on a pop surface
// (`onPop`) or Role.mark. Never narrower than 8, so a start still shows.
struct ProgressBar {
    double value = 0;  // the fraction done
    bool onPop = false;
    std::optional<Surface> job;
    // The bar reads as one progress bar, its value "42 percent" (of the
    // value unclamped: 1.2 reads "120 percent"), named by `label` when given.
    std::optional<std::string> label;

    // The fill's width in a bar `width` wide: max(8, (width − 6) × value
    // held to 0 ... 1, 0 when not a number).
    static double fillWidth(double width, double value);

    platform::View view() const;
};

}  // namespace plumi
