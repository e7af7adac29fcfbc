#include "Platform/Shell/WindowShape.hpp"

#include <gtk/gtk.h>

#include <cstdint>
#include <vector>

#include "Platform/Image.hpp"

namespace plumi::platform {

namespace {

// The shape last given to a window, kept on it with the picture's alpha it
// came from: a moving note reshapes at every frame, and most frames (a
// mascot breathing inside its card) keep every pixel's opacity. Finding the
// shape again costs a walk over the picture, and giving it the X server a
// new shape and the window a repaint.
struct GivenShape {
    cairo_region_t* region = nullptr;
    bool input = false;
    int width = 0;
    std::vector<std::uint8_t> alpha;  // row by row, `width` a row
};

constexpr const char* givenShapeKey = "plumi-given-shape";

void forgetShape(gpointer data) {
    auto* given = static_cast<GivenShape*>(data);
    cairo_region_destroy(given->region);
    delete given;
}

// Whether an image surface holds the opacity the shape came from, read in
// place: most frames of a moving note keep it.
bool sameAlpha(cairo_surface_t* surface, const GivenShape& given) {
    const std::vector<std::uint8_t>& alpha = given.alpha;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    if (width != given.width || alpha.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return false;
    const std::uint8_t* was = alpha.data();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x)
            if (static_cast<std::uint8_t>(row[x] >> 24) != *was++) return false;
    }
    return true;
}

// Keeps the surface's opacity in `alpha`, row by row, reusing its storage.
void keepAlpha(cairo_surface_t* surface, std::vector<std::uint8_t>& alpha) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    alpha.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::uint8_t* to = alpha.data();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) *to++ = static_cast<std::uint8_t>(row[x] >> 24);
    }
}

}  // namespace

void shapeToPicture(GtkWidget* window, const Image& picture, bool input) {
    shapeToPicture(window, picture.surface(), input);
}

void shapeToPicture(GtkWidget* window, cairo_surface_t* picture, bool input) {
    if (window == nullptr || picture == nullptr || cairo_surface_get_type(picture) != CAIRO_SURFACE_TYPE_IMAGE) return;
    cairo_surface_flush(picture);
    // Only a picture cairo can read pixel by pixel is compared; any other is
    // shaped anew each time.
    const bool readable = cairo_image_surface_get_data(picture) != nullptr &&
                          cairo_image_surface_get_format(picture) == CAIRO_FORMAT_ARGB32;
    auto* given = static_cast<GivenShape*>(g_object_get_data(G_OBJECT(window), givenShapeKey));
    const bool sameInput = given && given->input == input;
    if (sameInput && readable && sameAlpha(picture, *given)) return;
    // Pixels at least half opaque belong to the window.
    cairo_region_t* region = gdk_cairo_region_create_from_surface(picture);
    if (region == nullptr) return;
    if (!sameInput || !cairo_region_equal(given->region, region)) {
        gtk_widget_shape_combine_region(window, region);
        if (input) gtk_widget_input_shape_combine_region(window, region);
    }
    if (!given) {
        given = new GivenShape{};
        g_object_set_data_full(G_OBJECT(window), givenShapeKey, given, forgetShape);
    }
    cairo_region_destroy(given->region);
    given->region = region;
    given->input = input;
    given->width = readable ? cairo_image_surface_get_width(picture) : 0;
    if (readable) keepAlpha(picture, given->alpha);
    else given->alpha.clear();
}

void clearShape(GtkWidget* window) {
    if (window == nullptr) return;
    g_object_set_data(G_OBJECT(window), givenShapeKey, nullptr);
    gtk_widget_shape_combine_region(window, nullptr);
}

}  // namespace plumi::platform
