#include "Tamboro/UI/Crew/CrewMascot.hpp"

#include <cmath>

#include "Platform/View/Views.hpp"
#include "Tamboro/Plumi/PlumiClock.hpp"
#include "Tamboro/Plumi/PlumiViewAccessibility.hpp"

namespace plumi {

namespace {

// A living mascot's frame step.
constexpr double mascotStep = 1.0 / 30;

}  // namespace

Time onMascotGrid(Time time) {
    if (!std::isfinite(time.sinceReference)) return time;
    return Time{std::floor(time.sinceReference / mascotStep) * mascotStep};
}

platform::View crewMascot(PlumiViewInputs inputs, std::shared_ptr<PlumiViewState> state) {
    if (!state) return PlumiView(std::move(inputs));
    // A pokable mascot is a button named for the day's Plumi.
    const PlumiAccessibility spoken = plumiAccessibility(inputs.day, inputs.pokable);
    return platform::accessibility(
        platform::EnvironmentReader([inputs = std::move(inputs), state](const platform::Environment& env) {
            // The first read of the mood's start sets it; later reads keep it.
            if (!env[plumiClockKey]) state->moodStart(onMascotGrid(env[platform::frameTimeKey]));
            return platform::View(PlumiView(inputs, state));
        }),
        {.label = spoken.label, .hint = spoken.hint});
}

}  // namespace plumi
