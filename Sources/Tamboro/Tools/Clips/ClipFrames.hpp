#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/View/Environment.hpp"
#include "Platform/View/View.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "Tamboro/Tools/Video/VideoState.hpp"

// The frames the review clips are built from: two stages side by side, a row
// of enlarged notes, content drawn from the clock, and a miniature screen.
namespace plumi::MotionClips {

// The clip time handed down to the screens of a comparison.
inline const platform::EnvironmentKey<double> clipTimeKey{0.0};

using Content = std::function<platform::View(double)>;

// The mascot clock of a staged card: now = base + t, its moods from `start`.
platform::View withClock(const platform::View& view, Time now, Time start);

// The clip's time under each title, "1.25 s" (the label style shows it in capitals).
std::string timeLabel(double seconds);

inline constexpr platform::Size compareSize{1800, 628};
// Two labelled stages side by side; sets the clip time for both.
platform::View compare(std::shared_ptr<const VideoState> state, platform::View left, platform::View right,
                       std::pair<std::string, std::string> titles, bool dark);

inline constexpr double closeUpHeight = 368;
// The natural width of `count` close-up columns, rounded up to even points.
double closeUpWidth(std::size_t count);
// One enlarged note area per column, the time over the last one.
platform::View closeUp(std::shared_ptr<const VideoState> state,
                       std::vector<std::pair<std::string, platform::View>> columns, bool dark);

// The content at the state's time.
platform::View clockedView(std::shared_ptr<const VideoState> state, Content content);

// The content at the clip time on a 1440 x 900 fake desktop, shown at 0.6
// as an 864 x 540 rounded screen.
inline constexpr platform::Size screenSize{1440, 900};
platform::View screenStage(Content content);

}  // namespace plumi::MotionClips
