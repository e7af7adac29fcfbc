#pragma once

namespace plumi::platform {

// Ends the sheets (modal dialogs attached to a window) of the app's
// windows, innermost first, one per pass, at most as many passes as there
// are windows. Used before quitting.
void endAttachedSheets();

}  // namespace plumi::platform
