#pragma once

typedef struct _XDisplay Display;

namespace plumi::platform {

// Writes the requests Xlib holds for `display` to the server, and only
// that. XFlush reads the socket for events after writing, which in a frame
// finds nothing: the toolkit's event source reads it anyway before the main
// loop sleeps.
void sendXRequests(Display* display);

}  // namespace plumi::platform
