#pragma once

// The break screen's cover over every screen, as the notes see it. A note
// must stay under the break, but compositors stack a note's popup window
// (override-redirect) above every managed window, full-screen ones
// included, whatever the note asks: so a note waits, unmapped, until the
// cover goes. Main thread only.

#include <functional>
#include <memory>

namespace plumi::platform {

class ScreenCover {
public:
    // Holds the cover up while the token lives.
    [[nodiscard]] static std::shared_ptr<void> raise();
    // Whether any cover is up.
    static bool up();
    // Calls `ended` once, when the last cover goes, unless the token was
    // dropped first. Nothing is called when no cover is up.
    [[nodiscard]] static std::shared_ptr<void> whenDown(std::function<void()> ended);
};

}  // namespace plumi::platform
