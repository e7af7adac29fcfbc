#pragma once

#include <array>
#include <string>
#include <string_view>

#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "PlumiCore/Mascot/PlumiTraits.hpp"

// The titles and lines of the break screen. Each entry says what it needs of
// the moment (time of day, how far today's Plumi has grown) so the picker
// only deals what fits.
namespace plumi::BreakWords {

enum class Needs { nothing, day, night, eyes, keepsake, keepsakeHeld };

struct Entry {
    std::string_view text;
    Needs needs = Needs::nothing;
    friend constexpr bool operator==(const Entry&, const Entry&) = default;
};

// What one break screen shows.
struct Words {
    std::string title;
    std::string line;
    friend bool operator==(const Words&, const Words&) = default;
};

// What the picker is told about one break.
struct Context {
    bool long_ = false;  // a long break (the app also counts a custom break of 120 s or more)
    Time date;           // when the break screen opens
    PlumiDay day;        // today's Plumi
    bool afterCall = false;
    bool moments = true;  // one-off moment lines allowed (off for previews)
    // The hour and the weekday are read in this calendar's time zone; the app
    // passes the user's current calendar.
    Calendar calendar = Calendar::current();
};

inline constexpr std::string_view keepsakeSlot = "{keepsake}";

inline constexpr std::array<Entry, 4> quickTitles = {{
    {"Look at something far away", Needs::nothing},
    {"Let your eyes go far", Needs::nothing},
    {"Look out a window", Needs::day},
    {"Look across the room", Needs::night},
}};

inline constexpr std::array<Entry, 8> quickLines = {{
    {"Plumi's looking too.", Needs::eyes},
    {"Plumi's already picked something. It won't say what.", Needs::nothing},
    {"Plumi is very good at staring into the distance. It practices a lot.", Needs::eyes},
    {"Plumi's looking far away, its {keepsake} tucked in close.", Needs::keepsakeHeld},
    {"Even the stickiest problem looks smaller from far away.", Needs::nothing},
    {"Nothing out there needs a reply.", Needs::nothing},
    {"Good dough needs a rest. So do your eyes.", Needs::nothing},
    {"You don't have to hold your shape all day.", Needs::nothing},
}};

inline constexpr std::array<Entry, 4> longTitles = {{
    {"Time to move", Needs::nothing},
    {"Have a good stretch", Needs::nothing},
    {"Go get some water", Needs::nothing},
    {"Wander off for a bit", Needs::nothing},
}};

inline constexpr std::array<Entry, 8> longLines = {{
    {"Plumi's stretching. It's mostly just getting taller.", Needs::nothing},
    {"Plumi will keep your spot. It's very good at sitting.", Needs::nothing},
    {"Even the {keepsake} is getting a stretch.", Needs::keepsake},
    {"Your back says thanks in advance.", Needs::nothing},
    {"Nothing's on fire. Plumi checked.", Needs::nothing},
    {"Go be a person for a bit. The screen will wait.", Needs::nothing},
    {"Stretch like warm plumi: slowly, and as far as you like.", Needs::nothing},
    {"Soft is a superpower. Ask any plumi.", Needs::nothing},
}};

// One-off moment lines.
inline constexpr std::string_view noEyesQuick = "Look far for both of you. Plumi's eyes aren't open yet.";
inline constexpr std::string_view noEyesLong = "Move for both of you. Plumi's still waking up.";
inline constexpr std::string_view keepsakeNext = "Plumi's hiding something. You'll see when this is done.";
inline constexpr std::string_view afterCallHugged = "Call's over. Plumi hugged its {keepsake} the whole time.";
inline constexpr std::string_view afterCallHummed = "Call's over. Plumi hummed through the whole thing.";
inline constexpr std::string_view friday = "It's Friday. Plumi can feel it.";

// The fixed pair for places that need one unchanging break screen.
Words signature();

// Every line a break screen can show: the quick lines, the long lines, then
// the moment lines.
inline constexpr std::array<std::string_view, 22> allLines = {
    quickLines[0].text, quickLines[1].text,
    quickLines[2].text, quickLines[3].text,
    quickLines[4].text, quickLines[5].text,
    quickLines[6].text, quickLines[7].text,
    longLines[0].text,  longLines[1].text,
    longLines[2].text,  longLines[3].text,
    longLines[4].text,  longLines[5].text,
    longLines[6].text,  longLines[7].text,
    noEyesQuick,        noEyesLong,
    keepsakeNext,       afterCallHugged,
    afterCallHummed,    friday,
};

// The keepsake's name without its article ("a cup of tea" -> "cup of tea").
std::string keepsakeNoun(PlumiTraits::Keepsake keepsake);

// `text` with every "{keepsake}" replaced by the keepsake's noun.
std::string filled(std::string_view text, PlumiTraits::Keepsake keepsake);

// Whether an entry's need holds for a break.
bool holds(Needs needs, const Context& context);

}  // namespace plumi::BreakWords
