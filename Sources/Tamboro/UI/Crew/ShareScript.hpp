#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Mascot/PlumiGesture.hpp"
#include "PlumiCore/Mascot/Recap.hpp"

namespace plumi {

// Which card is shared: the wide recap card or the tall portrait card.
enum class ShareShape { wide, tall };
inline constexpr std::array allShareShapes{ShareShape::wide, ShareShape::tall};
std::string_view rawValue(ShareShape shape);
std::optional<ShareShape> shareShapeFromRawValue(std::string_view raw);

// Whether a still picture or the 8-second clip is made.
enum class ShareFormat { picture, video };
inline constexpr std::array allShareFormats{ShareFormat::picture, ShareFormat::video};
std::string_view rawValue(ShareFormat format);
std::optional<ShareFormat> shareFormatFromRawValue(std::string_view raw);

// A gesture a day's mascot plays, and when it began.
struct CrewReaction {
    PlumiGesture gesture = PlumiGesture::still;
    Time started;
    friend bool operator==(const CrewReaction&, const CrewReaction&) = default;
};

// Day key -> the gesture that day's mascot is playing.
using CrewReactions = std::map<std::string, CrewReaction>;

// What the mascots of a card are doing at one instant.
struct ShareMoment {
    bool animated = false;
    CrewReactions reactions;

    static ShareMoment still() { return {}; }
    friend bool operator==(const ShareMoment&, const ShareMoment&) = default;
};

// The choreography of the share clip: hello, a silly move, and an encore
// for every third Plumi. No randomness, so preview and file agree.
struct ShareScript {
    double hiAt = 0.5;
    double hiStep = 0.16;
    double sillyAt = 3.2;
    double encoreAt = 5.5;

    // The values the sheet and the export use for a period.
    static ShareScript forPeriod(Recap::Period period);

    // The reactions of the recap's present Plumis at `t` seconds into the
    // clip, their starts counted from `base`.
    CrewReactions reactions(const Recap& recap, double t, Time base) const;
};

}  // namespace plumi
