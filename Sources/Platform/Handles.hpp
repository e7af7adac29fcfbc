#pragma once

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <glib-object.h>
#include <pango/pango.h>

#include <memory>

// Owning handles for the C libraries of the platform layer: each releases
// its object exactly once, when it goes out of scope.
namespace plumi::platform {

template <typename T, void (*Release)(T*)>
struct ReleaseWith {
    void operator()(T* p) const noexcept {
        if (p != nullptr) Release(p);
    }
};

template <typename T, void (*Release)(T*)>
using UniqueHandle = std::unique_ptr<T, ReleaseWith<T, Release>>;

using CairoContext = UniqueHandle<cairo_t, cairo_destroy>;
using CairoSurface = UniqueHandle<cairo_surface_t, cairo_surface_destroy>;
using CairoPattern = UniqueHandle<cairo_pattern_t, cairo_pattern_destroy>;
using CairoRegion = UniqueHandle<cairo_region_t, cairo_region_destroy>;
using CairoFontOptions = UniqueHandle<cairo_font_options_t, cairo_font_options_destroy>;
using PangoFontDescriptionHandle = UniqueHandle<PangoFontDescription, pango_font_description_free>;
using PangoAttrListHandle = UniqueHandle<PangoAttrList, pango_attr_list_unref>;
using PangoLayoutIterHandle = UniqueHandle<PangoLayoutIter, pango_layout_iter_free>;
using FcPatternHandle = UniqueHandle<FcPattern, FcPatternDestroy>;
using GErrorHandle = UniqueHandle<GError, g_error_free>;

// Memory GLib hands over to be released with g_free.
struct GFree {
    void operator()(void* p) const noexcept { g_free(p); }
};
using GString = std::unique_ptr<char, GFree>;

// Any GObject (PangoFontMap, PangoContext, PangoLayout, RsvgHandle, ...).
struct GObjectUnref {
    void operator()(void* p) const noexcept {
        if (p != nullptr) g_object_unref(p);
    }
};
template <typename T>
using GObjectHandle = std::unique_ptr<T, GObjectUnref>;

// Takes a new reference for a second owner of a reference-counted surface.
inline CairoSurface retain(cairo_surface_t* s) { return CairoSurface(cairo_surface_reference(s)); }

}  // namespace plumi::platform
