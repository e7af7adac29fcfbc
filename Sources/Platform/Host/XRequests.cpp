#include "Platform/Host/XRequests.hpp"

// Xlib's own header for its request buffer: in a file of its own (which a
// batched build compiles alone too), as it defines min, max and others as
// macros.
#include <X11/Xlibint.h>

namespace plumi::platform {

void sendXRequests(Display* display) {
    LockDisplay(display);
    _XSend(display, nullptr, 0);
    UnlockDisplay(display);
}

}  // namespace plumi::platform
