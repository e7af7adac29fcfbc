/*
 * Builds the sample mascots once and hands out the same list on every call. One helper packs the
 * chosen looks into traits and makes a day with fixed counts, so the entries differ in key, flavor
 * and looks alone. Callers get a reference to a function-local static, built on the first call and
 * valid until static destruction.
 */
#include "Tamboro/Tools/Clips/ShowcaseDays.hpp"

namespace plumi {

namespace {

using T = PlumiTraits;

PlumiDay sample(const char* key, PlumiBase base, PlumiPersonality personality, T::Eyes eyes, T::Mouth mouth,
                T::Cheeks cheeks, T::Accessory accessory, T::Keepsake keepsake) {
    const PlumiTraits traits{.personality = personality,
                             .eyes = eyes,
                             .mouth = mouth,
                             .cheeks = cheeks,
                             .accessory = accessory,
                             .keepsake = keepsake};
    // The 6 is the count of rests, as in VideoCast::heroDay, and leaves these samples fully
    // revealed; VideoCast::flavorSample passes 0 for nothing revealed.
    return PlumiDay(key, base, traits, 6, 0, PlumiDay::currentSpriteVersion);
}

}  // namespace

const std::vector<PlumiDay>& showcaseDays() {
    // The nudge cards take the first entry, so a new sample must not go in front.
    static const std::vector<PlumiDay> days{
        sample("sample-ramune-playful", PlumiBase::ramune, PlumiPersonality::playful, T::Eyes::round, T::Mouth::cat,
               T::Cheeks::blush, T::Accessory::starClip, T::Keepsake::crane),
        sample("sample-taro-shy", PlumiBase::taro, PlumiPersonality::shy, T::Eyes::bean, T::Mouth::smile,
               T::Cheeks::blush, T::Accessory::beanie, T::Keepsake::heart),
        sample("sample-matcha-curious", PlumiBase::matcha, PlumiPersonality::curious, T::Eyes::dots, T::Mouth::tinyO,
               T::Cheeks::freckles, T::Accessory::glasses, T::Keepsake::plant),
        sample("sample-hojicha-dreamy", PlumiBase::hojicha, PlumiPersonality::dreamy, T::Eyes::sleepy,
               T::Mouth::smile, T::Cheeks::blush, T::Accessory::scarf, T::Keepsake::tea),
        sample("sample-black-sesame-particular", PlumiBase::blackSesame, PlumiPersonality::particular,
               T::Eyes::almond, T::Mouth::cat, T::Cheeks::blush, T::Accessory::bow, T::Keepsake::book),
        sample("sample-thai-tea-caring", PlumiBase::thaiTea, PlumiPersonality::caring, T::Eyes::smiling,
               T::Mouth::smile, T::Cheeks::freckles, T::Accessory::strawHat, T::Keepsake::lantern),
    };
    return days;
}

}  // namespace plumi
