#pragma once

// The accessibility side of a view host: its drawing widget exposes one
// accessible object per control and text of the last laid-out frame, with
// role, label, value, hint and actions, so screen readers can read and
// press them over AT-SPI.

#include "Platform/View/Accessibility.hpp"

typedef struct _GtkWidget GtkWidget;

namespace plumi::platform {

class ViewHost;

// A new drawing widget whose accessible object reads `host`'s layout. It
// has the edit signals of a text entry ("cut-clipboard", "copy-clipboard",
// "paste-clipboard", "select-all") for the Edit menu.
GtkWidget* makeAccessibleViewWidget(ViewHost* host);
// The host is going: the accessible objects stop reading it.
void detachAccessibleViewWidget(GtkWidget* widget);
// What the widget's own accessible is (a panel unless set): a window that
// holds one menu reads as that menu.
void setAccessibleViewRole(GtkWidget* widget, AccessibleRole role);
// A new frame was laid out: the accessible children are rebuilt on demand.
void accessibleViewChanged(GtkWidget* widget);

}  // namespace plumi::platform
