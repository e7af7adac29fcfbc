/*
 * Checks the two things a user meets on a Plumi: the name read out for it and the gestures it
 * answers pokes with. Both are worked out from a PlumiDay that pokeDay builds, where the
 * personality counts only from the third rest on. The poke tests also pass a list of earlier poke
 * times that registerPoke updates, so the order of calls matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "Tamboro/Plumi/PlumiViewAccessibility.hpp"
#include "Tamboro/Plumi/PlumiViewPokes.hpp"

namespace plumi {
namespace {

PlumiDay pokeDay(PlumiPersonality personality, std::int64_t rests, PlumiBase base = PlumiBase::mame) {
    PlumiTraits traits;
    traits.personality = personality;
    return PlumiDay("2026-03-04", base, traits, rests, 0, 3);
}

TEST(PlumiViewAccessibility, NamesTheCreature) {
    struct Case {
        PlumiBase base;
        PlumiPersonality personality;
        std::int64_t rests;
        const char* expected;
    };
    // The pair at 3 and 2 rests pins the threshold: one rest fewer and "shy" goes unsaid. The
    // count stops at 6, so 9 rests still read "6 of 6".
    const Case cases[] = {
        {PlumiBase::blackSesame, PlumiPersonality::shy, 3, "Black Sesame Plumi, shy, 3 of 6 revealed"},
        {PlumiBase::blackSesame, PlumiPersonality::shy, 2, "Black Sesame Plumi, 2 of 6 revealed"},
        {PlumiBase::thaiTea, PlumiPersonality::particular, 9, "Thai Tea Plumi, particular, 6 of 6 revealed"},
        {PlumiBase::plain, PlumiPersonality::curious, 0, "Plain Plumi, 0 of 6 revealed"},
    };
    for (const Case& c : cases) EXPECT_EQ(accessibilityName(pokeDay(c.personality, c.rests, c.base)), c.expected);

    const PlumiDay day = pokeDay(PlumiPersonality::shy, 3, PlumiBase::blackSesame);
    // The flag changes only the action text and the last field; the name stays the same.
    EXPECT_EQ(plumiAccessibility(day, true),
              (PlumiAccessibility{"Black Sesame Plumi, shy, 3 of 6 revealed", "Poke Plumi", true}));
    EXPECT_EQ(plumiAccessibility(day, false),
              (PlumiAccessibility{"Black Sesame Plumi, shy, 3 of 6 revealed", "", false}));
}

TEST(PlumiViewPokes, RepeatedPokesGiveDifferentGestures) {
    struct Case {
        PlumiPersonality personality;
        std::int64_t rests;
        PlumiGesture second;
    };
    // Playful at 2 rests gets a second boop instead of a hop, as its personality is not yet
    // revealed.
    for (const Case& c :
         {Case{PlumiPersonality::playful, 3, PlumiGesture::hop},
          Case{PlumiPersonality::dreamy, 6, PlumiGesture::stretch}, Case{PlumiPersonality::shy, 3, PlumiGesture::peek},
          Case{PlumiPersonality::particular, 4, PlumiGesture::bow},
          Case{PlumiPersonality::caring, 3, PlumiGesture::wave},
          Case{PlumiPersonality::playful, 2, PlumiGesture::boop}}) {
        const PlumiDay day = pokeDay(c.personality, c.rests);
        // Fresh for each case, or one case's pokes would count towards the next.
        std::vector<Time> pokes;
        std::vector<PlumiGesture> got;
        for (int i = 0; i < 6; ++i) got.push_back(registerPoke(pokes, Time{100 + 0.5 * i}, day));
        // The sixth poke comes 2.5 s after the first, within the 3 s window, so its boop shows
        // that the run starts over after dizzy.
        const std::vector<PlumiGesture> expected{PlumiGesture::boop,   c.second,
                                                 PlumiGesture::giggle, PlumiGesture::giggle,
                                                 PlumiGesture::dizzy,  PlumiGesture::boop};
        EXPECT_EQ(got, expected) << static_cast<int>(c.personality) << " " << c.rests;
    }

    // Pokes 3 s or more apart start over; the window slides.
    const PlumiDay day = pokeDay(PlumiPersonality::playful, 3);
    std::vector<Time> pokes;
    EXPECT_EQ(registerPoke(pokes, Time{10}, day), PlumiGesture::boop);
    // Exactly 3 s after the first, which already counts as too old.
    EXPECT_EQ(registerPoke(pokes, Time{13}, day), PlumiGesture::boop);
    // 2.9 s after the poke at 13, so it is the second in the window.
    EXPECT_EQ(registerPoke(pokes, Time{15.9}, day), PlumiGesture::hop);
    EXPECT_EQ(registerPoke(pokes, Time{16.5}, day), PlumiGesture::hop);  // 13 has dropped out
    EXPECT_EQ(pokes, (std::vector<Time>{Time{15.9}, Time{16.5}}));
}

}  // namespace
}  // namespace plumi
