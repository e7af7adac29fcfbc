#include "Platform/Symbols.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <iterator>
#include <optional>

#include "Platform/PixelClip.hpp"

namespace plumi::platform {
namespace {

using enum SymbolWeight;

// Every symbol name the views draw, with the closest Phosphor icon.
constexpr std::array table{
    SymbolEntry{"app.dashed", "selection", regular},
    SymbolEntry{"apple.logo", "apple-logo", fill},
    SymbolEntry{"arrow.right", "arrow-right", regular},
    SymbolEntry{"arrow.uturn.backward", "arrow-u-up-left", regular},
    SymbolEntry{"checkmark", "check", regular},
    SymbolEntry{"checkmark.circle.fill", "check-circle", fill},
    SymbolEntry{"chevron.down", "caret-down", regular},
    SymbolEntry{"chevron.left", "caret-left", regular},
    SymbolEntry{"chevron.right", "caret-right", regular},
    SymbolEntry{"chevron.up", "caret-up", regular},
    SymbolEntry{"circle.dashed", "circle-dashed", regular},
    SymbolEntry{"doc.on.doc.fill", "copy", fill},
    SymbolEntry{"ellipsis", "dots-three", regular},
    SymbolEntry{"eye", "eye", regular},
    SymbolEntry{"eye.fill", "eye", fill},
    SymbolEntry{"flame.fill", "flame", fill},
    SymbolEntry{"forward.end.fill", "skip-forward", fill},
    SymbolEntry{"forward.fill", "fast-forward", fill},
    SymbolEntry{"gearshape.fill", "gear-six", fill},
    SymbolEntry{"hand.wave.fill", "hand-waving", fill},
    SymbolEntry{"heart.fill", "heart", fill},
    SymbolEntry{"lock.fill", "lock", fill},
    SymbolEntry{"minus", "minus", regular},
    SymbolEntry{"pause.fill", "pause", fill},
    SymbolEntry{"play.fill", "play", fill},
    SymbolEntry{"plus", "plus", regular},
    SymbolEntry{"power", "power", regular},
    SymbolEntry{"sparkles", "sparkle", regular},
    SymbolEntry{"speaker.wave.2.fill", "speaker-high", fill},
    SymbolEntry{"square.and.arrow.up", "export", regular},
    SymbolEntry{"square.grid.2x2.fill", "squares-four", fill},
    SymbolEntry{"wand.and.stars", "magic-wand", regular},
    SymbolEntry{"wind", "wind", regular},
    SymbolEntry{"xmark", "x", regular},
};

// Where a symbol's viewport falls on the device pixels of the surface being
// drawn on, when the user space maps onto them without turning or stretching.
struct DevicePlace {
    double side = 0;                  // in device pixels
    double pixelX = 0, pixelY = 0;    // the whole pixel holding the top left corner
    double offsetX = 0, offsetY = 0;  // the corner's position inside it, in [0, 1)
    double scaleX = 1, scaleY = 1;    // the surface's own device scale and offset
    double originX = 0, originY = 0;
    // How far the mask's neighbourhood reaches past the surface's top left,
    // in whole pixels: that part is never shown and is left out.
    int cutX = 0, cutY = 0;
};

// Symbols far larger than any icon on screen are drawn afresh instead: their
// mask would be drawn over nine times their area first.
constexpr double largestCachedSide = 256;

std::optional<DevicePlace> placeOnDevice(cairo_t* cr, const RsvgRectangle& viewport) {
    // Device pixels are the user space under the current matrix, then the
    // surface's own scale and offset (a HiDPI window's, or a group's).
    DevicePlace place;
    cairo_surface_get_device_scale(cairo_get_group_target(cr), &place.scaleX, &place.scaleY);
    cairo_surface_get_device_offset(cairo_get_group_target(cr), &place.originX, &place.originY);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const double scale = m.xx * place.scaleX;
    if (m.xy != 0 || m.yx != 0 || !(scale > 0) || scale != m.yy * place.scaleY) return std::nullopt;
    double x = viewport.x, y = viewport.y;
    cairo_user_to_device(cr, &x, &y);
    x = x * place.scaleX + place.originX;
    y = y * place.scaleY + place.originY;
    place.side = viewport.width * scale;
    constexpr double farthest = 1 << 24;
    if (!(place.side > 0 && place.side <= largestCachedSide) || !(std::abs(x) < farthest) || !(std::abs(y) < farthest))
        return std::nullopt;
    place.pixelX = std::floor(x), place.pixelY = std::floor(y);
    place.offsetX = x - place.pixelX, place.offsetY = y - place.pixelY;
    const double pad = std::ceil(place.side);
    place.cutX = static_cast<int>(std::max(0.0, pad - place.pixelX));
    place.cutY = static_cast<int>(std::max(0.0, pad - place.pixelY));
    return place;
}

// The symbol's coverage over the same neighbourhood drawing afresh keeps (a
// side's width around the viewport), trimmed to the pixels it inks. It is
// drawn through the caller's own matrix and device scale, shifted by whole
// pixels towards the surface's top left, never past it: coordinates then
// round exactly as when drawing afresh into a group of the surface.
// librsvg, opened the first time a symbol file is not a plain outline. The
// bundled symbols never need it, and a linked librsvg alone holds 2 MB of
// relocated pages in every process. It stays open for the process's life.
struct Librsvg {
    decltype(&rsvg_handle_new_from_file) newFromFile = nullptr;
    decltype(&rsvg_handle_render_document) renderDocument = nullptr;
};

const Librsvg* librsvg() {
    static const Librsvg loaded = [] {
        void* library = dlopen("librsvg-2.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return Librsvg{};
        return Librsvg{
            .newFromFile = reinterpret_cast<decltype(&rsvg_handle_new_from_file)>(
                dlsym(library, "rsvg_handle_new_from_file")),
            .renderDocument = reinterpret_cast<decltype(&rsvg_handle_render_document)>(
                dlsym(library, "rsvg_handle_render_document")),
        };
    }();
    return loaded.newFromFile != nullptr && loaded.renderDocument != nullptr ? &loaded : nullptr;
}

template <typename Drawing>
void renderDrawing(const Drawing& drawing, cairo_t* cr, const RsvgRectangle& viewport) {
    if (drawing.outline) {
        // Opaque, as librsvg fills in its default current colour: only the
        // coverage is used.
        cairo_save(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        drawing.outline->fill(cr, viewport.x, viewport.y, viewport.width);
        cairo_restore(cr);
        return;
    }
    // A handle exists only where librsvg was opened.
    GError* raw = nullptr;
    librsvg()->renderDocument(drawing.svg.get(), cr, &viewport, &raw);
    GErrorHandle error(raw);
}

template <typename Drawing>
SymbolMask renderMask(const Drawing& drawing, cairo_t* target, const RsvgRectangle& viewport,
                      const DevicePlace& place) {
    const int pad = static_cast<int>(std::ceil(place.side));
    // The neighbourhood's top left from the pixel holding the icon's corner.
    const int startX = place.cutX - pad, startY = place.cutY - pad;
    const int width = pad - startX + static_cast<int>(std::ceil(place.offsetX + place.side));
    const int height = pad - startY + static_cast<int>(std::ceil(place.offsetY + place.side));
    if (width <= 0 || height <= 0) return {};
    CairoSurface whole(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_surface_set_device_scale(whole.get(), place.scaleX, place.scaleY);
    const double offsetX = place.originX - (place.pixelX + startX);
    const double offsetY = place.originY - (place.pixelY + startY);
    cairo_surface_set_device_offset(whole.get(), offsetX, offsetY);
    {
        cairo_matrix_t matrix;
        cairo_get_matrix(target, &matrix);
        CairoContext cr(cairo_create(whole.get()));
        // Clipped to (a little past) the surface, which changes no pixel:
        // unclipped, cairo renders the icon a third slower. Device pixel d
        // is d = u * scale + offset in this, still untransformed, user space.
        cairo_rectangle(cr.get(), -offsetX / place.scaleX - 1, -offsetY / place.scaleY - 1, width / place.scaleX + 2,
                        height / place.scaleY + 2);
        cairo_clip(cr.get());
        cairo_set_matrix(cr.get(), &matrix);
        renderDrawing(drawing, cr.get(), viewport);
    }
    cairo_surface_flush(whole.get());
    const unsigned char* data = cairo_image_surface_get_data(whole.get());
    if (data == nullptr) return {};
    const int stride = cairo_image_surface_get_stride(whole.get());
    const auto row = [&](int y) { return reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t{stride} * y); };
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* pixels = row(y);
        int first = 0;
        while (first < width && pixels[first] == 0) ++first;
        if (first == width) continue;
        int last = width - 1;
        while (pixels[last] == 0) --last;
        left = std::min(left, first), right = std::max(right, last);
        top = std::min(top, y), bottom = y;
    }
    if (right < left) return {};
    const int w = right - left + 1, h = bottom - top + 1;
    CairoSurface trimmed(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    unsigned char* out = cairo_image_surface_get_data(trimmed.get());
    if (out == nullptr) return {};
    const int outStride = cairo_image_surface_get_stride(trimmed.get());
    for (int y = 0; y < h; ++y)
        std::memcpy(out + std::ptrdiff_t{outStride} * y, row(top + y) + left, sizeof(std::uint32_t) * w);
    cairo_surface_mark_dirty(trimmed.get());
    return {.surface = std::move(trimmed), .x = startX + left, .y = startY + top};
}

// Paints `color` through `mask` on whole device pixels, within the current
// clip.
void paintThrough(cairo_t* cr, const SymbolMask& mask, const DevicePlace& place, const Color& color) {
    if (!mask.surface) return;
    cairo_save(cr);
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    cairo_identity_matrix(cr);
    // From user space (now the device before the surface's own scale and
    // offset) to the mask's pixels: a whole-pixel shift. Nearest sampling
    // keeps it so even when dividing by the scale and multiplying back is
    // off by a rounding error.
    const double left = place.pixelX + mask.x - place.originX;
    const double top = place.pixelY + mask.y - place.originY;
    cairo_matrix_t toMask;
    cairo_matrix_init(&toMask, place.scaleX, 0, 0, place.scaleY, -left, -top);
    CairoPattern pattern(cairo_pattern_create_for_surface(mask.surface.get()));
    cairo_pattern_set_matrix(pattern.get(), &toMask);
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_NEAREST);
    cairo_mask(cr, pattern.get());
    cairo_restore(cr);
}

}  // namespace

std::span<const SymbolEntry> symbolTable() { return table; }

const SymbolEntry* findSymbol(std::string_view name) {
    for (const SymbolEntry& e : table)
        if (e.name == name) return &e;
    return nullptr;
}

std::filesystem::path symbolFile(const SymbolEntry& entry) {
    if (entry.weight == SymbolWeight::fill)
        return std::filesystem::path("fill") / (std::string(entry.icon) + "-fill.svg");
    return std::filesystem::path("regular") / (std::string(entry.icon) + ".svg");
}

SymbolLibrary::SymbolLibrary(std::filesystem::path folder, SymbolMaskLimits limits)
    : folder_(std::move(folder)), masks_(limits) {}

const SymbolLibrary::Drawing* SymbolLibrary::drawingFor(std::string_view name) {
    auto it = loaded_.find(name);
    if (it == loaded_.end()) {
        Drawing drawing;
        if (const SymbolEntry* entry = findSymbol(name)) {
            const std::filesystem::path file = folder_ / symbolFile(*entry);
            std::ifstream in(file, std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            if (in) drawing.outline = readSymbolOutline(text);
            if (in && !drawing.outline) {
                if (const Librsvg* svg = librsvg()) {
                    GError* raw = nullptr;
                    drawing.svg.reset(svg->newFromFile(file.c_str(), &raw));
                    GErrorHandle error(raw);
                }
            }
        }
        // A failed load is remembered too, so a missing file is looked for once.
        it = loaded_.emplace(std::string(name), std::move(drawing)).first;
    }
    return it->second.exists() ? &it->second : nullptr;
}

bool SymbolLibrary::draw(Canvas& canvas, std::string_view name, const Rect& box, const Color& color) {
    const Drawing* drawing = drawingFor(name);
    if (drawing == nullptr) {
#ifndef NDEBUG
        if (reported_.insert(std::string(name)).second)
            std::fprintf(stderr, "symbol \"%.*s\" has no drawing (see Symbols.cpp and run scripts/setup.sh)\n",
                         static_cast<int>(name.size()), name.data());
#endif
        return false;
    }
    if (canvas.drawsNothing() || box.isEmpty() || !std::isfinite(box.x) || !std::isfinite(box.y) ||
        !std::isfinite(box.width) || !std::isfinite(box.height))
        return true;
    // The icon is drawn as a shape only: its own colours are replaced by
    // `color` through its coverage.
    const double side = std::min(box.width, box.height);
    const RsvgRectangle viewport{box.midX() - side / 2, box.midY() - side / 2, side, side};
    cairo_t* cr = canvas.cairo();
    const auto c = [](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); };
    if (masks_.enabled()) {
        if (const std::optional<DevicePlace> place = placeOnDevice(cr, viewport)) {
            const SymbolMaskKey key{.drawing = drawing,
                                    .side = place->side,
                                    .offsetX = place->offsetX,
                                    .offsetY = place->offsetY,
                                    .cutX = place->cutX,
                                    .cutY = place->cutY};
            const Color paint{
                .red = c(color.red), .green = c(color.green), .blue = c(color.blue), .alpha = c(color.alpha)};
            if (const SymbolMask* kept = masks_.find(key)) {
                paintThrough(cr, *kept, *place, paint);
            } else {
                SymbolMask mask = renderMask(*drawing, cr, viewport, *place);
                paintThrough(cr, mask, *place, paint);
                masks_.keep(key, std::move(mask));
            }
            return true;
        }
    }
    cairo_save(cr);
    // The group is as large as the clip: keep it to the icon's neighbourhood
    // (with room for anything it draws past its box), on whole pixels so
    // nothing inside changes. A full-screen group per icon costs far more
    // than the icon.
    clipToPixels(canvas, box.insetBy(-side, -side));
    cairo_push_group(cr);
    renderDrawing(*drawing, cr, viewport);
    CairoPattern shape(cairo_pop_group(cr));
    cairo_set_source_rgba(cr, c(color.red), c(color.green), c(color.blue), c(color.alpha));
    cairo_mask(cr, shape.get());
    cairo_restore(cr);
    return true;
}

}  // namespace plumi::platform
