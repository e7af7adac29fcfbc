#pragma once

typedef struct _GtkWidget GtkWidget;

namespace plumi::platform {

// Asks the compositor to blur what lies behind the whole window, or stops
// asking. KWin blurs behind an X11 window that carries
// _KDE_NET_WM_BLUR_BEHIND_REGION (no rectangles: the whole window); other
// compositors ignore the ask, and nothing blurs without one. Before the
// window is realized the ask waits for it. X11 only.
void blurBehind(GtkWidget* window, bool on);

// Whether the window carries the ask, as the compositor reads it.
bool asksForBlurBehind(GtkWidget* window);

}  // namespace plumi::platform
