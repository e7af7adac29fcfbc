#pragma once

// The texts of the end-to-end review: log prefixes, rectangles, window
// labels, snapshot file names and the textual form of model values.

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/Geometry.hpp"
#include "PlumiCore/Engine/EngineTypes.hpp"
#include "Tamboro/App/Services/BreakScreenPhase.hpp"
#include "Tamboro/Plumi/PlumiMood.hpp"

namespace plumi::e2e {

// "%6.1fs  ": the seconds since the review began, then two spaces.
std::string logPrefix(double seconds);
// "(x, y) w×h", every number truncated toward zero.
std::string rectText(const platform::Rect& rect);
// A number of seconds as "%.1fs".
std::string secondsText(double seconds);

// What a window is called in the log and its snapshot files: its identifier
// when it has one of its own, "menu" for the status item's popover, else its
// title, else its kind (or its class name). A role the app gives a whole
// kind of window ("tamboro.window") names no single window.
std::string windowLabel(const std::string& identifier, const std::string& className, const std::string& title);
// `file` when no earlier window of the snapshot took it, else the first free
// "<name>-2.png", "<name>-3.png", ...: no window's picture replaces another's.
std::string uniqueFileName(const std::string& file, const std::set<std::string>& taken);
// "<snapshot>--<label>.png" with the label lower-cased and spaces as "-".
// A label comes from window titles too, so the name never holds a path
// separator or a ".." that could lead out of the review folder.
std::string snapshotFileName(const std::string& snapshot, const std::string& label);

// The case name of a phase, with the data of a case that carries some in
// parentheses.
std::string phaseText(const Phase& phase);
// "nil", or the case name (the celebration with its record and announcement).
std::string breakScreenText(const std::optional<BreakScreenPhase>& screen);
const char* moodName(PlumiMood mood);

// The review's output folder: the argument after "--e2e-review" unless that
// is another option, else "build/e2e"; relative to the working folder.
std::filesystem::path reviewFolder(const std::vector<std::string>& arguments);
// Whether the arguments ask for the review.
bool asksForReview(const std::vector<std::string>& arguments);

}  // namespace plumi::e2e
