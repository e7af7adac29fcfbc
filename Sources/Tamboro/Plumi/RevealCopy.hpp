#pragma once

#include <optional>
#include <string>

#include "PlumiCore/Mascot/PlumiDay.hpp"

// What the app says when a break grows today's Plumi: a short exclamation for
// the step that just appeared and a longer line that depends on the trait and
// the personality. Pure text, so the celebration, the toasts and the tooling
// all say the same thing.
namespace plumi {

// The exclamation for the newest revealed step; nothing before the first.
std::optional<std::string> revealAnnouncement(const PlumiDay& day);

// The longer line for the newest revealed step; before the first reveal and
// after the sixth it speaks of the day as a whole.
std::string revealDetail(const PlumiDay& day);

}  // namespace plumi
