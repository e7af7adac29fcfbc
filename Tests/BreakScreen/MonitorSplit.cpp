/*
 * Opens a connection of its own to an X server, lays two monitors of 640x800 over the root window
 * with RandR and warps the pointer to height 400. The connection and the two name atoms are kept,
 * because the destructor deletes the monitors by those names over the same connection. If the
 * display does not open, x_ stays null, ready() answers false and the destructor returns at once.
 */
#include "MonitorSplit.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace breaktest {

MonitorSplit::MonitorSplit(const std::string& display, int pointerX) {
    ::Display* x = XOpenDisplay(display.c_str());
    if (!x) return;
    x_ = x;
    const Window root = DefaultRootWindow(x);
    XRRScreenResources* resources = XRRGetScreenResources(x, root);
    // The id is copied out before the resources are freed; with no outputs it is None and the left
    // monitor lists none.
    RROutput output = resources && resources->noutput > 0 ? resources->outputs[0] : None;
    if (resources) XRRFreeScreenResources(resources);
    left_ = XInternAtom(x, "TAMBORO-LEFT", False);
    right_ = XInternAtom(x, "TAMBORO-RIGHT", False);
    XRRMonitorInfo left{.name = left_,
                        .primary = True,
                        .automatic = False,
                        .noutput = output != None ? 1 : 0,
                        .x = 0,
                        .y = 0,
                        .width = 640,
                        .height = 800,
                        .mwidth = 169,
                        .mheight = 211,
                        .outputs = &output};
    XRRMonitorInfo right{.name = right_,
                         .primary = False,
                         .automatic = False,
                         .noutput = 0,
                         .x = 640,
                         .y = 0,
                         .width = 640,
                         .height = 800,
                         .mwidth = 169,
                         .mheight = 211,
                         .outputs = nullptr};
    XRRSetMonitor(x, root, &left);
    XRRSetMonitor(x, root, &right);
    XWarpPointer(x, None, root, 0, 0, 0, 0, pointerX, 400);
    // Waits until the server has handled the requests, so the split is in place when the
    // constructor returns.
    XSync(x, False);
}

MonitorSplit::~MonitorSplit() {
    if (!x_) return;
    ::Display* x = static_cast<::Display*>(x_);
    XRRDeleteMonitor(x, DefaultRootWindow(x), left_);
    XRRDeleteMonitor(x, DefaultRootWindow(x), right_);
    XSync(x, False);
    XCloseDisplay(x);
}

}  // namespace breaktest
