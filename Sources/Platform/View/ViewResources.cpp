/*
 * Finds or makes the layout of a text and lets go of those no longer used. The cache key is a byte
 * string written from the style, the wrap and the runs; layout typesets only when the key is
 * missing and stamps the entry with the frame counter. endFrame advances that counter, so entries
 * age only if it is called after each frame.
 */
#include "Platform/View/ViewResources.hpp"

#include <cstring>

#include "Platform/Resources.hpp"

namespace plumi::platform {
namespace {

std::filesystem::path defaultSymbols(std::filesystem::path given) {
    if (!given.empty()) return given;
    std::filesystem::path root = resourcesFolder();
    return root.empty() ? root : root / "Symbols";
}

// Raw bytes keep the value exact and its width fixed, with no formatting.
void put(std::string& key, double v) {
    char buf[sizeof v];
    std::memcpy(buf, &v, sizeof v);
    key.append(buf, sizeof v);
}
void put(std::string& key, const std::string& s) {
    // The length goes first so that neighbouring strings cannot run together: "ab", "c" and "a",
    // "bc" give different keys.
    put(key, static_cast<double>(s.size()));
    key += s;
}
void put(std::string& key, const Font& f) {
    put(key, f.family);
    put(key, f.size);
    put(key, static_cast<double>(f.weight));
    put(key, static_cast<double>(f.axes.size()));
    for (const auto& a : f.axes) {
        put(key, a.tag);
        put(key, a.value);
    }
}
void put(std::string& key, const Color& c) {
    put(key, c.red);
    put(key, c.green);
    put(key, c.blue);
    put(key, c.alpha);
}

}  // namespace

ViewResources::ViewResources(Clock clock, std::filesystem::path symbolsFolder)
    : clock_(std::move(clock)), symbols_(defaultSymbols(std::move(symbolsFolder))) {}

std::shared_ptr<const TextLayout> ViewResources::layout(const std::vector<TextRun>& runs, const TextStyle& style,
                                                        const TextWrap& wrap) {
    // One key buffer for every lookup: a text found in the cache costs no allocation.
    std::string& key = key_;
    key.clear();
    put(key, style.font);
    put(key, style.color);
    put(key, style.tracking);
    put(key, style.lineSpacing);
    put(key, (style.tabularFigures ? 1.0 : 0.0) + (style.upperCase ? 2.0 : 0.0));
    put(key, static_cast<double>(style.alignment));
    // -1 stands for no width.
    put(key, wrap.width ? *wrap.width : -1.0);
    put(key, static_cast<double>(wrap.lineLimit));
    for (const TextRun& r : runs) {
        put(key, r.text);
        // The marker tells whether a font follows, so a run without one cannot be read as another
        // run's bytes.
        key += r.font ? 'f' : '-';
        if (r.font) put(key, *r.font);
        key += r.color ? 'c' : '-';
        if (r.color) put(key, *r.color);
    }
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        auto made = std::make_shared<const TextLayout>(typesetter_.layout(runs, style, wrap));
        it = texts_.emplace(key, Entry{std::move(made), frame_}).first;
    }
    it->second.lastUse = frame_;
    // Shared ownership lets a caller keep the layout after endFrame has dropped the entry.
    return it->second.layout;
}

void ViewResources::endFrame() {
    ++frame_;
    if (texts_.size() < 512) return;
    // Keep what the last few frames used.
    for (auto it = texts_.begin(); it != texts_.end();) {
        // A text last used in frame 10 survives through 14 and goes when the counter reaches 15.
        if (frame_ - it->second.lastUse > 4) it = texts_.erase(it);
        else ++it;
    }
}

}  // namespace plumi::platform
