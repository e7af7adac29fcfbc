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
    int height = 0;
    std::vector<std::uint8_t> alpha;
};

constexpr const char* givenShapeKey = "plumi-given-shape";

void forgetShape(gpointer data) {
    auto* given = static_cast<GivenShape*>(data);
    cairo_region_destroy(given->region);
    delete given;
}

// The picture's alpha, row by row; nothing when it is not one cairo can
// show pixel by pixel.
std::vector<std::uint8_t> alphaOf(const Image& picture) {
    cairo_surface_t* surface = picture.surface();
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (data == nullptr || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) return {};
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::uint8_t* to = alpha.data();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) *to++ = static_cast<std::uint8_t>(row[x] >> 24);
    }
    return alpha;
}

}  // namespace

void shapeToPicture(GtkWidget* window, const Image& picture, bool input) {
    if (window == nullptr || picture.surface() == nullptr) return;
    const auto* given = static_cast<const GivenShape*>(g_object_get_data(G_OBJECT(window), givenShapeKey));
    std::vector<std::uint8_t> alpha = alphaOf(picture);
    const int width = cairo_image_surface_get_width(picture.surface());
    const int height = cairo_image_surface_get_height(picture.surface());
    const bool sameInput = given && given->input == input;
    if (sameInput && !alpha.empty() && given->width == width && given->height == height && given->alpha == alpha)
        return;
    // Pixels at least half opaque belong to the window.
    cairo_region_t* region = gdk_cairo_region_create_from_surface(picture.surface());
    if (region == nullptr) return;
    if (!sameInput || !cairo_region_equal(given->region, region)) {
        gtk_widget_shape_combine_region(window, region);
        if (input) gtk_widget_input_shape_combine_region(window, region);
    }
    g_object_set_data_full(G_OBJECT(window), givenShapeKey, new GivenShape{region, input, width, height, std::move(alpha)},
                           forgetShape);
}

void clearShape(GtkWidget* window) {
    if (window == nullptr) return;
    g_object_set_data(G_OBJECT(window), givenShapeKey, nullptr);
    gtk_widget_shape_combine_region(window, nullptr);
}

}  // namespace plumi::platform
