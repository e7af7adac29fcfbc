/*
 * Supplies the sheets with mascots and look times that are written out in code, so they depend on
 * neither the user's data nor the clock. The hop and sit-up mascots share one set of traits and
 * differ in key, flavor, accessory and keepsake, while the new mascot takes its traits from its
 * date key.
 */
#include "Tamboro/Tools/Review/SampleDays.hpp"

#include "Tamboro/App/Toast.hpp"

namespace plumi::PreviewRenderer {

namespace {

using Accessory = PlumiTraits::Accessory;

PlumiDay sampleDay(std::string key, PlumiBase base, Accessory accessory, PlumiTraits::Keepsake keepsake) {
    const PlumiTraits traits{.personality = PlumiPersonality::playful,
                             .eyes = PlumiTraits::Eyes::round,
                             .mouth = PlumiTraits::Mouth::cat,
                             .cheeks = PlumiTraits::Cheeks::blush,
                             .accessory = accessory,
                             .keepsake = keepsake};
    return PlumiDay(std::move(key), base, traits, 6, 0, 3);
}

}  // namespace

PlumiDay newPlumiDay() { return PlumiDay("2026-10-07", PlumiBase::yuzu, PlumiTraits::seeded("2026-10-07"), 0, 0, 3); }

PlumiDay hopDay(int i) {
    static const Accessory accessories[] = {Accessory::beanie, Accessory::strawHat, Accessory::crown, Accessory::sprout,
                                            Accessory::bow};
    // Doubling i picks every other flavor and the remainder wraps past the end of the list.
    // Accessories wrap too: i = 5 is the beanie again and i = 6 the straw hat. A negative i would
    // index outside the array.
    const auto& flavors = dailyBases();
    return sampleDay("hop-" + std::to_string(i), flavors[static_cast<std::size_t>(2 * i) % flavors.size()],
                     accessories[i % 5], PlumiTraits::Keepsake::crane);
}

std::vector<PlumiDay> sitDays() {
    std::vector<PlumiDay> days;
    for (const auto& [accessory, flavor, name] : {std::tuple{Accessory::beanie, PlumiBase::matcha, "beanie"},
                                                  std::tuple{Accessory::glasses, PlumiBase::sakura, "glasses"},
                                                  std::tuple{Accessory::crown, PlumiBase::yuzu, "crown"}})
        days.push_back(sampleDay(std::string("sit-") + name, flavor, accessory, PlumiTraits::Keepsake::tea));
    return days;
}

std::vector<double> sitUpMoments() {
    std::vector<double> moments{0};
    const std::size_t steps = Toast::postureSteps().size();
    // Each step takes 1.3 s after a lead of 0.7 s: the first look after the start is at 1.3 + 0.7
    // + 0.45 = 2.45 s, the second at 3.75 s. The list is one longer than the number of steps.
    for (std::size_t n = 0; n < steps; ++n) moments.push_back(static_cast<double>(n + 1) * 1.3 + 0.7 + 0.45);
    return moments;
}

}  // namespace plumi::PreviewRenderer
