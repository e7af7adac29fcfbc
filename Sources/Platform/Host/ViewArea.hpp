#pragma once

#include "Platform/Host/ViewHost.hpp"

namespace plumi::platform {

// A view tree inside another window (an app window's content): the host's
// drawing widget, laid out at its allocated size over what the window drew.
class ViewArea final : public ViewHost {
public:
    ViewArea(std::function<View()> content, ViewResources& resources);

    // The widget, to pack into a container; the area keeps its own
    // reference and takes the widget out of its parent when it goes.
    GtkWidget* widget() const { return viewWidget(); }
    // The size the area asks its window for.
    void setSize(Size size);
};

}  // namespace plumi::platform
