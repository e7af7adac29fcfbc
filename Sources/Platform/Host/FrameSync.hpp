#pragma once

#include <gtk/gtk.h>

namespace plumi::platform {

// Frame sync paces a window's frames by the compositing window manager's
// word that each was shown. Where the window manager does not give it (or
// none runs), GDK asks the X server about it after every frame, a round trip
// each time for nothing: the window paces by its own clock there. Call once
// the window is realized.
void syncFramesOnlyWithManager(GtkWidget* window);

// The same, done when `window` is realized.
void syncFramesOnlyWithManagerOnceRealized(GtkWindow* window);

}  // namespace plumi::platform
