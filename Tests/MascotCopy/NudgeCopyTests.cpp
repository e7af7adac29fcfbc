/*
 * Pins the exact wording and order of the wellness nudge texts, and checks that the two breathing
 * cues end in a single ellipsis character rather than three dots.
 */
#include <gtest/gtest.h>

#include <string>

#include "PlumiCore/Mascot/NudgeCopy.hpp"

using namespace plumi;

namespace {
// Characters, not bytes: the ellipsis is one code point of three bytes.
std::size_t codePoints(std::string_view text) {
    std::size_t count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts one per
    // character.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}
}  // namespace

TEST(NudgeCopy, TitlesPerKind) {
    EXPECT_EQ(NudgeCopy::title(WellnessKind::blink), "Blink slowly 3 times");
    EXPECT_EQ(NudgeCopy::title(WellnessKind::posture), "Sit up tall");
    EXPECT_EQ(NudgeCopy::title(WellnessKind::breath), "Take 3 slow breaths");
}

TEST(NudgeCopy, CuesInFollowAlongOrder) {
    const std::vector<std::string_view> expected = {"Blink along",      "Relax shoulders",   "Back straight", "Head up",
                                                    "Breathe in\u2026", "Breathe out\u2026", "Nice!"};
    EXPECT_EQ(std::vector<std::string_view>(NudgeCopy::cues.begin(), NudgeCopy::cues.end()), expected);
}

TEST(NudgeCopy, BreathingCuesEndInOneEllipsisCharacter) {
    // Ten letters and spaces plus the ellipsis are 11 characters, but 10 + 3 = 13 bytes.
    EXPECT_EQ(codePoints(NudgeCopy::breatheIn), 11u);
    EXPECT_EQ(NudgeCopy::breatheIn.size(), 13u);
    EXPECT_EQ(codePoints(NudgeCopy::breatheOut), 12u);
    EXPECT_EQ(NudgeCopy::breatheOut.size(), 14u);
    EXPECT_TRUE(NudgeCopy::breatheIn.ends_with("\xE2\x80\xA6"));
}
