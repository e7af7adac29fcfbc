#pragma once

#include <filesystem>
#include <ostream>

#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Mascot/Recap.hpp"
#include "Tamboro/UI/Crew/ShareExport.hpp"

namespace plumi {

// A made-up crew for the share review: a week with one day off and the
// month so far, around a fixed date, touching no user data.
struct DemoCast {
    Time now;
    Recap week;
    Recap month;
    static DemoCast make(const Calendar& calendar);
};

// `--share-clips [folder]`: for the demo week and month and both card
// shapes, makes the picture and the 8-second video as the share sheet
// would, copies them into `folder` as week-wide.png, week-wide.mp4, ...,
// and prints one line per clip: "week-tall: 1080×1920, video made in 4.2 s"
// or "week-tall failed: <why>". The temporary share folder is removed at
// the end. Returns 0 when every clip was made, 1 when any failed.
// `seconds` (monotonic) times each video.
int reviewShareClips(const std::filesystem::path& folder, std::ostream& out, ShareExport::Options options,
                     std::function<double()> seconds);

}  // namespace plumi
