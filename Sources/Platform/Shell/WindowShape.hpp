#pragma once

typedef struct _GtkWidget GtkWidget;
typedef struct _cairo_surface cairo_surface_t;

namespace plumi::platform {

class Image;

// Where the screen is not composited a window cannot let the desktop show
// through its clear pixels: its shape is cut to the picture's opaque parts
// instead (X Shape extension), so a card stands on the desktop without a box
// around it. `input` cuts the clickable area too; leave it off for a window
// that ignores the mouse anyway. The picture is in window points at scale 1.
void shapeToPicture(GtkWidget* window, const Image& picture, bool input);
// The same for a picture in an image surface (a host's last frame), read in
// place.
void shapeToPicture(GtkWidget* window, cairo_surface_t* picture, bool input);
// Back to the whole rectangle.
void clearShape(GtkWidget* window);

}  // namespace plumi::platform
