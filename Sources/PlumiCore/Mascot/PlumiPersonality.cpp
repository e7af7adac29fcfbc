/*
 * Answers questions about a personality from one constant table: each public function turns the
 * enum value into a row index and returns one column of that row. The texts are views of string
 * literals, so they stay valid for the whole run.
 */
#include "PlumiCore/Mascot/PlumiPersonality.hpp"

namespace plumi {

namespace {

struct PersonalityInfo {
    std::string_view raw;
    std::string_view name;
    PlumiExpression expression;
    PlumiGesture gesture;
    PlumiGesture greeting;
    std::string_view quirk;
};

// Rows must stay in the declaration order of PlumiPersonality, since info() indexes by the enum's
// numeric value without a range check: shy is the fourth enumerator, value 3, and reads infos[3].
// Reordering one side alone would silently give a personality another's face, movements and quirk.
constexpr std::array<PersonalityInfo, 6> infos{{
    {"curious", "Curious", PlumiExpression::curious, PlumiGesture::peek, PlumiGesture::wave,
     "Must inspect every little leaf."},
    {"dreamy", "Dreamy", PlumiExpression::sleepy, PlumiGesture::sway, PlumiGesture::stretch,
     "Almost falls asleep hugging its cup."},
    {"playful", "Playful", PlumiExpression::happy, PlumiGesture::hop, PlumiGesture::hop,
     "Proudly shows everyone its paper crane."},
    {"shy", "Shy", PlumiExpression::bashful, PlumiGesture::wave, PlumiGesture::peek,
     "Gives the tiniest hello, then peeks back."},
    {"caring", "Caring", PlumiExpression::content, PlumiGesture::bow, PlumiGesture::wave,
     "Always makes room for a neighbor."},
    {"particular", "Particular", PlumiExpression::focused, PlumiGesture::tidy, PlumiGesture::bow,
     "Likes its belongings just so."},
}};

const PersonalityInfo& info(PlumiPersonality personality) { return infos[static_cast<std::size_t>(personality)]; }

}  // namespace

std::string_view rawValue(PlumiPersonality personality) { return info(personality).raw; }
std::string_view name(PlumiPersonality personality) { return info(personality).name; }
PlumiExpression expression(PlumiPersonality personality) { return info(personality).expression; }
PlumiGesture gesture(PlumiPersonality personality) { return info(personality).gesture; }
PlumiGesture greeting(PlumiPersonality personality) { return info(personality).greeting; }
std::string_view quirk(PlumiPersonality personality) { return info(personality).quirk; }

}  // namespace plumi
