#pragma once

#include <memory>

#include "Tamboro/Plumi/WindowSight.hpp"

typedef struct _GtkWidget GtkWidget;

namespace plumi {

// The ViewWindow of a GTK widget (a top-level window, or a host's view
// widget inside one): shown and hidden by map and unmap, covered as the X
// server's visibility events say (they report full cover only where no
// compositor redirects windows), placed and asked to redraw through GTK. It
// never keeps the widget alive.
std::shared_ptr<ViewWindow> gtkViewWindow(GtkWidget* window);

// Every view host made from now on hands its content the ViewWindow of its
// own widget, so a living mascot in any of the app's windows sees whether
// it can be seen and where the pointer is.
void lendHostWindowsToMascots();

}  // namespace plumi
