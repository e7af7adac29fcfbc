/*
 * Leaves building and input to the shared host and turns a wanted size into the widget's minimum
 * size request.
 */
#include "Platform/Host/ViewArea.hpp"

#include <gtk/gtk.h>

namespace plumi::platform {

ViewArea::ViewArea(std::function<View()> content, ViewResources& resources) : ViewHost(std::move(content), resources) {}

void ViewArea::setSize(Size size) {
    gtk_widget_set_size_request(widget(), widgetLength(size.width), widgetLength(size.height));
}

}  // namespace plumi::platform
