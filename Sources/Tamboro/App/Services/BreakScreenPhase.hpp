#pragma once

#include <optional>
#include <string>
#include <variant>

#include "PlumiCore/History/BreakRecord.hpp"

namespace plumi {

// What the break screen shows while it is up.
namespace breakscreen {
// The break was completed and recorded; the announcement names the trait
// that just grew, if one did.
struct Celebrating {
    BreakRecord record;
    std::optional<std::string> announcement;
    friend bool operator==(const Celebrating&, const Celebrating&) = default;
};
// The break runs: counting down, or waiting for the user to end it.
struct Resting {
    friend bool operator==(const Resting&, const Resting&) = default;
};
// A preview ran out.
struct PreviewDone {
    friend bool operator==(const PreviewDone&, const PreviewDone&) = default;
};
}  // namespace breakscreen

using BreakScreenPhase = std::variant<breakscreen::Celebrating, breakscreen::Resting, breakscreen::PreviewDone>;

}  // namespace plumi
