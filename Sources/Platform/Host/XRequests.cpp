#include "Platform/Host/XRequests.hpp"

// Xlib's own header for its request buffer: on its own here, as it defines
// min and max as macros.
#include <X11/Xlibint.h>

namespace plumi::platform {

void sendXRequests(Display* display) {
    LockDisplay(display);
    _XSend(display, nullptr, 0);
    UnlockDisplay(display);
}

}  // namespace plumi::platform
