#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "Platform/View/View.hpp"
#include "Tamboro/Tools/Social/SocialTimeline.hpp"

namespace plumi {

// The spoken words as word-timed captions: the line being spoken pops in on
// a white sticker, the word being spoken carries a soda pill and words still
// to come are dimmed.
struct KineticCaptions {
    // Word indices [lower, upper).
    struct Line {
        std::size_t lower = 0;
        std::size_t upper = 0;
        friend bool operator==(const Line&, const Line&) = default;
    };
    struct WordLook {
        bool started = false;  // solid rather than dimmed
        bool active = false;   // on the pill
        friend bool operator==(const WordLook&, const WordLook&) = default;
    };
    // What one frame shows.
    struct Frame {
        Line line;
        double scale = 1;
        std::vector<WordLook> words;  // one per word of the line
    };

    const SocialTimeline& timeline;
    double time = 0;  // global video seconds
    SocialLayout layout;

    // Phrases end at a word whose last character is . ! ? , or an ellipsis,
    // and at the last word; each phrase is split evenly into lines of at most
    // `max` words (at least 1), longer lines first.
    static std::vector<Line> lines(const std::vector<SocialTimeline::Word>& words, int max);
    // The caption at global time `t`, or none.
    static std::optional<Frame> frame(const std::vector<SocialTimeline::Word>& words, double t, bool portrait);
    // Whether the text ends a phrase.
    static bool endsPhrase(const std::string& text);

    platform::View view() const;
};

}  // namespace plumi
