#pragma once

typedef struct _GtkWidget GtkWidget;

namespace plumi::platform {

class Image;

// Where the screen is not composited a window cannot let the desktop show
// through its clear pixels: its shape is cut to the picture's opaque parts
// instead (X Shape extension), so a card stands on the desktop without a box
// around it. `input` cuts the clickable area too; leave it off for a window
// that ignores the mouse anyway. The picture is in window points at scale 1.
void shapeToPicture(GtkWidget* window, const Image& picture, bool input);
// Back to the whole rectangle.
void clearShape(GtkWidget* window);

}  // namespace plumi::platform
