#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/View/Animation.hpp"
#include "Platform/View/View.hpp"
#include "Platform/View/ViewColor.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "Tamboro/UI/Design/Surface.hpp"

namespace plumi {

class BreakModel;

// A tilted sticker label in capitals.
struct StickerTag {
    std::string text;
    platform::ViewColor fill;
    platform::ViewColor ink;
    platform::ViewColor outline;
    double tilt = 0;  // degrees, clockwise
    bool onDark = false;
    bool raised = false;
    bool keyline = false;

    platform::View view() const;
};

// The flame chip with the days in a row with a break.
struct StreakChip {
    std::int64_t days = 0;
    bool lit = false;    // today already counts
    bool large = false;  // "-day streak" spelled out
    // The id of its hover help's area, unique in its window.
    std::string helpId = "streak";

    std::string countText() const;
    std::string helpText() const;
    std::string accessibilityLabel() const;
    // The chip with its hover help, read as one element labelled
    // `accessibilityLabel()`.
    platform::View view() const;
};

// The sticker that names the trait a break just revealed.
struct RevealSticker {
    std::string text;  // "new · paws · curious"
    Surface fill = Surface::plumi;
    friend bool operator==(const RevealSticker&, const RevealSticker&) = default;
};

// The row over the mascot after a break: what grew and the streak.
struct RevealTag {
    BreakModel* model = nullptr;
    bool grew = false;
    bool landed = false;
    // How a change of `landed` moves (none: at once), kept under `motionKey`
    // in the host's view state; without a key the row is drawn still.
    std::optional<platform::Animation> animation;
    std::string motionKey;

    // The sticker for a day whose newest step was just revealed; nothing
    // unless it grew and 1 to 6 steps show.
    static std::optional<RevealSticker> sticker(const PlumiDay& day, bool grew);
    platform::View view() const;
};

// The title, detail, reveal dots and "Back to work" under the mascot.
struct RevealWords {
    BreakModel* model = nullptr;
    std::optional<std::string> announcement;
    bool shown = false;
    // How a change of `shown` moves, as for the tag.
    std::optional<platform::Animation> animation;
    std::string motionKey;

    std::string title() const { return announcement.value_or("Break complete!"); }
    platform::View view() const;
};

}  // namespace plumi
