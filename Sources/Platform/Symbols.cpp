#include "Platform/Symbols.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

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

}  // namespace

std::span<const SymbolEntry> symbolTable() { return table; }

const SymbolEntry* findSymbol(std::string_view name) {
    for (const SymbolEntry& e : table)
        if (e.name == name) return &e;
    return nullptr;
}

std::filesystem::path symbolFile(const SymbolEntry& entry) {
    if (entry.weight == SymbolWeight::fill) return std::filesystem::path("fill") / (std::string(entry.icon) + "-fill.svg");
    return std::filesystem::path("regular") / (std::string(entry.icon) + ".svg");
}

SymbolLibrary::SymbolLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

RsvgHandle* SymbolLibrary::handleFor(std::string_view name) {
    if (auto it = loaded_.find(std::string(name)); it != loaded_.end()) return it->second.get();
    GObjectHandle<RsvgHandle> handle;
    if (const SymbolEntry* entry = findSymbol(name)) {
        GError* raw = nullptr;
        handle.reset(rsvg_handle_new_from_file((folder_ / symbolFile(*entry)).c_str(), &raw));
        GErrorHandle error(raw);
    }
    RsvgHandle* result = handle.get();
    // A failed load is remembered too, so a missing file is looked for once.
    loaded_.emplace(std::string(name), std::move(handle));
    return result;
}

bool SymbolLibrary::draw(Canvas& canvas, std::string_view name, const Rect& box, const Color& color) {
    RsvgHandle* handle = handleFor(name);
    if (handle == nullptr) {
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
    cairo_save(cr);
    // The group is as large as the clip: keep it to the icon's neighbourhood
    // (with room for anything it draws past its box), on whole pixels so
    // nothing inside changes. A full-screen group per icon costs far more
    // than the icon.
    clipToPixels(canvas, box.insetBy(-side, -side));
    cairo_push_group(cr);
    GError* raw = nullptr;
    rsvg_handle_render_document(handle, cr, &viewport, &raw);
    GErrorHandle error(raw);
    CairoPattern shape(cairo_pop_group(cr));
    const auto c = [](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); };
    cairo_set_source_rgba(cr, c(color.red), c(color.green), c(color.blue), c(color.alpha));
    cairo_mask(cr, shape.get());
    cairo_restore(cr);
    return true;
}

}  // namespace plumi::platform
