#pragma once

// Questions for KDE's KWin about what only the compositor knows (its native
// Wayland windows, the pointer over them), put as a script through KWin's
// scripting interface on the session bus.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace plumi::platform {

// The text of `expression`, a JavaScript expression of KWin's scripting API,
// as KWin works it out, asked without waiting: the main loop goes on, and
// `answer` is called on it later. KWin's script sends the text back to this
// process alone, and only an answer from the bus name's owner counts.
// Nothing when KWin is not on the bus, refuses the script or does not answer:
// each bus call and the answer are bounded by `timeoutMs`. Dropping the
// returned token before then drops the call (the script is still unloaded).
// Main thread only.
[[nodiscard]] std::shared_ptr<void> askKWinLater(const std::string& expression,
                                                 std::function<void(std::optional<std::string>)> answer,
                                                 int timeoutMs = 1000);

}  // namespace plumi::platform
