// A native app that fills one monitor: run under GDK_BACKEND=wayland, it asks
// its compositor to make its window full screen on the monitor named by its
// first argument (an index in GDK's list) and paints it one flat colour. The
// window's title is its second argument, so a test can find it.

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s MONITOR TITLE\n", argv[0]);
        return 2;
    }
    const int monitor = std::atoi(argv[1]);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), argv[2]);
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, "window { background: #ff00ff; }", -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    gtk_window_fullscreen_on_monitor(GTK_WINDOW(window), gdk_screen_get_default(), monitor);
    gtk_main();
    return 0;
}
