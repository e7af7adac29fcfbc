#pragma once

#include <cstdint>
#include <string>

#include "Platform/View/View.hpp"

namespace plumi {

// The work-hours time picker side by side in three locales (and off the
// quarter hour), each as its button and as its open grid, for the review
// stills. Reads no model; choosing a time changes nothing.
struct TimeGridSheet {
    struct Sample {
        const char* locale;
        const char* caption;
        std::int64_t minute;
    };
    static constexpr Sample samples[] = {{"en_US", "12-hour clock", 540},
                                         {"en_GB", "24-hour, 09:00", 540},
                                         {"en_TH", "24-hour, 9:00", 570},
                                         {"en_US", "off the quarter hour", 787}};

    platform::View body() const;
    static platform::View sample(const std::string& locale, const std::string& caption, std::int64_t minute);
};

}  // namespace plumi
