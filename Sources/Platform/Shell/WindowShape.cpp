#include "Platform/Shell/WindowShape.hpp"

#include <gtk/gtk.h>

#include "Platform/Image.hpp"

namespace plumi::platform {

void shapeToPicture(GtkWidget* window, const Image& picture, bool input) {
    if (window == nullptr || picture.surface() == nullptr) return;
    // Pixels at least half opaque belong to the window.
    cairo_region_t* region = gdk_cairo_region_create_from_surface(picture.surface());
    if (region == nullptr) return;
    gtk_widget_shape_combine_region(window, region);
    if (input) gtk_widget_input_shape_combine_region(window, region);
    cairo_region_destroy(region);
}

void clearShape(GtkWidget* window) {
    if (window == nullptr) return;
    gtk_widget_shape_combine_region(window, nullptr);
}

}  // namespace plumi::platform
