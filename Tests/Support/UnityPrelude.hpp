#pragma once

// Read ahead of every test file in a batch (TAMBORO_UNITY): GTK's and GLib's
// headers then come before any file's using-directives, which would make
// GLib's GString ambiguous with the view kit's when a later file's headers
// read them. Tests of the layers below the view kit have no GTK.

#if __has_include(<gtk/gtk.h>)
#include <gtk/gtk.h>
#endif
