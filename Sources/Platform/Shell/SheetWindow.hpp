#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/Geometry.hpp"
#include "Platform/View/View.hpp"

typedef struct _GtkWindow GtkWindow;

namespace plumi::platform {

class ViewArea;
class ViewResources;

// A modal dialog over one of the app's windows whose content is a view: a
// titled, not resizable window kept above its parent, which blocks the
// parent's input while it shows. Closing it by the window manager calls
// `onClose`; the owner then destroys it. Main thread only.
class SheetWindow {
public:
    SheetWindow(GtkWindow* parent, const std::string& title, Size size, std::function<View()> content,
                ViewResources& resources);
    ~SheetWindow();
    SheetWindow(const SheetWindow&) = delete;
    SheetWindow& operator=(const SheetWindow&) = delete;

    ViewArea& area() { return *area_; }
    GtkWindow* window() const { return window_; }
    void present();

    std::function<void()> onClose;

private:
    GtkWindow* window_;
    std::unique_ptr<ViewArea> area_;
};

}  // namespace plumi::platform
