/*
 * Chooses the words shown for a PlumiDay by plain table lookup, without state or side effects. Two
 * switches on day.revealed() drive the two public functions, and the longer text also draws on
 * small tables keyed by personality, accessory and keepsake. Steps 2 and 3 and the closing line
 * vary with the personality, step 4 with the cheeks, steps 5 and 6 with the item. The tables hold
 * string literals, which are copied into a std::string on return.
 */
#include "Tamboro/Plumi/RevealCopy.hpp"

namespace plumi {

namespace {

using Personality = PlumiPersonality;
using Accessory = PlumiTraits::Accessory;
using Keepsake = PlumiTraits::Keepsake;

// Compared with day.rests, not with day.revealed(). It has to agree with the highest case in
// revealAnnouncement, so a seventh step means changing both as well as the switch in revealDetail.
constexpr int revealStepCount = 6;

// The pointers refer to string literals, which live as long as the program, so the struct can be
// returned and copied by value without owning anything.
struct PersonalityLines {
    const char* expression;
    const char* arms;
    const char* closing;
};

// The switch has no default, so a compiler can warn when a new personality is added without its
// lines.
PersonalityLines linesOf(Personality personality) {
    switch (personality) {
        case Personality::curious:
            return {"A first expression. So many questions.", "Tiny paws. A world of things to investigate.",
                    "Another moment together. Still so much to wonder about."};
        case Personality::dreamy:
            return {"A face for a very busy daydreamer.", "Perfect for holding absolutely nothing for a while.",
                    "Another quiet moment for the daydream collection."};
        case Personality::playful:
            return {"An expression with mischief potential.", "Two tiny paws. Unlimited waving potential.",
                    "Another moment together. Quietly pleased with itself."};
        case Personality::shy:
            return {"A tiny expression. A very big hello.", "The smallest wave. You almost missed it.",
                    "Another moment together. Getting quite comfortable now."};
        case Personality::caring:
            return {"A little face with a lot of heart.", "Two little paws, ready to lend a hand.",
                    "Another little moment of looking after each other."};
        case Personality::particular:
            return {"An expression. Carefully considered.", "Two paws. Everything can be put in order.",
                    "Another moment, neatly tucked into today."};
    }
    // Reached just for a value that matches no case. The call lands in the curious case and
    // returns from there, so it goes one level deep; without that case it would recurse without
    // end.
    return linesOf(Personality::curious);
}

// Here too the missing default lets the compiler report an accessory without a line. A value
// outside the cases gets the bow's text, repeated after the switch, so the two copies should
// change together.
const char* accessoryLine(Accessory accessory) {
    switch (accessory) {
        case Accessory::bow: return "A bow. An occasion has been declared.";
        case Accessory::sprout: return "A sprout! Growing in more ways than one.";
        case Accessory::flower: return "A flower. Effortlessly overdressed.";
        case Accessory::beret: return "A beret. Suddenly has thoughts about art.";
        case Accessory::beanie: return "A beanie. Officially prepared for cozy.";
        case Accessory::glasses: return "Glasses acquired. Looking very considered.";
        case Accessory::scarf: return "A scarf. Maximum cozy, minimum neck.";
        case Accessory::strawHat: return "A tiny hat with big picnic energy.";
        case Accessory::starClip: return "A little star. Quite pleased about it.";
        case Accessory::crown: return "A crown. A very small reign begins.";
        case Accessory::partyHat: return "A party hat. Every finished break is a small occasion.";
        case Accessory::halo: return "A halo. Took every break, apparently.";
        case Accessory::headphones: return "Headphones. Currently listening to rain sounds.";
        case Accessory::sleepMask: return "A sleep mask. Do not disturb.";
        case Accessory::bandage: return "A little bandage. Very brave about it.";
    }
    return "A bow. An occasion has been declared.";
}

// Built like accessoryLine, with the book's text standing in for a value outside the cases.
const char* keepsakeLine(Keepsake keepsake) {
    switch (keepsake) {
        case Keepsake::book: return "A tiny book. Many important thoughts.";
        case Keepsake::tea: return "A warm cup. There is no need to hurry.";
        case Keepsake::heart: return "Something small, held very dearly.";
        case Keepsake::plant: return "A little green friend for your little friend.";
        case Keepsake::crane: return "A paper crane. Folded with enormous pride.";
        case Keepsake::pencil: return "A tiny pencil. Big plans, probably.";
        case Keepsake::lantern: return "A little light to carry through the day.";
        case Keepsake::dango: return "Dango. Three friends on one stick.";
        case Keepsake::onigiri: return "A rice ball, saved for later.";
        case Keepsake::daruma: return "A daruma. One eye filled in: a wish is underway.";
        case Keepsake::balloon: return "A balloon. Holding on very tightly.";
    }
    return "A tiny book. Many important thoughts.";
}

}  // namespace

// Goes by revealed() alone and ignores rests: with 7 rests and revealed() at 6 it still gives the
// keepsake exclamation, while revealDetail has moved on to the closing line. Callers have to
// handle an empty result for 0 and for numbers above 6.
std::optional<std::string> revealAnnouncement(const PlumiDay& day) {
    switch (day.revealed()) {
        case 1: return "Little eyes!";
        case 2: return "A first expression!";
        case 3: return "Tiny bean paws!";
        case 4: return day.traits.cheeks == PlumiTraits::Cheeks::freckles ? "Hello, freckles!" : "A little blush!";
        case 5: return "A signature look!";
        case 6: return "A little keepsake!";
        default: return std::nullopt;
    }
}

std::string revealDetail(const PlumiDay& day) {
    const PersonalityLines lines = linesOf(day.traits.personality);
    // Settles the days without a newest step before the switch runs. Six rests with six steps
    // revealed still describe the keepsake; the seventh rest comes here. The personality's closing
    // line needs the arms step to be showing, otherwise the general line is used.
    if (day.rests > revealStepCount || day.revealed() <= 0)
        return day.shows(RevealStep::arms) ? lines.closing : "Plumi is proud of you.";
    switch (day.revealed()) {
        case 1: return "Eyes acquired. Opinions pending.";
        case 2: return lines.expression;
        case 3: return lines.arms;
        case 4:
            return day.traits.cheeks == PlumiTraits::Cheeks::freckles ? "A few freckles. Quite the finishing touch."
                                                                      : "Just a little blush. Nothing to see here.";
        case 5: return accessoryLine(day.traits.accessory);
        // Takes step 6 and also larger numbers, since zero and below have already returned above.
        // The exclamation has no such catch-all and stays empty there.
        default: return keepsakeLine(day.traits.keepsake);
    }
}

}  // namespace plumi
