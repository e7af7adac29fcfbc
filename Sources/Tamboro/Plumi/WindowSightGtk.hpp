#pragma once

#include <memory>

#include "Tamboro/Plumi/WindowSight.hpp"

typedef struct _GtkWidget GtkWidget;

namespace plumi {

// The ViewWindow of a GTK top-level window (a host window's widget): shown
// and hidden by map and unmap, covered as the X server's visibility events
// say (they report full cover only where no compositor redirects windows),
// placed and asked to redraw through GTK. It never keeps the widget alive.
std::shared_ptr<ViewWindow> gtkViewWindow(GtkWidget* window);

}  // namespace plumi
