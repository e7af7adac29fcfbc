/*
 * Builds the app's floating notes, wording and timing included. Most factories go through
 * reading(), which places a note at the top and derives its stay from a word count. The exercise
 * cards go through nudge(), which centres them and adds a linger time to the length of the
 * exercise. The recap note is filled in by hand, because it has a fixed stay and a click action.
 */
#include "Tamboro/App/Toast.hpp"

#include <cmath>
#include <cstdint>

#include "PlumiCore/Mascot/NudgeCopy.hpp"
#include "Tamboro/App/Copy.hpp"
#include "Tamboro/App/Format.hpp"
#include "Tamboro/App/MenuLines.hpp"

namespace plumi {

namespace {

// Tied to the count of 3 that blink() passes, as breathLength is to the one in breath(); change a
// count and its length together.
constexpr double blinkLength = 4.3;   // three slow blinks
constexpr double breathLength = 32;   // three slow breaths
constexpr double recapDuration = 14;  // long enough to notice and click

// The White_Space code points of Unicode (PropList.txt).
bool isWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Decodes one UTF-8 sequence at `i` and moves past it. Malformed bytes decode
// one at a time as U+FFFD, which is not white space.
char32_t nextScalar(std::string_view text, std::size_t& i) {
    // char may be signed; without the cast, bytes from 0x80 up would turn negative and spoil the
    // masks and comparisons.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int length = 0;
    char32_t value = 0;
    // The high bits of the lead byte give the sequence length, its low bits the start of the
    // value. E2 80 89 starts with 2, becomes 0x80, then 0x2009, a thin space, which counts as
    // white space.
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text is not read past it. Moving one byte still
    // guarantees progress, so the loop in wordCount() ends.
    if (i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + static_cast<std::size_t>(k));
        // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh: C3
        // 20 gives U+FFFD and then a space, which still ends the word.
        if ((next & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        value = (value << 6) | (next & 0x3F);
    }
    i += static_cast<std::size_t>(length);
    return value;
}

std::int64_t wordCount(std::string_view text) {
    std::int64_t count = 0;
    bool inWord = false;
    for (std::size_t i = 0; i < text.size();) {
        const bool space = isWhiteSpace(nextScalar(text, i));
        // Counts the step from space into a word, so repeated, leading and trailing spaces add
        // nothing, and an empty text gives 0.
        if (!space && !inWord) ++count;
        inWord = !space;
    }
    return count;
}

std::string plural(std::int64_t count, const char* noun) {
    std::string text = std::to_string(count) + " " + noun;
    // Zero takes the plural too: "0 breaks", "1 break", "2 breaks".
    if (count != 1) text += "s";
    return text;
}

Toast nudge(WellnessKind kind, PlumiMood mood, double duration, Toast::FollowAlong followAlong) {
    Toast toast;
    toast.title = std::string(NudgeCopy::title(kind));
    toast.mood = mood;
    toast.duration = duration;
    toast.placement = Toast::Placement::center;
    toast.followAlong = std::move(followAlong);
    toast.closable = true;
    return toast;
}

}  // namespace

const std::vector<std::string>& Toast::postureSteps() {
    // Built once on first use and kept until the program exits, so callers may hold the reference.
    static const std::vector<std::string> steps(NudgeCopy::postureSteps.begin(), NudgeCopy::postureSteps.end());
    return steps;
}

double Toast::postureLength() {
    static const double length = static_cast<double>(postureSteps().size()) * 1.3 + 0.7;
    return length;
}

double Toast::readingTime(std::string_view title, std::string_view subtitle) {
    std::string joined;
    joined.reserve(title.size() + 1 + subtitle.size());
    // The space keeps the title's last word and the subtitle's first from counting as one.
    joined.append(title).append(" ").append(subtitle);
    // 7 words give 3.6 s, raised to 4. 12 words give 5.1 s; doubled, rounded and halved, that is
    // 5.0 s.
    double seconds = 1.5 + 0.3 * static_cast<double>(wordCount(joined));
    if (seconds < 4.0) seconds = 4.0;
    return std::round(2 * seconds) / 2;
}

Toast Toast::reading(std::string title, std::string subtitle, PlumiMood mood, bool closable) {
    Toast toast;
    // Must come before the moves below, which may leave both strings empty.
    toast.duration = readingTime(title, subtitle);
    toast.title = std::move(title);
    toast.subtitle = std::move(subtitle);
    toast.mood = mood;
    toast.placement = Placement::top;
    toast.closable = closable;
    return toast;
}

Toast Toast::blink(double linger, const PlumiDay&) {
    // A linger of 2 s keeps the card for 6.3 s: the blinks take 4.3 s and the rest is still time.
    return nudge(WellnessKind::blink, PlumiMood::blinking, linger + blinkLength, Blinks{3});
}

Toast Toast::posture(double linger, const PlumiDay&) {
    return nudge(WellnessKind::posture, PlumiMood::sittingUp, linger + postureLength(), Steps{postureSteps()});
}

Toast Toast::breath(double linger, const PlumiDay&) {
    return nudge(WellnessKind::breath, PlumiMood::breathing, linger + breathLength, Breaths{3});
}

Toast Toast::arrival(const PlumiDay& day) {
    Copy::Arrival copy = Copy::arrival(day);
    return Toast::reading(std::move(copy.title), std::move(copy.line), PlumiMood::peek, true);
}

Toast Toast::afterThis() {
    // The 300 s is only the wording; the snooze itself is not started here.
    return Toast::reading("Snoozed for " + Format::duration(300),
                          "Got it! If you're still typing then, Plumi will wait.", PlumiMood::snoozed, false);
}

Toast Toast::snoozed(double seconds) {
    return Toast::reading("Snoozed for " + Format::duration(seconds), "Got it! Plumi will hum to itself until then.",
                          PlumiMood::snoozed, false);
}

Toast Toast::smartPause(const SmartActivity& activity) {
    return Toast::reading("Plumi will wait", activity.title() + ". Breaks wait " + MenuLines::waitLine(activity) + ".",
                          PlumiMood::humming, true);
}

Toast Toast::recap(Recap::Period period, Time from, std::int64_t plumis, std::int64_t breaks) {
    Toast toast;
    toast.title = std::string("Your ") + (period == Recap::Period::week ? "week" : "month") + " with Plumi is ready";
    // One Plumi and 12 breaks read "1 Plumi · 12 breaks. Click to see them together."
    toast.subtitle = plural(plumis, "Plumi") + " \u00B7 " + plural(breaks, "break") + ". Click to see them together.";
    toast.mood = PlumiMood::celebrate;
    toast.duration = recapDuration;
    toast.action = OpenRecap{period, from};
    toast.placement = Placement::top;
    toast.closable = true;
    return toast;
}

Toast Toast::welcomeBack(double away, bool asMoveBreak, std::optional<std::string> grew) {
    std::string awayLine = Format::duration(away) + " away counts as " + (asMoveBreak ? "your long break" : "a break") +
                           ".";
    // With something grown, that text becomes the title and the greeting moves into the subtitle,
    // with a celebrating mood instead of a peek.
    if (grew) return Toast::reading(std::move(*grew), "Welcome back! " + awayLine, PlumiMood::celebrate, true);
    return Toast::reading("Welcome back!", std::move(awayLine), PlumiMood::peek, true);
}

Toast Toast::freshStart(double nextBreakIn) {
    return Toast::reading("Welcome back!", "Fresh start: next break in " + Format::duration(nextBreakIn) + ".",
                          PlumiMood::peek, true);
}

}  // namespace plumi
